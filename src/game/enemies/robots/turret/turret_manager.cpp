/*
 * Keeps a list of turrets and calls PoolTick on at most one of them per frame, with tickIdx
 * walking the list. The per-frame work therefore stays level as turrets are added: five live
 * turrets in an unchanged list are each ticked every fifth frame.
 */
#include "game/enemies/robots/turret/turret_manager.h"

#include "engine/scene/prelude.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(TurretManager, Component) {
  VP_FIELDS(onTurretHitMech, onTurretKilled);
  VP_OPERATIONS(KillAllActiveTurrets);
  VP_READOUT("ActiveTurretCount", self.GetActiveTurretCount());
}

Ref<TurretManager> TurretManager::I() {
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->turretManager : nullptr;
}

void TurretManager::AddActiveTurret(OwlTurretBrain& turret) {
  // A repeated add is ignored; a second entry would give the turret two turns per round.
  if (std::ranges::count(_activeTurrets, &turret) == 0) _activeTurrets.push_back(turret);
}

void TurretManager::RemoveActiveTurret(OwlTurretBrain& turret) {
  std::erase(_activeTurrets, &turret);
}

void TurretManager::EveryFrame() {
  if (_activeTurrets.empty()) return;
  // Must come before the indexing, since removals between frames can leave tickIdx past the end:
  // at 3 with two turrets left, it restarts at 0.
  if (tickIdx >= GetActiveTurretCount()) tickIdx = 0;
  if (const Ref<OwlTurretBrain> turret = _activeTurrets[tickIdx]) {
    turret->PoolTick();
  } else {
    _activeTurrets.erase(_activeTurrets.begin() + tickIdx);
  }
  ++tickIdx;
}

void TurretManager::KillAllActiveTurrets() {
  // Over a snapshot: each death disables its turret, which leaves the list.
  for (Ref<OwlTurretBrain> turret : std::vector(_activeTurrets)) {
    if (!VPEnemyExtensions::IsDefeatedOrNull(turret)) turret->Die();
  }
}

}  // namespace vp
