#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"

#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"

namespace vp {

VP_DESCRIBE(LarvaeInvasionManager, Component) {
  VP_FIELDS(larvaePool, invaderSpawningEnabled);
  VP_OPERATIONS(ExecuteInvasionConsequences);
}

void LarvaeInvasionManager::ExecuteInvasionConsequences(bool /*prioritySpawnInterior*/,
                                                        Ref<LarvaeBody> /*triggeringInvader*/) {
  // TODO(larvae): take an invader from the interior pool, choose its room and prop, and start a
  // lockdown once enough have gathered.
}

void LarvaeInvasionManager::MarkInvaderLarvaeAsCaptured(Ref<InteriorLarvaeBrain> /*brain*/) {
  // TODO(larvae): move it from the invaders to the captured larvae, free its room and save the
  // count.
}

void LarvaeInvasionManager::MarkCapturedLarvaeAsInvader(Ref<InteriorLarvaeBrain> /*brain*/) {
  // TODO(larvae): move it back among the invaders, into the bush's upper room, and save the count.
}

namespace {

// Above the pot's centre.
constexpr float kPotPlacementRise = 0.2f;  // metres

}  // namespace

Ref<InteriorLarvaeBrain> LarvaeInvasionManager::TakeLarvaeFromPool() {
  for (const Ref<InteriorLarvaeBrain>& larva : larvaePool) {
    if (!larva || !larva->baseBrain) continue;
    EnemyLarvaeBrain& brain = *larva->baseBrain;
    if (brain.hasBeenSpawned && !brain.IsDefeated()) continue;
    if (brain.hasBeenSpawned) brain.DoReset();
    brain.SetSpawned(true, false);
    return larva;
  }
  return nullptr;
}

void LarvaeInvasionManager::SpawnSavedLarvaeInPot(Ref<LarvaeStoragePot> pot,
                                                  const LarvaeArenaStats& stats) {
  const Ref<InteriorLarvaeBrain> larva = TakeLarvaeFromPool();
  if (!larva) {
    // The later pots are still restored; this one stays as it was saved.
    Log::Warning("{}: no interior larva left for the saved larva of {}", GetName(), pot->GetName());
    return;
  }
  const Vec3 above = pot->potCenter->GetPosition() + Vec3::Up() * kPotPlacementRise;
  larva->body->Teleport(VPTransform(above, Quat::Identity()), /*resetVelocity=*/true);
  larva->body->arenaStats = stats;
  capturedArenaLarvae.push_back(larva);
  pot->AttachLarvae(larva->baseBrain);
}

}  // namespace vp
