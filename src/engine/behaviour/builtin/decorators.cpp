/*
 * Controls how often a decorator runs its child and what status it passes on. CanExecute depends
 * on what OnChildExecuted recorded, and OnEnd resets that record so that the next run starts
 * afresh.
 */
#include "engine/behaviour/builtin/decorators.h"

#include "engine/content/describe.h"

namespace vp::bt {

using Status = BehaviorTreeStatus;

VP_DESCRIBE(Inverter, BehaviorTreeDecorator) {}
VP_DESCRIBE(ReturnSuccess, BehaviorTreeDecorator) {}
VP_DESCRIBE(ReturnFailure, BehaviorTreeDecorator) {}
VP_DESCRIBE(Repeater, BehaviorTreeDecorator) { VP_FIELDS(count, repeatForever, endOnFailure); }

void SingleRunDecorator::OnChildExecuted(BehaviorTreeStatus status) {
  hasRun = true;
  childStatus = status;
}

void SingleRunDecorator::OnEnd() {
  hasRun = false;
  childStatus = Status::Inactive;
}

BehaviorTreeStatus Inverter::OverrideStatus(BehaviorTreeStatus status) const {
  if (status == Status::Success) return Status::Failure;
  if (status == Status::Failure) return Status::Success;
  // Running and Inactive have no opposite and pass through unchanged.
  return status;
}

bool Repeater::CanExecute() {
  // With count 2, the check passes at executionCount 0 and 1 and fails at 2; a count of 0 never
  // runs the child.
  const bool hasRunsLeft = repeatForever || executionCount < count;
  return hasRunsLeft && !(endOnFailure && lastStatus == Status::Failure);
}

void Repeater::OnChildExecuted(BehaviorTreeStatus childStatus) {
  ++executionCount;
  lastStatus = childStatus;
}

void Repeater::OnEnd() {
  executionCount = 0;
  lastStatus = Status::Inactive;
}

}  // namespace vp::bt
