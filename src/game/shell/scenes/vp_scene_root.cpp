#include "game/shell/scenes/vp_scene_root.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/milestones/vp_scene_milestone.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/save/common_save_managers.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/tools/scrunch/scrunch_bud.h"

namespace vp {
namespace {

constexpr float kCombatMusicFade = 4.0f;
/// Resettables that join a level's list while it is played before the list grows: the onboard AI,
/// the progress of barks that a death puts back, objects and enemies that join as they wake.
constexpr size_t kJoiningResettables = 64;

struct Respawn {
  VPTransform pose;
  VPSpawnPoint::SpawnConfig config;
};

/// A player who is with the mech stays in the body that they have.
std::optional<Respawn> PlanRespawn(Ref<VPSpawnPoint> point) {
  using enum VPSpawnPoint::SpawnConfig;
  if (!point) return std::nullopt;
  const auto withMech =
      VPGlobals::GetBodyMode() == BodyMode::Mech ? PossessingMech : DataBodyInMech;
  return Respawn{VPTransform(*point->GetTransform()),
                 point->GetConfig() == StandaloneDataBody ? StandaloneDataBody : withMech};
}

void RespawnPlayer(const Respawn& respawn) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return;
  mech->transitioner->TeleportMechAndBody(respawn.pose.position, respawn.pose.rotation,
                                          respawn.config);
  if (const Ref<VPObject> held = mech->clawManipulatorTool->grabbedObject) {
    if (held->HoldThroughDeath()) {
      held->GetTransform()->SetPosition(mech->motionRoot->TransformPoint({0.0f, 2.0f, 2.0f}));
      held->rb->SetVelocity(Vec3::Zero());
      held->rb->SetAngularVelocity(Vec3::Zero());
      mech->clawManipulatorTool->grabTargetDistance = 0.75f;
    } else {
      VPGlobals::GetPlayer()->DropAll();
    }
  }
  mech->locomotion->ForceStop(true);
}

/// Replaces a level by a fresh copy with its saved record, and activates that.
Routine C_Reload(VPScene scene) {
  const auto unload = VPSceneManager::UnloadSceneAsync(scene);
  while (unload && !unload->IsDone()) co_yield Wait::NextFrame();
  const auto load = VPSceneManager::LoadSceneAsync(scene);
  while (!scene.IsLoaded() && load && !load->IsDone()) co_yield Wait::NextFrame();

  const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
  if (!root || root->IsActive()) co_return;
  co_yield root->GetSaveManager()->Load();
  root->Activate();
}

/// Refuses the body switch while it lives.
class BodySwitchHold {
 public:
  BodySwitchHold() {
    if (!VPGlobals::I) return;
    restrictions = VPGlobals::I->GetSceneObject()->AddComponent<RestrictionController>();
    restrictions->SetRestriction(VPRestrictableAbility::SwapPerspective);
  }
  ~BodySwitchHold() {
    if (restrictions) Destroy(restrictions);
  }
  BodySwitchHold(const BodySwitchHold&) = delete;
  BodySwitchHold& operator=(const BodySwitchHold&) = delete;

 private:
  Ref<RestrictionController> restrictions;
};

/// Without the wipe: the reset, then the end of it.
Routine C_ThenComplete(Routine reset, Ref<VPSceneRoot> root) {
  co_yield std::move(reset);
  if (root) root->InvokeOnResetComplete();
}

}  // namespace

VP_DESCRIBE(VPSceneRoot, Component) {
  VP_ORDER(-100000);  // it must switch its scene off before anything in it wakes
  VP_FIELDS(sceneType, _saveManager, _milestone, farClipDist, nearClipDist, ScrunchBudLightRange,
            ScrunchBudLightIntensity, activateSpawn, dataBodyStartT);
  VP_FIELDS(isHardReset, MechMovementSpeedMult, GrabDistanceMult, ExteriorHDR, InteriorHDR,
            SmallObjectCullLOD, LargeObjectCullLOD, MainDirectionalLight, ObjectKillFloorY,
            HeadsetUsesAggressiveLODMode, defaultHeadsetSettings);
  VP_FIELDS(HeadsetExteriorOverrideRoom);
  VP_FIELDS(OnActivate, OnDeActivate, OnResetStart, OnResetComplete, OnCheckpointReached,
            OnCheckpointRegression, OnSceneUnload);
  VP_OPERATIONS(Activate, DeActivate, Unload, SleepAll, ResetScene, InvokeOnResetStart,
                InvokeOnResetComplete, DoDetach, UndoDetach);
  VP_OPERATION_AS("SetCheckpoint",
                  [](VPSceneRoot& root, VPSpawnPoint& point) { root.SetCheckpoint(point); });
  VP_READOUT("isActive", self.IsActive());
  VP_READOUT("CurrentCheckpointInd", self.CurrentCheckpointInd);
}

void VPSceneRoot::WhenWoken() {
  scene = VPScene(*GetSceneObject()->GetScene());
  VPSceneManager::AddLoadedScene(scene, this);
  if (!MainDirectionalLight) FindMainLight();
  DeActivate();
}

void VPSceneRoot::FindMainLight() {
  lightHolder = FindAllInScenes<Light>();
  const auto directional = std::ranges::find_if(
      lightHolder, [](Ref<Light> light) { return light->type == LightType::Directional; });
  if (directional != lightHolder.end()) MainDirectionalLight = *directional;
}

Ref<VPSceneSaveManagerBase> VPSceneRoot::GetSaveManager() {
  if (!_saveManager) _saveManager = AddComponent<TestingSceneSaveManager>();
  return _saveManager;
}

bool VPSceneRoot::IsActive() const { return GetSceneObject()->IsActiveInHierarchy(); }

void VPSceneRoot::SetObjectsActive(bool active) {
  GetSceneObject()->SetActive(active);
  for (Ref<Transform> detachRoot : detachRoots) detachRoot->GetSceneObject()->SetActive(active);
}

void VPSceneRoot::Activate() {
  // Room for what joins the reset list as the level is played, beside what it loaded with.
  sceneResettables.reserve(sceneResettables.size() + kJoiningResettables);
  lastActivatedTimestamp = Time::Now();
  lastActivatedFrame = Time::FrameCount();
  OnActivate.Raise();
  VPSceneManager::AddActiveScene(scene);
  SetObjectsActive(true);
  if (sceneType == VPSceneType::Level) BecomeCurrentLevel();
  if (_saveManager) _saveManager->OnRootActivate();
}

void VPSceneRoot::BecomeCurrentLevel() {
  if (const Ref<Camera> camera = VPCameraAccess::GetMainCamera()) {
    camera->farClip = farClipDist;
    camera->nearClip = nearClipDist;
  }
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) {
    Light& budLight = *mech->clawManipulatorTool->scrunchBud->scrunchLight;
    budLight.range = ScrunchBudLightRange;
    budLight.intensity = ScrunchBudLightIntensity;
  }
  VPSceneManager::AlertSceneRootActivated(*this);
  VPSceneRootSettings::UpdateSceneSettings(*this);
  if (VPGlobals::I && VPGlobals::I->musicManager)
    VPGlobals::I->musicManager->StopAllCombatMusic(kCombatMusicFade, false);
  if (activateSpawn) ApplySpawnPoints();
}

void VPSceneRoot::ApplySpawnPoints() {
  VPSpawnManager::SetSceneDefaultSpawn(activateSpawn);
  if (checkpoint) VPSpawnManager::SetOverrideSpawnPoint(checkpoint, false);
  if (dataBodyStartT) VPSpawnManager::SetOverrideInteriorSpawnPt(dataBodyStartT, false);
}

void VPSceneRoot::DeActivate() {
  OnDeActivate.Raise();
  const Ref<VPSpawnPoint> spawn =
      VPSpawnManager::Instance ? VPSpawnManager::Instance->GetOverrideSpawn() : nullptr;
  if (spawn && spawn->GetSceneObject()->GetScene() == GetSceneObject()->GetScene()) {
    VPSpawnManager::SetOverrideSpawnPoint(nullptr, true);
  }
  SetObjectsActive(false);
  VPSceneManager::AlertSceneRootDeactivated(*this);
  VPSceneManager::RemoveActiveScene(scene);
}

void VPSceneRoot::Unload() {
  if (IsActive()) DeActivate();
  OnSceneUnload.Raise();
  VPSceneManager::UnloadSceneAsync(scene);
}

void VPSceneRoot::SleepAll() {
  for (Ref<RigidBody> body : FindAllInChildren<RigidBody>()) body->Sleep();
}

void VPSceneRoot::AddResettable(Ref<IResettable> resettable) {
  if (std::ranges::count(sceneResettables, resettable) == 0) sceneResettables.push_back(resettable);
}

void VPSceneRoot::RemoveResettable(Ref<IResettable> resettable) {
  std::erase(sceneResettables, resettable);
}

void VPSceneRoot::SetCheckpoint(Ref<VPSpawnPoint> newCheckpoint, bool force) {
  const int index = newCheckpoint->CheckpointIndex;
  if (!force && index < CurrentCheckpointInd && index >= lastAttemptedCheckpointInd) {
    // Only reached when other code has raised the current index: going back is otherwise accepted.
    lastAttemptedCheckpointInd = index;
    OnCheckpointRegression.Raise();
    return;
  }
  lastAttemptedCheckpointInd = index;
  if (index > CurrentCheckpointInd) {
    std::erase_if(sceneResettables, [](Ref<IResettable> resettable) {
      return !resettable || !resettable->ResetIgnoresCheckpoints();
    });
  }
  CurrentCheckpointInd = index;
  CurrentBranchInd = newCheckpoint->BranchIndex;
  if (newCheckpoint->isDiskSavedCheckpoint) {
    CurrentDiskSavedCheckpointInd = index;
    CurrentDiskSavedBranchInd = newCheckpoint->BranchIndex;
  }
  VPSpawnManager::SetOverrideSpawnPoint(newCheckpoint, false);
  if (newCheckpoint->BiDirectional) newCheckpoint->SetDirectionality();
  checkpoint = newCheckpoint;
  OnCheckpointReached.Raise();
}

void VPSceneRoot::ResetScene(bool hardReset) {
  if (!scene.IsLoaded() || !IsActive()) return;
  IsResetting = true;
  InvokeOnResetStart();
  Ref<VPSpawnPoint> resetPoint;
  if (const Ref<VPSpawnManager> spawns = VPSpawnManager::Instance) {
    resetPoint = hardReset ? spawns->GetDefaultSpawn() : spawns->PopActiveSpawn();
  }
  if (VPGlobals::I && VPGlobals::I->resetFXController) {
    // The wipe raises the end of the reset once it has run its tunnel, as it starts to uncover.
    const Ref<VPSceneRoot> self = this;
    VPGlobals::I->resetFXController->ResetTransition({.routine = C_Reset(resetPoint, hardReset)},
                                                     {.callback = [self] {
                                                       if (self) self->InvokeOnResetComplete();
                                                     }});
  } else {
    GlobalCoroutineContainer::AddGlobalThread(C_ThenComplete(C_Reset(resetPoint, hardReset), this));
  }
  IsResetting = false;
}

Routine VPSceneRoot::C_Reset(Ref<VPSpawnPoint> resetPoint, bool hardReset) {
  // A gate that began to leave the level before the wipe covered the view has the level in hand:
  // reloaded now, it would start again beside a player being reloaded, and the change unloads it.
  if (VPChangeScenes::IsChangingScenes || LoadMilestoneAction::IsLoadingMilestone()) co_return;
  // The respawn at the end puts the player back in the body of this moment, so a switch meanwhile
  // would only be undone, after a reloaded level had started its sequences with the other body
  // (with the interior switched off, on a flat screen). A switch asked for waits until the end.
  const BodySwitchHold hold;
  if (VPGlobals::I->gooManager) VPGlobals::I->gooManager->ResetGoo();
  // Taken now, because a hard reset destroys the point.
  const std::optional<Respawn> respawn = PlanRespawn(resetPoint);
  if (hardReset) {
    co_yield C_Reload(scene);
  } else {
    ResetResettables();
  }
  if (respawn) RespawnPlayer(*respawn);
}

void VPSceneRoot::ResetResettables() {
  VPSceneManager::AlertSceneRootReset(*this);
  std::erase(sceneResettables, nullptr);
  const std::vector<Ref<IResettable>> resettables(sceneResettables.rbegin(),
                                                  sceneResettables.rend());
  for (Ref<IResettable> resettable : resettables) {
    if (!resettable) continue;
    const ObjectPin pin(resettable.GetObject());
    try {
      resettable->DoReset();
    } catch (const std::exception& exception) {
      Log::Error("Caught Exception {0} while trying to reset {1}", exception.what(),
                 pin.Get()->GetLabel());
    }
  }
}

}  // namespace vp
