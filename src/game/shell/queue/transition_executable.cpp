/*
 * Runs a view transition through whichever controller the scenes hold when the routine starts.
 * Without one it logs and ends, so a waiting queue moves on.
 */
#include "game/shell/queue/transition_executable.h"

#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/menus/transitions/transition_controller.h"

namespace vp {
namespace {

Routine C_Transition(TransitionExecutable::Style style, TransitionExecutable::Args args,
                     bool isOut) {
  const auto controller = FindInScenes<Vennport::Transitions::TransitionController>();
  if (!controller) {
    Log::Info("No Transition Controller???");
    co_return;
  }
  co_yield controller->RunTransition(style, args, isOut);
}

}  // namespace

RoutineHandle TransitionExecutable::Execute() {
  return GlobalCoroutineContainer::AddGlobalThread(C_Execute());
}

Routine TransitionExecutable::C_Execute() const {
  // The arguments are copied into the new routine, which therefore never refers back to this step.
  return C_Transition(style, args, isTransitionOut);
}

}  // namespace vp
