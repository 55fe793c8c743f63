/*
 * Keeps the candidate spawn points and turns them into one choice when the player is sent off.
 * Points list themselves while enabled, and that list decides whether an override counts as
 * active. A send pops a point, records its set-up, teleports through the transitioner and finally
 * forgets the interior override. The recorded set-up is what spawn points later read back when
 * they store the player's state.
 */
#include "game/mech/spawn/vp_spawn_manager.h"

#include "engine/scene/prelude.h"
#include "game/core/collections/collection_helpers.h"
#include "game/core/logging/wren_logger.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(VPSpawnManager, Component) { VP_FIELDS(_defaultSpawn); }

void VPSpawnManager::RegisterSpawn(Ref<VPSpawnPoint> point) {
  if (Instance) ExtensionMethods::SafeAdd(Instance->activeSpawns, point);
}

void VPSpawnManager::DeregisterSpawn(Ref<VPSpawnPoint> point) {
  if (Instance) std::erase(Instance->activeSpawns, point);
}

void VPSpawnManager::SetSceneDefaultSpawn(Ref<VPSpawnPoint> point) {
  if (Instance) Instance->_defaultSpawn = point;
}

void VPSpawnManager::SetOverrideSpawnPoint(Ref<VPSpawnPoint> point, bool isOneShot) {
  if (!Instance) return;
  Instance->_overrideSpawnPoint = point;
  // A null point clears the override, and the one-shot flag with it.
  Instance->_isOneShotOverrideSpawn = isOneShot && point;
}

void VPSpawnManager::SetOverrideSpawnPoint(const Transform& place, SpawnConfig config) {
  // The check avoids creating a runtime point in the scene when there is no manager to hold it.
  if (Instance) SetOverrideSpawnPoint(VPSpawnPoint::GetRuntimeSpawn(config, place));
}

void VPSpawnManager::SetOverrideInteriorSpawnPt(Ref<Transform> place, bool isOneShot) {
  if (!Instance) return;
  Instance->_interiorOverrideSpawnPt = place;
  Instance->_interiorOverrideOneShotFlag = isOneShot;
}

Ref<Transform> VPSpawnManager::GetInteriorOverrideSpawnPt() {
  const Ref<Transform> place = _interiorOverrideSpawnPt;
  // A one-shot place is returned once: the exchange clears the flag, the place is forgotten, and
  // the next call gives null. A lasting place is returned again and again.
  if (std::exchange(_interiorOverrideOneShotFlag, false)) _interiorOverrideSpawnPt = nullptr;
  return place;
}

void VPSpawnManager::SendPlayerToActiveSpawn(bool forceStopMech) {
  if (!Instance) return;
  if (const Ref<VPSpawnPoint> point = Instance->PopActiveSpawn()) {
    VPMech& mech = *VPGlobals::GetMech();
    mech.transitioner->TeleportMechAndBody(*point->GetTransform(), point->GetConfig());
    if (forceStopMech) mech.locomotion->ForceStop(false);
  }
  // Cleared after the teleport, so that a body start looked up during it still finds the place.
  // This also happens when no point was found.
  Instance->_interiorOverrideSpawnPt = nullptr;
}

Ref<VPSpawnPoint> VPSpawnManager::PopActiveSpawn() {
  const Ref<VPSpawnPoint> point = ChooseSpawn();
  // Recorded before the caller teleports. When nothing is found, the previous set-up stays.
  if (point) LastSpawnedConfig = point->GetConfig();
  return point;
}

Ref<VPSpawnPoint> VPSpawnManager::ChooseSpawn() {
  using ZoExtensions::GetNameSafe;
  const auto complain = [this](const std::string& message) {
    WrenLogger::LogError(*this, message, /*alsoConsoleLog=*/true);
  };

  const Ref<VPSpawnPoint> wanted = _overrideSpawnPoint;
  const bool isActive = std::ranges::count(activeSpawns, wanted) > 0;
  // An inactive override loses to a default spawn, and then stays set, one-shot or not, so it can
  // still win later once its point is enabled. With no default it is used anyway, and an error is
  // logged.
  if (wanted && (isActive || !_defaultSpawn)) {
    if (!isActive) {
      complain(
          fmt::format("Spawning at disabled or inactive override spawn {}. Other geometry "
                      "around it may also be turned off",
                      GetNameSafe(wanted)));
    }
    if (_isOneShotOverrideSpawn) _overrideSpawnPoint = nullptr;
    return wanted;
  }
  if (_defaultSpawn) return _defaultSpawn;

  // Reached only with neither an override nor a default.
  const Ref<VPSpawnPoint> found = FindInScenes<VPSpawnPoint>();
  complain(fmt::format(
      "Spawn manager failed to find an appropriate spawn point; _overrideSpawnPoint is {}, default "
      "spawn is {}. Defaulting to {}, found by searching the loaded scenes, which is likely "
      "undesirable",
      GetNameSafe(wanted), GetNameSafe(_defaultSpawn), GetNameSafe(found)));
  // Kept as the default, so a successful search is not repeated, nor its error logged, on the next
  // spawn.
  _defaultSpawn = found;
  return found;
}

}  // namespace vp
