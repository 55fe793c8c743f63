#pragma once

#include "engine/behaviour/behavior_tree_task.h"

// The conditionals that every tree may use.

namespace vp::bt {

/// How a comparison's variable stands to its value.
enum class Comparison { Less, LessOrEqual, Equal, NotEqual, GreaterOrEqual, Greater };
VP_ENUM(Comparison, Less, LessOrEqual, Equal, NotEqual, GreaterOrEqual, Greater);

/// Succeeds while the tree has been sent the event since this last succeeded in a run; the tree
/// forgets the event when it stops or restarts.
class HasReceivedEvent final : public BehaviorTreeConditional {
 public:
  void OnAwake() override;
  BehaviorTreeStatus OnUpdate() override;
  void OnEnd() override;

  /// Called by the tree for every event that it is sent.
  void Receive(size_t hash, std::string_view name);
  void Clear() { hasReceived = false; }

 private:
  VP_DESCRIBED(HasReceivedEvent);

  std::string eventName;

  size_t eventHash = 0;
  bool hasReceived = false;
};

class CompareBool final : public BehaviorTreeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(CompareBool);

  SharedBool variable;
  SharedBool value;
};

class CompareInt final : public BehaviorTreeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(CompareInt);

  SharedInt variable;
  Comparison operation = Comparison::Equal;
  SharedInt value;
};

class CompareFloat final : public BehaviorTreeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(CompareFloat);

  SharedFloat variable;
  Comparison operation = Comparison::Equal;
  SharedFloat value;
};

/// Succeeds with the chance 0..1, drawn from the shared random stream.
class RandomChance final : public BehaviorTreeConditional {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(RandomChance);

  SharedFloat chance = 0.5f;
};

}  // namespace vp::bt
