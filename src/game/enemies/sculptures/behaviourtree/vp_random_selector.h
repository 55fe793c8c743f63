#pragma once

#include <vector>

#include "engine/behaviour/behavior_tree_task.h"

namespace vp {

/// Tries its children one after another in a random order until one succeeds or all of the pass
/// have failed. It may leave out the child that ran last, and may be told which child goes first.
class VPRandomSelector final : public BehaviorTreeComposite {
 public:
  void OnAwake() override;
  void OnStart() override;
  void OnEnd() override;
  void OnReset() override;
  int CurrentChildIndex() const override;
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnChildConditionalAbort(int childIndex) override;

  /// Builds this pass's order from `childIndexList`, then leaves out the repeat and forces the
  /// asked-for child.
  void ShuffleChilden();
  int GetNumEnabledChildren() const;

 private:
  VP_DESCRIBED(VPRandomSelector);

  void SkipRepeat();
  void ForceChild();
  /// Copies the order from its top down into `scratch`.
  void CopyOrderFromTop();
  /// Pushes `scratch` in its order, so that its last entry is on top.
  void PushScratch();

  int seed = 0;
  bool useSeed = false;
  bool skipRepeats = false;
  // Unbound, none is asked for: 0 would force the first child wherever nothing binds it.
  SharedInt forceNextIndex = -1;

  std::vector<int> childIndexList;
  std::vector<int> childrenExecutionOrder;  // a stack: the back runs next
  BehaviorTreeStatus executionStatus = BehaviorTreeStatus::Inactive;
  const BehaviorTreeTask* lastExecutedChild = nullptr;  // a task of this same tree

  std::vector<int> scratch;  // kept, so that a pass allocates nothing
};

}  // namespace vp
