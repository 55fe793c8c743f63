#pragma once

#include "game/shell/milestones/vp_milestone.h"
#include "game/shell/queue/transition_executable.h"

// What the ways from the menu into the game share.

namespace vp::Vennport::Menus {

/// False before the story has begun, and after its end.
bool CanResumeAt(VPMilestone milestone);

/// Logs an error for a milestone that has none.
bool HasSceneToLoad(VPMilestone milestone);

/// Covers the view, unloads the levels and the player, and then runs `steps`.
void LeaveCurrentGame(TransitionExecutable::Style style, TransitionExecutable::Args args,
                      const ExecutableQueue::Steps& steps);

/// The same behind a circle, which opens again after `steps`.
void StartPlay(const TransitionExecutable::Args& args, ExecutableQueue::Steps steps);

}  // namespace vp::Vennport::Menus
