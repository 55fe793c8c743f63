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

/// Starts all its children in one tick, and ends at the first child that ends with the status that
/// stops it, ending the others, or once every child has ended otherwise.
class ParallelComposite : public BehaviorTreeComposite {
 public:
  bool CanRunParallelChildren() const override { return true; }
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnChildConditionalAbort(int childIndex) override;
  void OnEnd() override;

 protected:
  explicit ParallelComposite(BehaviorTreeStatus stopsOn) : stopsOn(stopsOn) {}

 private:
  BehaviorTreeStatus stopsOn;
  int finishedCount = 0;  // the children that ended without stopping it
  bool hasStopped = false;
};

/// Starts all its children in one tick. Fails at the first that fails, ending the others, and
/// succeeds once all have.
class Parallel : public ParallelComposite {
 public:
  Parallel() : ParallelComposite(BehaviorTreeStatus::Failure) {}
  BehaviorTreeStatus GetStatusWithoutChildren() const override {
    return BehaviorTreeStatus::Success;
  }

 private:
  VP_DESCRIBED(Parallel);
};

/// Starts all its children in one tick. Succeeds at the first that succeeds, ending the others,
/// and fails once all have.
class ParallelSelector : public ParallelComposite {
 public:
  ParallelSelector() : ParallelComposite(BehaviorTreeStatus::Success) {}

 private:
  VP_DESCRIBED(ParallelSelector);
};

}  // namespace vp::bt
