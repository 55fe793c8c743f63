/*
 * Both decorators store the child's latest status and let it execute while that is Inactive or
 * Running. Any other status blocks the child until OnEnd puts Inactive back for the next run.
 */
#include "game/enemies/sculptures/behaviourtree/bt_decorators.h"

#include "engine/content/describe.h"

namespace vp {
namespace {

bool IsInactiveOrRunning(BehaviorTreeStatus status) {
  return status == BehaviorTreeStatus::Inactive || status == BehaviorTreeStatus::Running;
}

}  // namespace

VP_DESCRIBE(BTDec_FlagSyncingBranch, BehaviorTreeDecorator) { VP_FIELDS(inBranchFlag); }
VP_DESCRIBE(BTDec_LimitExecutionCount, BehaviorTreeDecorator) { VP_FIELDS(maxExecutions); }

void BTDec_FlagSyncingBranch::OnStart() {
  BehaviorTreeDecorator::OnStart();
  inBranchFlag.Set(true);
}

// Lowers the flag whatever status the child finished with.
void BTDec_FlagSyncingBranch::OnEnd() {
  BehaviorTreeDecorator::OnEnd();
  inBranchFlag.Set(false);
  executionStatus = BehaviorTreeStatus::Inactive;
}

bool BTDec_FlagSyncingBranch::CanExecute() { return IsInactiveOrRunning(executionStatus); }

void BTDec_FlagSyncingBranch::OnChildExecuted(BehaviorTreeStatus childStatus) {
  executionStatus = childStatus;
}

void BTDec_LimitExecutionCount::OnEnd() {
  BehaviorTreeDecorator::OnEnd();
  executionStatus = BehaviorTreeStatus::Inactive;
}

bool BTDec_LimitExecutionCount::CanExecute() {
  // With maxExecutions at 2, two queries raise the count to 2 and the third is refused before the
  // status is looked at. A limit of 0 never lets the child run.
  if (executionCount >= maxExecutions) return false;
  ++executionCount;
  return IsInactiveOrRunning(executionStatus);
}

void BTDec_LimitExecutionCount::OnChildExecuted(BehaviorTreeStatus childStatus) {
  executionStatus = childStatus;
}

}  // namespace vp
