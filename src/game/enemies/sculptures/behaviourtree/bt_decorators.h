#pragma once

#include "engine/behaviour/behavior_tree_task.h"

namespace vp {

/// Holds a shared bool true from its start to its end, so that others can see that its branch
/// is active.
class BTDec_FlagSyncingBranch final : public BehaviorTreeDecorator {
 public:
  void OnStart() override;
  void OnEnd() override;
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;

 private:
  VP_DESCRIBED(BTDec_FlagSyncingBranch);

  SharedBool inBranchFlag;
  BehaviorTreeStatus executionStatus = BehaviorTreeStatus::Inactive;
};

/// Lets its child run only so often in the life of the tree's tasks.
class BTDec_LimitExecutionCount final : public BehaviorTreeDecorator {
 public:
  void OnEnd() override;
  /// Every query below the limit counts, whatever it answers; the count is never reset.
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;

 private:
  VP_DESCRIBED(BTDec_LimitExecutionCount);

  int maxExecutions = 1;
  BehaviorTreeStatus executionStatus = BehaviorTreeStatus::Inactive;
  int executionCount = 0;
};

}  // namespace vp
