/*
 * Longer steps hand a routine to the global container and return its handle, on which the queue
 * waits; an action is finished when Execute returns.
 */
#include "game/shell/queue/executable.h"

#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

// Taken by value, so that the routine keeps the steps alive after the queue is gone.
Routine C_RunSteps(ExecutableQueue::Steps steps) {
  for (const std::shared_ptr<IExecutable>& step : steps) {
    if (const RoutineHandle running = step->Execute()) {
      co_yield running;
    } else {
      co_yield Wait::NextFrame();
    }
  }
}

Routine C_WaitFor(std::function<bool()> condition) {
  while (!condition()) co_yield Wait::NextFrame();
}

}  // namespace

RoutineHandle ExecutableQueue::Execute() {
  return GlobalCoroutineContainer::AddGlobalThread(C_RunSteps(executables));
}

RoutineHandle ConditionExecutable::Execute() {
  return GlobalCoroutineContainer::AddGlobalThread(C_WaitFor(condition));
}

RoutineHandle ActionExecutable::Execute() {
  if (action) action();
  return nullptr;
}

}  // namespace vp
