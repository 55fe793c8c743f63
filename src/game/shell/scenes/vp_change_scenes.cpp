/*
 * Runs a scene change as one global routine whose steps follow each other strictly. The old scenes
 * are listed and switched off, the new ones are loaded beside them, and only then are the old
 * levels saved and unloaded. Saves are restored before the player scenes and the new roots are
 * activated. The steps share `pendingAsyncOps`, which each loading or unloading step clears before
 * filling. Scenes are found again through `VPSceneManager` at each step, and those without a root
 * are skipped.
 */
#include "game/shell/scenes/vp_change_scenes.h"

#include <algorithm>

#include "engine/physics/character_controller.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/render/materials/vp_shader_variant_lookup.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/loading/vp_loading_space.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/milestones/vp_scene_milestone.h"
#include "game/shell/queue/unload_executables.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

using SceneType = VPSceneRoot::VPSceneType;
using Vennport::Menus::VPPauseMenuController;

constexpr float kMusicFade = 1.0f;
/// The progress at which a held load has nothing left to do but wake.
constexpr float kReadyProgress = 0.85f;

Ref<VPInitializer> GetInitializer() { return VPGlobals::I ? VPGlobals::I->initializer : nullptr; }

// Null both for a scene with no registered root and for a root of another type, so callers need
// one test.
Ref<VPSceneRoot> GetRootOfType(const VPScene& scene, SceneType type) {
  const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
  return root && root->GetSceneType() == type ? root : nullptr;
}

void LeaveMenu() {
  if (VPPauseMenuController::I) VPPauseMenuController::I->LeavePauseMenuFromOther();
  // While its root is active the menu counts as open, and pause-friendly time stands still.
  if (const Ref<VPInitializer> initializer = GetInitializer()) {
    if (const auto menu = VPSceneManager::GetVPSceneRoot(initializer->GetMenuScene()))
      menu->Unload();
  }
}

void StopMusic() {
  const Ref<VPMusicManager> music = VPGlobals::I ? VPGlobals::I->musicManager : nullptr;
  if (!music || !(music->IsPlayingMusic() || music->IsPlayingCombatMusic())) return;
  music->StopMusic(kMusicFade);
  music->StopAllCombatMusic(kMusicFade, false);
}

// Touches only roots of type Level that are active; other scenes in the list are left as they are.
void DeactivateLevelsAndPlayer(const std::vector<VPScene>& scenes) {
  for (const VPScene& scene : scenes) {
    const Ref<VPSceneRoot> level = GetRootOfType(scene, SceneType::Level);
    if (level && level->IsActive()) level->DeActivate();
  }
  if (const Ref<VPInitializer> initializer = GetInitializer())
    initializer->DeactivatePlayerScenes();
}

void EnableMechController(bool enable) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<CharacterController> controller = mech ? mech->GetCharacterController() : nullptr;
  if (controller) controller->SetEnabled(enable);
}

}  // namespace

Event<> VPChangeScenes::enterLoadingScreen;

// The fields are copied here, so altering the command after this call does not alter the change
// under way.
RoutineHandle VPChangeScenes::Execute() {
  if (IsChangingScenes)
    Log::Info("<color=red>Warning! VPChangeScenes executed while active change!</color>");
  // The routine keeps a copy alive, so the command itself may be a temporary.
  return GlobalCoroutineContainer::AddGlobalThread(
      std::make_shared<VPChangeScenes>(*this)->C_ChangeScenes());
}

Routine VPChangeScenes::C_ChangeScenes() {
  IsChangingScenes = true;
  InteriorLockdown = true;
  LeaveMenu();
  StopMusic();
  // This has to be a copy taken before loading: the registry's own list gains the new scenes as
  // they load, and could no longer tell which are old.
  const std::vector<VPScene> oldScenes = VPSceneManager::GetLoadedScenes();
  const bool hadPlayerScene = std::ranges::any_of(oldScenes, [](const VPScene& scene) {
    return static_cast<bool>(GetRootOfType(scene, SceneType::PlayerBaseScene));
  });
  DeactivateLevelsAndPlayer(oldScenes);

  // New before old, so for a while both sets are loaded.
  co_yield C_LoadNewScenes();
  co_yield C_UnloadOldLevels(oldScenes);
  co_yield Scenes::FreeUnusedAssets()->UntilDone();

  // Without a player scene at the start there is nothing to take down, whatever `ReloadMech` says.
  // `LoadPlayerScenes` follows in either case.
  if (ReloadMech && hadPlayerScene) co_yield UnloadActivePlayerScenesExecutable().Execute();
  co_yield Wait::NextFrame();
  if (GetInitializer()) co_yield GetInitializer()->LoadPlayerScenes();
  co_yield C_RestoreNewScenes();
  InteriorLockdown = false;

  if (GetInitializer()) {
    co_yield GetInitializer()->ActivatePlayerScenes();
  } else {
    Log::Info("Couldn't find VPInitializer!");
  }
  ActivateNewScenes();
  // Cleared last, after activation, so that `LoadSceneAction` refuses until the new scenes are
  // running.
  IsChangingScenes = false;
}

Routine VPChangeScenes::C_LoadNewScenes() {
  const Ref<VPLoadingSpace> space = EnterLoadingSpace ? VPLoadingSpace::I : nullptr;
  if (space) co_yield space->EnterLoadingSpace(LoadingSpacePreset);
  enterLoadingScreen.Raise();

  // Loads begun earlier are waited out first. `LoadSceneAsync` answers null for a scene that is
  // still loading, so its load would be missing from `pendingAsyncOps` and nothing below would
  // wait for it.
  if (VPSceneManager::HasLoadingScenes()) Scenes::SetLoadPriority(_finishPreloadingPriority);
  while (VPSceneManager::HasLoadingScenes()) co_yield Wait::NextFrame();

  pendingAsyncOps.clear();
  for (const VPScene& scene : _scenesToLoad) {
    const auto load = scene ? VPSceneManager::LoadSceneAsync(scene) : nullptr;
    // Null here means that the scene is already loaded, such as one that was preloaded or that is
    // being restarted. It needs no waiting.
    if (!load) continue;
    // Held back so that no new scene wakes before all are ready and the loading space has been
    // left.
    load->AllowActivation(false);
    pendingAsyncOps.push_back(load);
  }
  const auto isReady = [](const auto& load) { return load->GetProgress() >= kReadyProgress; };
  // Waits at least one frame, even with an empty list, for which `all_of` is true.
  do {
    co_yield Wait::NextFrame();
  } while (!std::ranges::all_of(pendingAsyncOps, isReady));

  if (space) co_yield space->ExitLoadingSpace();
  if (!EnterLoadingSpace && NonLoadingSpaceHoldDuration > 0.0f) {
    co_yield GlobalCoroutineContainer::SafeWaitForSecondsGlobal(NonLoadingSpaceHoldDuration);
  }

  for (const auto& load : pendingAsyncOps) load->AllowActivation(true);
  co_yield C_WaitForPendingOps();
  co_yield Wait::NextFrame();
}

// The list is taken by value, so it lives in the routine's own frame across the waits.
Routine VPChangeScenes::C_UnloadOldLevels(std::vector<VPScene> oldScenes) {
  pendingAsyncOps.clear();
  for (const VPScene& scene : oldScenes) {
    const Ref<VPSceneRoot> level = GetRootOfType(scene, SceneType::Level);
    if (!level) continue;
    if (level->IsActive()) level->DeActivate();
    // The record is saved while the scene is still registered; `UnloadSceneAsync` below removes
    // its root from the registry.
    co_yield level->GetSaveManager()->Unload();
    // A level that is also a target stays in memory. Going from A and B to B alone, A is saved and
    // unloaded, while B is only switched off and saved, and `C_RestoreNewScenes` then loads its
    // record again.
    if (std::ranges::count(_scenesToLoad, scene) == 0)
      pendingAsyncOps.push_back(VPSceneManager::UnloadSceneAsync(scene));
  }
  co_yield C_WaitForPendingOps();
}

Routine VPChangeScenes::C_WaitForPendingOps() {
  // A null operation counts as done, since `UnloadSceneAsync` answers null for a scene that is not
  // listed as loaded.
  const auto isDone = [](const auto& operation) { return !operation || operation->IsDone(); };
  while (!std::ranges::all_of(pendingAsyncOps, isDone)) co_yield Wait::NextFrame();
}

// Works scene by scene in the order of `_scenesToLoad`: the milestone is set first, then the
// record is loaded, and only then is the next milestone's preload started.
Routine VPChangeScenes::C_RestoreNewScenes() {
  for (const VPScene& scene : _scenesToLoad) {
    const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
    if (!root) continue;
    const Ref<VPSceneMilestone> milestone = root->GetMilestone();
    if (milestone) milestone->SetMilestone();
    co_yield root->GetSaveManager()->Load();
    VPMilestone next = VPMilestone::NONE;
    if (milestone && milestone->ShouldPreloadNextMilestone(next))
      VPPreloadMilestone(next).StartPreload();
  }
}

// The mech is stopped and its controller stays off until the player has been sent to the spawn
// point. The roots are activated before that move, and shaders are warmed before each root's
// objects come on.
void VPChangeScenes::ActivateNewScenes() {
  if (const Ref<VPMech> mech = VPGlobals::GetMech()) mech->locomotion->ForceStop(true);
  EnableMechController(false);
  VPBlackoutEffectController::ClearBlackouts();
  for (const VPScene& scene : _scenesToLoad) {
    const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(scene);
    if (!root) continue;
    VPShaderVariantLookup::WarmShaders(scene.GetName());
    root->Activate();
  }
  VPSpawnManager::SendPlayerToActiveSpawn(true);
  EnableMechController(true);
}

}  // namespace vp
