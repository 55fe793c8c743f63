#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

/// Moves the mech without the player, one movement at a time. Each puts the mech under exterior
/// control, and leaves it to the caller to hand it back.
// TODO(vehicles): waypoints, splines, jumps and glides, and pausing a path.
class AutoMechMovementController final : public Component {
 public:
  /// Ends within `minAngle` degrees. `turnSpeed` is a blend rate per second.
  RoutineHandle TurnToward(Vec3 target, float turnSpeed, float minAngle,
                           std::function<void()> onComplete = nullptr,
                           bool enableMovingPlaforms = false);
  /// One step of a turn. Answers the degrees that were left before it.
  static float TickMechTurn(Transform& motionRoot, Vec3 directionToGoal, float turnSpeed);
  /// Without the completion callback.
  void Stop();

 private:
  VP_DESCRIBED(AutoMechMovementController);

  RoutineHandle TakeOverMech(Routine routine, std::function<void()> onTraversalComplete,
                             bool movingPlatformEnabled);
  Routine C_TakeOverMech(Routine routine, std::function<void()> onTraversalComplete);
  Routine C_Turntoward(Vec3 goal, float turnSpeed, float minAngle);

  RoutineHandle _activeMovementRoutine;
};

}  // namespace vp
