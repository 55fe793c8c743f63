/*
 * Moves the game between scenes on behalf of menu buttons, mostly by handing the work to the
 * milestone, pause and scene managers and waiting for them. Continuing and loading a milestone
 * start scene changes, while clearing and deactivating act on scenes that are already loaded. When
 * there is nothing to act on, the actions that test for it end early or log a message, so a
 * collection can go on to its next action.
 */
#include "game/shell/menus/actions/scene_actions.h"

#include "engine/scene/prelude.h"
#include "game/shell/menus/actions/start_play.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_node.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp::Vennport::Menus {

VP_DESCRIBE(ContinueGameMenuAction, Component) {}

Routine ContinueGameMenuAction::DoAction() {
  // Must come first, because HasSceneToLoad and the lines below use the instance without testing
  // it.
  if (!MilestoneManager::Instance) co_return;
  const VPMilestone current = MilestoneManager::CurrentMilestone();
  if (!CanResumeAt(current)) {
    Log::Warning("Shouldn't be able to use continue button with current milestone");
    co_return;
  }
  // After this test the milestone's data and its RootScene are known to exist, so the next
  // statement can read them directly.
  if (!HasSceneToLoad(current)) co_return;
  co_yield VPChangeScenes(MilestoneManager::Instance->GetMilestoneData(current)->RootScene)
      .Execute();
}

VP_DESCRIBE(LoadMilestoneMenuAction, Component) {
  VP_FIELDS(_milestone, _setPreviousMilestone, _previousMilestone);
  VP_OPERATIONS(SetMilestone, SetSetPreviousMilestone, SetPreviousMilestone);
}

Routine LoadMilestoneMenuAction::DoAction() {
  // A local of the routine, so it stays alive until the wait on Execute is over.
  VPLoadMilestone load(_milestone);
  // Without the flag the loader is not given a previous milestone at all, which differs from
  // giving it START, the field's default.
  if (_setPreviousMilestone) load.SetPreviousMilestone(_previousMilestone);
  co_yield load.Execute();
}

VP_DESCRIBE(ResumeGameMenuAction, Component) {}

Routine ResumeGameMenuAction::DoAction() {
  // With no pause menu in the scenes, the action ends at once.
  if (const auto pause = FindInScenes<VPPauseMenuController>()) co_yield pause->ResumeGame();
}

VP_DESCRIBE(ClearLoadedScenesMenuAction, Component) { VP_FIELDS(_scenesToIgnore); }

Routine ClearLoadedScenesMenuAction::DoAction() {
  // Decided now, since the nodes may go with one of the scenes.
  std::vector<VPScene> scenes = VPSceneManager::GetLoadedScenes();
  for (Ref<VPSceneNode> ignored : _scenesToIgnore) std::erase(scenes, ignored->scene);
  // From here on only the local list is used, since this object may go with a scene too. With A, B
  // and C loaded and B ignored, A is unloaded to the end before C begins.
  for (const VPScene& scene : scenes) {
    // An unload that yields no operation is skipped, and the rest still go.
    if (const auto unload = VPSceneManager::UnloadSceneAsync(scene)) co_yield unload->UntilDone();
  }
}

VP_DESCRIBE(DeactivateScenesMenuAction, Component) { VP_FIELDS(_sceneToDeactivate); }

Routine DeactivateScenesMenuAction::DoAction() {
  const std::string path = _sceneToDeactivate.GetScenePath();
  // Being loaded and having a root are tested separately, so the log tells the two failures apart.
  // Either way the action ends normally.
  if (!_sceneToDeactivate.IsLoaded()) {
    Log::Info("Couldn't deactivate scene: {0} - it isnt loaded", path);
  } else if (const Ref<VPSceneRoot> root = VPSceneManager::GetVPSceneRoot(_sceneToDeactivate)) {
    Log::Info("Deactivating Scene: {}", path);
    root->DeActivate();
  } else {
    Log::Info("Couldn't find root for: {}", path);
  }
  co_return;
}

VP_DESCRIBE(SendPlayerToLoadingSpotMenuAction, Component) {}

Routine SendPlayerToLoadingSpotMenuAction::DoAction() { co_yield Wait::NextFrame(); }

}  // namespace vp::Vennport::Menus
