/*
 * Gives a spawn point its life cycle: it registers while enabled, can send the player to itself
 * through the manager, and can become the checkpoint. Teleporting works by making the point a
 * one-shot override and asking the manager to send the player, so the manager's rules still decide
 * the destination. StorePlayerState goes the other way and copies the player's set-up and the
 * mech's pose into the point.
 */
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

#include "engine/scene/prelude.h"
#include "game/devtools/cheats/teleport_cheat.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(VPSpawnPoint, Component) {
  VP_FIELDS(spawnConfig, CheckpointIndex, BranchIndex, BiDirectional, isDiskSavedCheckpoint, key);
  VP_OPERATIONS(ChangeSpawnConfig, TeleportPlayer, TeleportPlayerAndForceStop, SetAsActiveReset,
                SetDirectionality, StorePlayerState);
}

Ref<VPSpawnPoint> VPSpawnPoint::GetRuntimeSpawn(SpawnConfig config, VPSceneRoot& sceneRoot) {
  const Ref<VPSpawnPoint> point =
      SceneObject::Create("Runtime Spawn", sceneRoot.GetTransform())->AddComponent<VPSpawnPoint>();
  point->spawnConfig = config;
  return point;
}

Ref<VPSpawnPoint> VPSpawnPoint::GetRuntimeSpawn(SpawnConfig config, const Transform& place) {
  const Ref<VPSpawnPoint> point =
      GetRuntimeSpawn(config, *VPSceneManager::SceneRootFromGameObj(*place.GetSceneObject()));
  point->GetTransform()->SetPose(place.GetPosition(), place.GetRotation());
  // A key set here is the bare name of the place, without the scene prefix that GetKey would add.
  point->key = place.GetName();
  return point;
}

std::string VPSpawnPoint::GetKey() const {
  // Built on first use and then kept, so renaming the object later does not change it. A key
  // already filled in wins. Object "Spawn A" in scene "Hub" gives "Hub.Spawn A".
  if (key.empty()) {
    const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
    key = fmt::format("{}.{}", root->GetScene().GetName(), GetName());
  }
  return key;
}

void VPSpawnPoint::WhenEnabled() {
  VPSpawnManager::RegisterSpawn(this);
  TeleportCheat::RegisterTeleportCheat(*this);
  if (spawnConfig == SpawnConfig::PilotableHeadset) {
    PilotableHeadsetManager::SetCheckpoint(GetTransform());
  }
}

void VPSpawnPoint::WhenDisabled() {
  VPSpawnManager::DeregisterSpawn(this);
  TeleportCheat::DeregisterTeleportCheat(*this);
}

void VPSpawnPoint::TeleportPlayer() {
  // Replaces any override set earlier. The point should be enabled: if it is not and the manager
  // has a default, the player goes to the default.
  VPSpawnManager::SetOverrideSpawnPoint(this);
  VPSpawnManager::SendPlayerToActiveSpawn(/*forceStopMech=*/false);
}

void VPSpawnPoint::TeleportPlayerAndForceStop() {
  VPSpawnManager::SetOverrideSpawnPoint(this);
  VPSpawnManager::SendPlayerToActiveSpawn(/*forceStopMech=*/true);
}

void VPSpawnPoint::SetAsActiveReset() {
  // Turned before the router receives the point, so the checkpoint already has its final facing.
  if (BiDirectional) SetDirectionality();
  VPGlobalEventRouter::Instance()->SetCheckpoint(this);
}

void VPSpawnPoint::SetDirectionality() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Vec3 forward = GetTransform()->GetForward();
  // Flips only when the two directions are more than a right angle apart. With the point facing
  // (0, 0, 1) and the mech (0.6, 0, -0.8), the dot product is -0.8 and the point turns to (0, 0,
  // -1). At exactly a right angle it stays.
  if (mech && Dot(forward, mech->motionRoot->GetForward()) < 0.0f) {
    GetTransform()->SetForward(-forward);
  }
}

void VPSpawnPoint::StorePlayerState(bool useActiveState) {
  if (VPSpawnManager::Instance) spawnConfig = VPSpawnManager::Instance->GetLastSpawnedConfig();
  if (useActiveState) {
    // The present mode overrides the last set-up, and yields only the two set-ups that involve the
    // mech.
    spawnConfig = VPGlobals::GetBodyMode() == BodyMode::Mech ? SpawnConfig::PossessingMech
                                                             : SpawnConfig::DataBodyInMech;
  }

  const bool isWithMech =
      spawnConfig == SpawnConfig::DataBodyInMech || spawnConfig == SpawnConfig::PossessingMech;
  // For the other set-ups only the configuration is stored, and the point keeps its own pose.
  if (!isWithMech || !VPGlobals::I || !VPPlayerGlobals::Mech) return;
  const Transform& mech = *VPPlayerGlobals::Mech->motionRoot;
  GetTransform()->SetPose(mech.GetPosition(), mech.GetRotation());
}

}  // namespace vp
