#pragma once

#include "engine/behaviour/behavior_tree_task.h"

// The decorators that every tree may use.

namespace vp::bt {

/// Runs its child once in each of its own runs.
class SingleRunDecorator : public BehaviorTreeDecorator {
 public:
  bool CanExecute() override { return !hasRun; }
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnEnd() override;

 protected:
  BehaviorTreeStatus childStatus = BehaviorTreeStatus::Inactive;

 private:
  bool hasRun = false;
};

/// Turns its child's success into failure and back.
class Inverter final : public SingleRunDecorator {
 public:
  BehaviorTreeStatus OverrideStatus(BehaviorTreeStatus status) const override;

 private:
  VP_DESCRIBED(Inverter);
};

/// Succeeds however its child ended.
class ReturnSuccess final : public SingleRunDecorator {
 public:
  BehaviorTreeStatus OverrideStatus(BehaviorTreeStatus) const override {
    return BehaviorTreeStatus::Success;
  }

 private:
  VP_DESCRIBED(ReturnSuccess);
};

/// Fails however its child ended.
class ReturnFailure final : public SingleRunDecorator {
 public:
  BehaviorTreeStatus OverrideStatus(BehaviorTreeStatus) const override {
    return BehaviorTreeStatus::Failure;
  }

 private:
  VP_DESCRIBED(ReturnFailure);
};

/// Runs its child `count` times, or for ever, each run in a tick of its own; with
/// `endOnFailure` it stops at the first failure. It ends with the last run's status.
class Repeater final : public BehaviorTreeDecorator {
 public:
  bool CanExecute() override;
  void OnChildExecuted(BehaviorTreeStatus childStatus) override;
  void OnEnd() override;

 private:
  VP_DESCRIBED(Repeater);

  int count = 1;
  bool repeatForever = false;
  bool endOnFailure = false;

  int executionCount = 0;
  BehaviorTreeStatus lastStatus = BehaviorTreeStatus::Inactive;
};

}  // namespace vp::bt
