#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

/// Moves the mech without the player, one movement at a time. Each puts the mech under exterior
/// control, and leaves it to the caller to hand it back.
// TODO(vehicles/autowalk): waypoints, splines and glides, the shorter forms of SetJump, and pausing
// a path.
class AutoMechMovementController final : public Component {
 public:
  /// Ends within `minAngle` degrees. `turnSpeed` is a blend rate per second.
  RoutineHandle TurnToward(Vec3 target, float turnSpeed, float minAngle,
                           std::function<void()> onComplete = nullptr,
                           bool enableMovingPlaforms = false);
  /// Walks to the start, turns, and jumps at `jumpPower` m/s over the ground, in an arc that peaks
  /// `minArcHeight` above its higher end.
  RoutineHandle SetJump(Vec3 jumpStart, Vec3 jumpGoal, float jumpPower, float minArcHeight,
                        std::function<void()> onJumpComplete);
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
  Routine MoveTowardWaypoint(Ref<Transform> motionRoot, Vec3 goalPosition, float movementSpeed,
                             float turnSpeed, float turnCutoff);
  Routine Jump(Ref<Transform> motionRoot, Vec3 jumpStart, Vec3 goalPos, float minArcHeight,
               float movementSpeed, float jumpPower, float turnSpeed);

  float _movementSpeed = 1.5f;  // m/s
  float _turnSpeed = 3.0f;

  bool _isJumping = false;
  RoutineHandle _activeMovementRoutine;
};

}  // namespace vp
