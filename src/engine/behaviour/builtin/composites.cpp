#include "engine/behaviour/builtin/composites.h"

#include "engine/content/describe.h"

namespace vp::bt {

using Status = BehaviorTreeStatus;

VP_DESCRIBE(Sequence, BehaviorTreeComposite) {}
VP_DESCRIBE(Selector, BehaviorTreeComposite) {}
VP_DESCRIBE(Parallel, BehaviorTreeComposite) {}
VP_DESCRIBE(ParallelSelector, BehaviorTreeComposite) {}

bool InOrderComposite::CanExecute() {
  return currentChild < GetChildCount() && executionStatus != stopsOn;
}

void InOrderComposite::OnChildExecuted(BehaviorTreeStatus childStatus) {
  ++currentChild;
  executionStatus = childStatus;
}

void InOrderComposite::OnChildConditionalAbort(int childIndex) {
  currentChild = childIndex;
  executionStatus = Status::Inactive;
}

void InOrderComposite::OnEnd() {
  currentChild = 0;
  executionStatus = Status::Inactive;
}

bool Parallel::CanExecute() { return !hasFailed && finishedCount < GetChildCount(); }

void Parallel::OnChildExecuted(BehaviorTreeStatus childStatus) {
  // A disabled child counts as done.
  if (childStatus == Status::Failure) {
    hasFailed = true;
  } else {
    ++finishedCount;
  }
}

void Parallel::OnChildConditionalAbort(int) {
  finishedCount = 0;
  hasFailed = false;
}

void Parallel::OnEnd() {
  finishedCount = 0;
  hasFailed = false;
}

bool ParallelSelector::CanExecute() { return !hasSucceeded && failedCount < GetChildCount(); }

void ParallelSelector::OnChildExecuted(BehaviorTreeStatus childStatus) {
  if (childStatus == Status::Success) {
    hasSucceeded = true;
  } else {
    ++failedCount;
  }
}

void ParallelSelector::OnChildConditionalAbort(int) {
  failedCount = 0;
  hasSucceeded = false;
}

void ParallelSelector::OnEnd() {
  failedCount = 0;
  hasSucceeded = false;
}

}  // namespace vp::bt
