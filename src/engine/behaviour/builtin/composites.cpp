/*
 * Decides, from the status with which each child ends, whether a composite may go on executing.
 * OnChildExecuted records the result, CanExecute reads it, and OnEnd clears it for the next run.
 */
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
  // A kept status equal to stopsOn would make CanExecute refuse the child returned to.
  executionStatus = Status::Inactive;
}

void InOrderComposite::OnEnd() {
  currentChild = 0;
  executionStatus = Status::Inactive;
}

bool ParallelComposite::CanExecute() { return !hasStopped && finishedCount < GetChildCount(); }

void ParallelComposite::OnChildExecuted(BehaviorTreeStatus childStatus) {
  // A disabled child counts as ended.
  if (childStatus == stopsOn) {
    hasStopped = true;
  } else {
    ++finishedCount;
  }
}

// The index goes unused: the count does not tell which children ended, so it starts again from
// zero.
void ParallelComposite::OnChildConditionalAbort(int) {
  finishedCount = 0;
  hasStopped = false;
}

void ParallelComposite::OnEnd() {
  finishedCount = 0;
  hasStopped = false;
}

}  // namespace vp::bt
