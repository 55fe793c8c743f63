#pragma once

#include "engine/behaviour/behavior_tree_task.h"

// The composites that every tree may use.

namespace vp::bt {

/// Runs its children in order until one ends with the status that stops it.
class InOrderComposite : public BehaviorTreeComposite {
 public:
  int CurrentChildIndex() const override { return currentChild; }
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnChildConditionalAbort(int childIndex) override;
  void OnEnd() override;

 protected:
  explicit InOrderComposite(BehaviorTreeStatus stopsOn) : stopsOn(stopsOn) {}

 private:
  BehaviorTreeStatus stopsOn;
  int currentChild = 0;
  BehaviorTreeStatus executionStatus = BehaviorTreeStatus::Inactive;
};

/// Runs its children in order until one fails.
class Sequence : public InOrderComposite {
 public:
  Sequence() : InOrderComposite(BehaviorTreeStatus::Failure) {}
  BehaviorTreeStatus GetStatusWithoutChildren() const override {
    return BehaviorTreeStatus::Success;
  }

 private:
  VP_DESCRIBED(Sequence);
};

/// Runs its children in order until one succeeds.
class Selector : public InOrderComposite {
 public:
  Selector() : InOrderComposite(BehaviorTreeStatus::Success) {}

 private:
  VP_DESCRIBED(Selector);
};

/// Starts all its children in one tick. Fails at the first that fails, ending the others, and
/// succeeds once all have.
class Parallel : public BehaviorTreeComposite {
 public:
  bool CanRunParallelChildren() const override { return true; }
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnChildConditionalAbort(int childIndex) override;
  void OnEnd() override;
  BehaviorTreeStatus GetStatusWithoutChildren() const override {
    return BehaviorTreeStatus::Success;
  }

 private:
  VP_DESCRIBED(Parallel);

  int finishedCount = 0;
  bool hasFailed = false;
};

/// Starts all its children in one tick. Succeeds at the first that succeeds, ending the others,
/// and fails once all have.
class ParallelSelector : public BehaviorTreeComposite {
 public:
  bool CanRunParallelChildren() const override { return true; }
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnChildConditionalAbort(int childIndex) override;
  void OnEnd() override;

 private:
  VP_DESCRIBED(ParallelSelector);

  int failedCount = 0;
  bool hasSucceeded = false;
};

}  // namespace vp::bt
