#pragma once

#include "engine/behaviour/behavior_tree_task.h"

// The actions that every tree may use.

namespace vp::bt {

/// Succeeds once `waitTime` scaled seconds of its run have passed; time paused does not count.
class Wait final : public BehaviorTreeAction {
 public:
  void OnStart() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnPause(bool paused) override;

 private:
  VP_DESCRIBED(Wait);

  SharedFloat waitTime = 1.0f;

  float startTime = 0.0f;
  float pauseTime = 0.0f;
};

/// Runs until something else ends it.
class Idle final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override { return BehaviorTreeStatus::Running; }

 private:
  VP_DESCRIBED(Idle);
};

/// Sends its tree an event, and succeeds.
class SendEvent final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(SendEvent);

  std::string eventName;
};

/// Sets a variable from a value, and succeeds.
class SetBool final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(SetBool);

  SharedBool variable;
  SharedBool value;
};

/// Sets a variable from a value, or with `add` adds the value to it, and succeeds.
class SetInt final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(SetInt);

  SharedInt variable;
  SharedInt value;
  bool add = false;
};

/// Sets a variable from a value, or with `add` adds the value to it, and succeeds.
class SetFloat final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(SetFloat);

  SharedFloat variable;
  SharedFloat value;
  bool add = false;
};

/// Passes its text to the tree's log, or its error log, and succeeds.
class Log final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(Log);

  std::string text;
  bool logError = false;
};

}  // namespace vp::bt
