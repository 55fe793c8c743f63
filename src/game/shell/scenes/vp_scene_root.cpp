#include "game/shell/scenes/vp_scene_root.h"

#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/vp_scene_milestone.h"
#include "game/shell/save/common_save_managers.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

constexpr float kCombatMusicFade = 4.0f;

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

}  // namespace

VP_DESCRIBE(VPSceneRoot, Component) {
  VP_ORDER(-100000);  // it must switch its scene off before anything in it wakes
  VP_FIELDS(sceneType, _saveManager, _milestone, farClipDist, nearClipDist, ScrunchBudLightRange,
            ScrunchBudLightIntensity, dataBodyStartT);
  VP_FIELDS(isHardReset, MechMovementSpeedMult, GrabDistanceMult, ExteriorHDR, InteriorHDR,
            SmallObjectCullLOD, LargeObjectCullLOD, MainDirectionalLight, ObjectKillFloorY,
            HeadsetUsesAggressiveLODMode, defaultHeadsetSettings);
  // TODO(mech): describe activateSpawn.
  // TODO(rooms): describe HeadsetExteriorOverrideRoom.
  VP_FIELDS(OnActivate, OnDeActivate, OnResetStart, OnResetComplete, OnCheckpointReached,
            OnCheckpointRegression, OnSceneUnload);
  VP_OPERATIONS(Activate, DeActivate, Unload, SleepAll, ResetScene, InvokeOnResetStart,
                InvokeOnResetComplete, DoDetach, UndoDetach);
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
  // TODO(tools): when there is a mech, give the light of its claw's scrunch bud
  // ScrunchBudLightRange and ScrunchBudLightIntensity.
  VPSceneManager::AlertSceneRootActivated(*this);
  VPSceneRootSettings::UpdateSceneSettings(*this);
  if (VPGlobals::I && VPGlobals::I->musicManager)
    VPGlobals::I->musicManager->StopAllCombatMusic(kCombatMusicFade, false);
  if (activateSpawn) ApplySpawnPoints();
}

void VPSceneRoot::ApplySpawnPoints() {
  // TODO(mech): give the spawn manager activateSpawn as its default, then checkpoint and
  // dataBodyStartT, where set, as its lasting overrides.
}

void VPSceneRoot::DeActivate() {
  OnDeActivate.Raise();
  // TODO(mech): clear the spawn manager's override when it lies in this scene.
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

void VPSceneRoot::SetCheckpoint(Ref<VPSpawnPoint> newCheckpoint, bool /*force*/) {
  // TODO(mech): take the point's indices, and make it the spawn manager's override.
  checkpoint = newCheckpoint;
  OnCheckpointReached.Raise();
}

void VPSceneRoot::ResetScene(bool hardReset) {
  if (!scene.IsLoaded() || !IsActive()) return;
  IsResetting = true;
  InvokeOnResetStart();
  // TODO(mech): the spawn manager's default point for a hard reset, its active one otherwise.
  const Ref<VPSpawnPoint> resetPoint;
  // TODO(render): when VPGlobals has a resetFXController, hand the routine to its ResetTransition.
  GlobalCoroutineContainer::AddGlobalThread(C_Reset(resetPoint, hardReset));
  IsResetting = false;
}

Routine VPSceneRoot::C_Reset([[maybe_unused]] Ref<VPSpawnPoint> resetPoint, bool hardReset) {
  // TODO(tools): VPGlobals' gooManager->ResetGoo.
  if (hardReset) {
    co_yield C_Reload(scene);
  } else {
    ResetResettables();
  }
  // TODO(mech): respawn the player at the reset point.
  InvokeOnResetComplete();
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
