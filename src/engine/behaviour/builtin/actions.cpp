/*
 * Carries out the leaf actions: waiting, sending an event, writing a shared variable and logging.
 * Wait keeps state between ticks, while the others finish within one OnUpdate. The setters read
 * and write through shared fields, so a bound field acts on the tree's variable.
 */
#include "engine/behaviour/builtin/actions.h"

#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/scene/time.h"

namespace vp::bt {

using Status = BehaviorTreeStatus;

VP_DESCRIBE(Wait, BehaviorTreeAction) { VP_FIELDS(waitTime); }
VP_DESCRIBE(Idle, BehaviorTreeAction) {}
VP_DESCRIBE(SendEvent, BehaviorTreeAction) { VP_FIELDS(eventName); }
VP_DESCRIBE(SetBool, BehaviorTreeAction) { VP_FIELDS(variable, value); }
VP_DESCRIBE(SetInt, BehaviorTreeAction) { VP_FIELDS(variable, value, add); }
VP_DESCRIBE(SetFloat, BehaviorTreeAction) { VP_FIELDS(variable, value, add); }
VP_DESCRIBE(Log, BehaviorTreeAction) { VP_FIELDS(text, logError); }

void Wait::OnStart() { startTime = Time::Now(); }

BehaviorTreeStatus Wait::OnUpdate() {
  // waitTime is read again at each update, so a change to its variable affects a wait in progress.
  return Time::Now() - startTime >= waitTime.Get() ? Status::Success : Status::Running;
}

void Wait::OnPause(bool paused) {
  if (paused) {
    pauseTime = Time::Now();
  } else {
    // Shifts the start by the length of the pause. Started at 10, paused at 12 and resumed at 15,
    // startTime becomes 13, so a wait of 4 ends at 17.
    startTime += Time::Now() - pauseTime;
  }
}

BehaviorTreeStatus SendEvent::OnUpdate() {
  GetTree()->SendEvent(eventName);
  return Status::Success;
}

BehaviorTreeStatus SetBool::OnUpdate() {
  // Set returns false when the variable refuses the value, and that becomes a Failure.
  return variable.Set(value.Get()) ? Status::Success : Status::Failure;
}

BehaviorTreeStatus SetInt::OnUpdate() {
  const int set = add ? variable.Get() + value.Get() : value.Get();
  return variable.Set(set) ? Status::Success : Status::Failure;
}

BehaviorTreeStatus SetFloat::OnUpdate() {
  const float set = add ? variable.Get() + value.Get() : value.Get();
  return variable.Set(set) ? Status::Success : Status::Failure;
}

BehaviorTreeStatus Log::OnUpdate() {
  if (logError) {
    GetTree()->LogError(text);
  } else {
    GetTree()->Log(text);
  }
  return Status::Success;
}

}  // namespace vp::bt
