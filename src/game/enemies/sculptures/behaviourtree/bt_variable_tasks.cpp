/*
 * Actions that read and write a tree's shared variables. Clearing and copying finish within one
 * update, while the timer advances by one frame's step per update and stays Running.
 */
#include "game/enemies/sculptures/behaviourtree/bt_variable_tasks.h"

#include "engine/content/describe.h"
#include "engine/scene/time.h"

namespace vp {

VP_DESCRIBE(BTTask_ClearVariable, BehaviorTreeAction) { VP_FIELDS(btVariables); }
VP_DESCRIBE(BTTask_SetSharedVariable, BehaviorTreeAction) {
  VP_FIELDS(sourceVariable, destinationVariable);
}
VP_DESCRIBE(BTTask_TickTimer, BehaviorTreeAction) {
  VP_FIELDS(timerValue, tickDirection, speedMultiplier, shouldClampRange, clampedMinimum,
            clampedMaximum);
}

BehaviorTreeStatus BTTask_ClearVariable::OnUpdate() {
  for (SharedVariable& variable : btVariables) {
    const BehaviorTreeValue value = variable.GetValue();
    // An empty variable is already clear; skipping it here also keeps it out of the error branch
    // below.
    if (std::holds_alternative<std::monostate>(value)) continue;
    if (std::holds_alternative<bool>(value)) {
      variable.SetValue(false);
    } else if (std::holds_alternative<Ref<Object>>(value)) {
      // Writes the empty alternative, the value that BTCon_VariableIsSet treats as not set.
      variable.SetValue(std::monostate());
    } else if (std::holds_alternative<Vec3>(value)) {
      variable.SetValue(Vec3());
    } else {
      // Numbers keep their values.
      Log::Error("{0} was given unuspported variable type {1}", "BTTask_ClearVariable",
                 std::holds_alternative<int>(value) ? "int" : "float");
    }
  }
  // Succeeds even when a number was refused and logged, so the tree does not see that error.
  return BehaviorTreeStatus::Success;
}

BehaviorTreeStatus BTTask_SetSharedVariable::OnUpdate() {
  // A refusal logs its own error line.
  return destinationVariable.SetValue(sourceVariable.GetValue()) ? BehaviorTreeStatus::Success
                                                                 : BehaviorTreeStatus::Failure;
}

BehaviorTreeStatus BTTask_TickTimer::OnUpdate() {
  const float direction = tickDirection == TickDirection::Forwards ? 1.0f : -1.0f;
  // Running backwards at speed 2, a frame of 0.5 seconds takes the timer from 3 to 2.
  float value = timerValue.Get() + Time::Delta() * speedMultiplier.Get() * direction;
  // The maximum is applied last and so wins: with minimum 5 and maximum 3, a value of 4 becomes 5,
  // then 3.
  if (shouldClampRange) {
    // Content may give a minimum above the maximum, which std::clamp does not allow.
    value = std::min(std::max(value, clampedMinimum.Get()), clampedMaximum.Get());
  }
  timerValue.Set(value);
  return BehaviorTreeStatus::Running;
}

}  // namespace vp
