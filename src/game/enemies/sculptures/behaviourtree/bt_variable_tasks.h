#pragma once

#include <vector>

#include "engine/behaviour/behavior_tree_task.h"

namespace vp {

/// Empties its variables: false, none or the zero vector; other kinds are an error and stay.
class BTTask_ClearVariable final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BTTask_ClearVariable);

  std::vector<SharedVariable> btVariables;
};

/// Copies one variable's value into another; fails when the destination refuses it.
class BTTask_SetSharedVariable final : public BehaviorTreeAction {
 public:
  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BTTask_SetSharedVariable);

  SharedVariable sourceVariable;
  SharedVariable destinationVariable;
};

/// Counts a timer up or down in scaled time while it runs; it never ends by itself.
class BTTask_TickTimer final : public BehaviorTreeAction {
 public:
  enum class TickDirection { Forwards = 0, Backwards = 1 };

  BehaviorTreeStatus OnUpdate() override;

 private:
  VP_DESCRIBED(BTTask_TickTimer);

  SharedFloat timerValue;
  TickDirection tickDirection = TickDirection::Forwards;
  SharedFloat speedMultiplier = 1.0f;
  bool shouldClampRange = false;
  SharedFloat clampedMinimum;
  SharedFloat clampedMaximum;
};
VP_ENUM(BTTask_TickTimer::TickDirection, Forwards, Backwards);

}  // namespace vp
