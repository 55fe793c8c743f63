/*
 * Runs the end of a chapter: LoadMilestone builds a queue of steps that leaves the level, loads a
 * milestone and shows the view again, and UnlockChapter records a chapter in the save. The queue
 * waits for the mech, covers the view, notifies listeners, then runs the load and the transition
 * in behind a guard that may drop them. Two flags prevent double loads: one for each action, and a
 * static one shared by all of them. The last step releases the shared flag.
 */
#include "game/shell/milestones/milestone_actions.h"

#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/shell/milestones/vp_scene_milestone.h"
#include "game/shell/queue/transition_executable.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_change_scenes.h"

namespace vp {
namespace {

using Vennport::Menus::VPPauseMenuController;

// False when there is no mech, so a scene without one does not hold up the queue.
bool IsMechScrunching() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->locomotion->IsScrunchRoutineActive();
}

/// The load and what follows it, dropped when another change of scenes has begun meanwhile, or when
/// the pause menu is open by then. Both happen when the menu holds up the fade: the player may load
/// a game from there, whose own steps begin before its change of scenes does, and the two changes
/// would then pull scenes from under each other. `onDropped` runs instead of the steps.
class UnlessOvertaken final : public IExecutable {
 public:
  UnlessOvertaken(ExecutableQueue::Steps steps, std::function<void()> onDropped)
      : steps(std::move(steps)), onDropped(std::move(onDropped)) {}

  RoutineHandle Execute() override {
    // A change that was already running when the load was asked for does not count; only one that
    // began since then does.
    const bool isOvertaken = VPChangeScenes::IsChangingScenes && !wasChanging;
    if (isOvertaken || VPPauseMenuController::IS_PAUSE_MENU_OPEN) {
      onDropped();
      return nullptr;
    }
    // The steps run as a queue of their own, so the guard stands for all of them and they are
    // dropped or run together.
    return ExecutableQueue(steps).Execute();
  }

 private:
  ExecutableQueue::Steps steps;
  std::function<void()> onDropped;
  // Read when the guard is built, which is inside LoadMilestone, and not when its turn in the
  // queue comes. Execute compares the two moments.
  const bool wasChanging = VPChangeScenes::IsChangingScenes;
};

}  // namespace

VP_DESCRIBE(LoadMilestoneAction, Component) {
  VP_FIELDS(_milestone, _transitionStyle, _transitionArgs, _useDifferentArgsForTransitionIn,
            _transitionInStyle, _transitionInArgs, _useTransitionOut, _useTransitionIn,
            _enterLoadingSpace, _holdBetweenLevels, _reloadMech, _betweenLevelHoldDuration,
            _inferNextMilestoneFromCurrent, OnTransitionOutComplete);
  VP_OPERATIONS(GoToNext, SetMilestone, InferNextMilestoneFromScene);
  VP_OPERATION_AS("LoadMilestone", [](LoadMilestoneAction& action) { action.LoadMilestone(); });
  VP_READOUT("isTriggered", self.IsTriggered());
}

void LoadMilestoneAction::InferNextMilestoneFromScene() {
  // With no scene milestone among the parents, the milestone set before is kept.
  if (const auto sceneMilestone = FindInParents<VPSceneMilestone>(Search::IncludeInactive)) {
    _milestone = VPMilestoneExtentions::GetNext(sceneMilestone->GetMilestoneKey());
  }
}

void LoadMilestoneAction::LoadMilestone(std::function<void()> onTransitionOut) {
  // The first flag stops a second call on this action, the second a call while another action's
  // load is under way. Such a call is ignored, and its `onTransitionOut` is never called.
  if (_isTriggered || _isLoadingMilestone) return;
  _isLoadingMilestone = true;
  _isTriggered = true;

  ExecutableQueue::Steps steps;
  // The wait is added only if the mech is scrunching now; it then lasts until the routine has
  // ended or the mech is gone.
  if (IsMechScrunching())
    steps.push_back(std::make_shared<ConditionExecutable>([] { return !IsMechScrunching(); }));
  if (_useTransitionOut)
    steps.push_back(
        std::make_shared<TransitionExecutable>(_transitionStyle, _transitionArgs, true));
  steps.push_back(std::make_shared<ActionExecutable>(std::move(onTransitionOut)));
  // The steps run later, when this component may have been destroyed, so the reference is tested
  // before use.
  steps.push_back(std::make_shared<ActionExecutable>([self = Ref<LoadMilestoneAction>(this)] {
    if (self) self->OnTransitionOutComplete.Raise();
  }));
  // The load step is made now, so an inferred milestone is the one after the milestone current at
  // this call, even if that changes during the transition out.
  ExecutableQueue::Steps load{MakeLoadStep()};
  if (_useTransitionIn) {
    const bool isOwn = _useDifferentArgsForTransitionIn;
    load.push_back(
        std::make_shared<TransitionExecutable>(isOwn ? _transitionInStyle : _transitionStyle,
                                               isOwn ? _transitionInArgs : _transitionArgs, false));
  }
  // A dropped load leaves the action ready for the player's return from the menu.
  const auto rearm = [self = Ref<LoadMilestoneAction>(this)] {
    if (self) self->_isTriggered = false;
  };
  steps.push_back(std::make_shared<UnlessOvertaken>(std::move(load), rearm));
  // Kept outside `load`, so that dropping those steps does not drop the release too. It touches
  // only the static flag and needs no living action.
  steps.push_back(std::make_shared<ActionExecutable>([] { _isLoadingMilestone = false; }));
  ExecutableQueue(std::move(steps)).Execute();
}

std::shared_ptr<IExecutable> LoadMilestoneAction::MakeLoadStep() const {
  // Without a milestone manager there is nothing to infer from, and the authored milestone is
  // used.
  const bool isInferred = _inferNextMilestoneFromCurrent && MilestoneManager::Instance;
  const auto load = std::make_shared<VPLoadMilestone>(
      isInferred ? VPMilestoneExtentions::GetNext(MilestoneManager::CurrentMilestone())
                 : _milestone);
  load->EnterLoadingSpace = _enterLoadingSpace;
  load->ReloadMech = _reloadMech;
  if (_holdBetweenLevels) load->NonLoadingSpaceHoldDuration = _betweenLevelHoldDuration;
  return load;
}

VP_DESCRIBE(UnlockChapterAction, Component) {
  VP_FIELDS(_chapterName);
  VP_OPERATIONS(UnlockChapter);
}

void UnlockChapterAction::UnlockChapter() {
  // Marked as changed only when the call reports a change, but the save is requested either way.
  if (VPGameData::CHAPTERS->SetChapterUnlocked(_chapterName)) VPGameData::CHAPTERS->MarkDirty();
  VPGameData::SaveToFile();
}

}  // namespace vp
