/*
 * Builds the queue of steps that leads out of the running game, and decides whether a milestone
 * can be continued from. StartPlay adds an opening transition to the caller's steps and passes
 * them to LeaveCurrentGame, which puts the covering and the unloading in front.
 */
#include "game/shell/menus/actions/start_play.h"

#include "game/shell/milestones/milestone_data.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/queue/unload_executables.h"

namespace vp::Vennport::Menus {

bool CanResumeAt(VPMilestone milestone) {
  using enum VPMilestone;
  return milestone != NONE && milestone != START && milestone != END;
}

bool HasSceneToLoad(VPMilestone milestone) {
  // MilestoneManager::Instance must exist by now. Missing data and data without a RootScene count
  // as the same failure.
  const auto data = MilestoneManager::Instance->GetMilestoneData(milestone);
  if (data && data->RootScene) return true;
  Log::Error("The milestone {} has no scene to load", milestone);
  return false;
}

void LeaveCurrentGame(TransitionExecutable::Style style, TransitionExecutable::Args args,
                      const ExecutableQueue::Steps& steps) {
  // The order matters: the view is covered before the scenes disappear. A StartPlay with one step
  // A runs as cover, unload levels, unload player, A, uncover.
  ExecutableQueue::Steps all{std::make_shared<TransitionExecutable>(style, std::move(args), true),
                             std::make_shared<UnloadActiveLevelScenesExecutable>(),
                             std::make_shared<UnloadActivePlayerScenesExecutable>()};
  all.insert(all.end(), steps.begin(), steps.end());
  ExecutableQueue(std::move(all)).Execute();
}

void StartPlay(const TransitionExecutable::Args& args, ExecutableQueue::Steps steps) {
  constexpr auto kStyle = TransitionExecutable::Style::Circle;
  // Appended to a copy, so the caller's list keeps its length.
  steps.push_back(std::make_shared<TransitionExecutable>(kStyle, args, false));
  LeaveCurrentGame(kStyle, args, steps);
}

}  // namespace vp::Vennport::Menus
