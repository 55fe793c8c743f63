/*
 * Turns a milestone into a scene change, made at once or prepared in the background. Both ways ask
 * the manager for the milestone's data and do nothing when there is no manager or no root scene. A
 * direct load also passes on hints about where the player comes from, while a preload borrows the
 * global load priority and has to give it back.
 */
#include "game/shell/milestones/vp_load_milestone.h"

#include "game/shell/menus/transitions/base_transition.h"
#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/queue/executable.h"
#include "game/shell/queue/transition_executable.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_change_scenes.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

RoutineHandle VPLoadMilestone::Execute() {
  const Ref<MilestoneManager> manager = MilestoneManager::Instance;
  if (!manager) return nullptr;
  const std::shared_ptr<MilestoneData> data = manager->GetMilestoneData(_milestone);
  if (!data || !data->RootScene) {
    Log::Error("Cannot load the milestone {}: the milestone asset gives it no scene", _milestone);
    return nullptr;
  }
  // Written only after the checks above, so that a refused load leaves both values as they were,
  // and before the change starts, so that the new scene finds them.
  if (_subMilestoneFlag) manager->SetSubMilestoneFlag(*_subMilestoneFlag);
  if (_previousMilestone) VPGameData::MILESTONES->LatestMilestone = *_previousMilestone;

  VPChangeScenes change(data->RootScene);
  change.EnterLoadingSpace = EnterLoadingSpace;
  change.ReloadMech = ReloadMech;
  change.NonLoadingSpaceHoldDuration = NonLoadingSpaceHoldDuration;
  change.LoadingSpacePreset = data->LoadingSpacePreset;
  return change.Execute();
}

void VPPreloadMilestone::StartPreload() {
  const Ref<MilestoneManager> manager = MilestoneManager::Instance;
  const auto data = manager ? manager->GetMilestoneData(_milestone) : nullptr;
  if (!data || !data->RootScene) {
    Log::Info("Failed to get MilestoneData : {0} for PreLoad", _milestone);
    return;
  }
  if (data->RootScene.IsLoaded()) {
    Log::Info("Scene for Milestone: {0} already loaded.", _milestone);
    return;
  }
  // The priority is shared by all loads, hence remembered here and put back by the callback.
  const Scenes::LoadPriority previousPriority = Scenes::GetLoadPriority();
  Scenes::SetLoadPriority(_myThreadPriority);
  _asyncOperation = VPSceneManager::LoadSceneAsync(data->RootScene, [previousPriority] {
    // Whoever changed the priority meanwhile keeps theirs.
    if (Scenes::GetLoadPriority() == _myThreadPriority) Scenes::SetLoadPriority(previousPriority);
  });
  // Without an operation there is no callback to wait for, so the priority goes back at once.
  if (!_asyncOperation) Scenes::SetLoadPriority(previousPriority);
}

void LoadMilestoneAndFadeIn(VPMilestone milestone) {
  ExecutableQueue::Steps steps{
      std::make_shared<VPLoadMilestone>(milestone),
      std::make_shared<TransitionExecutable>(
          TransitionExecutable::Style::Fade,
          std::make_shared<Vennport::Transitions::TransitionArgs>(), false)};
  // The queue is a temporary, which is fine because its routine holds its own copy of the steps.
  ExecutableQueue(std::move(steps)).Execute();
}

}  // namespace vp
