#pragma once

#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class BaseAutowalkPath;
class BaseAutowalkPathNode;
class MechLocomotion;

namespace Curvanta {
class BezierSpline;
}

/// Moves the mech without the player, one movement at a time: to a waypoint, along a spline, in a
/// jump, in a glide or a turn on the spot. Each puts the mech under exterior control and moves its
/// motion root every frame; handing it back is the caller's business. A completion callback runs
/// when a movement ends by itself, never when it is stopped.
class AutoMechMovementController final : public Component {
 public:
  using Callback = std::function<void()>;

  RoutineHandle SetWaypoint(Vec3 goalPosition, Callback onReachedWaypoint);
  RoutineHandle SetWaypoint(Vec3 goalPosition, float movementSpeed, float turnSpeed,
                            Callback onReachedWaypoint);
  RoutineHandle SetSpline(Ref<Curvanta::BezierSpline> spline, Callback onCompletedSpline);
  RoutineHandle SetSpline(Ref<Curvanta::BezierSpline> spline, float movementSpeed, float turnSpeed,
                          Callback onCompletedSpline);
  RoutineHandle SetJump(Vec3 jumpStart, Vec3 jumpGoal, Callback onJumpComplete);
  /// `jumpPower` is the ground speed of the arc in m/s; its top is `minArcHeight` above the higher
  /// end.
  RoutineHandle SetJump(Vec3 jumpStart, Vec3 jumpGoal, float jumpPower, float minArcHeight,
                        Callback onJumpComplete);
  RoutineHandle SetJump(Vec3 jumpStart, Vec3 jumpGoal, float movementSpeed, float jumpPower,
                        float minArcHeight, float turnSpeed, Callback onJumpComplete);
  /// Over `duration` seconds. The callback runs even when there is no mech to move.
  RoutineHandle LerpToTarget(Ref<Transform> target, float duration, bool lerpPos, bool lerpRot,
                             Callback onComplete);
  /// Ends within `minAngle` degrees. `turnSpeed` is a blend rate per second.
  RoutineHandle TurnToward(Vec3 target, float turnSpeed, float minAngle,
                           Callback onComplete = nullptr, bool enableMovingPlaforms = false);

  /// Starts the node by its kind. A null node, or one of another kind, starts nothing.
  void SetPathNode(Ref<BaseAutowalkPathNode> node, Callback onNodeComplete);
  /// One step of a turn. Answers the degrees that were left before it.
  static float TickMechTurn(Transform& motionRoot, Vec3 directionToGoal, float turnSpeed);
  /// Without the completion callback.
  void Stop();
  /// Refused in a jump. Keeps the active node for `TryResume`.
  bool TryPause();
  /// Starts the active node again from its beginning after a second.
  bool TryResume();
  void DebugFollowPath();
  /// Moves the world positions that the running movement steers by, after the whole world was
  /// shifted by `offset`.
  void OffsetActiveMovement(Vec3 offset);

  bool IsPaused() const { return _isPaused; }
  bool IsJumping() const { return _isJumping; }
  bool IsResuming() const { return _isResuming; }
  Ref<BaseAutowalkPathNode> GetActiveNode() const { return _activeNode; }
  const RoutineHandle& GetActiveMovementRoutine() const { return _activeMovementRoutine; }

 private:
  VP_DESCRIBED(AutoMechMovementController);

  /// The world positions that a movement steers by. They are members so that a shift of the
  /// world can carry them along.
  struct Anchors {
    Vec3 walkStart;
    Vec3 walkGoal;
    Vec3 arcLast;
    Vec3 arcGoal;
    Vec3 landStart;
  };

  void WhenEnabled() override;
  void TakeMotionRoot();

  RoutineHandle TakeOverMech(Routine routine, Callback onTraversalComplete,
                             bool movingPlatformEnabled);
  Routine C_TakeOverMech(Routine routine, Callback onTraversalComplete);
  Routine MoveTowardWaypoint(Ref<Transform> motionRoot, Vec3 goalPosition, float movementSpeed,
                             float turnSpeed, float turnCutoff);
  Routine WalkAlongSpline(Ref<Transform> motionRoot, Ref<Curvanta::BezierSpline> spline,
                          float movementSpeed, float turnSpeed);
  Routine Jump(Ref<Transform> motionRoot, Vec3 jumpStart, Vec3 goalPos, float gravity,
               float minArcHeight, float movementSpeed, float jumpPower, float turnSpeed);
  Routine C_LerpToTarget(Ref<Transform> target, float duration, bool matchPosition,
                         bool matchRotation);
  Routine C_Turntoward(Vec3 goal, float turnSpeed, float minAngle);
  Routine C_Resume();

  float _movementSpeed = 1.5f;  // m/s, and the landing speed of a jump
  float _turnSpeed = 3.0f;      // blend rate per second
  float _jumpPower = 10.0f;     // ground speed of a jump, m/s
  float _jumpArcHeight = 3.0f;  // metres above the higher end of a jump
  bool _isPaused = false;
  bool _isJumping = false;
  bool _isResuming = false;
  Ref<Transform> _motionRoot;
  Ref<MechLocomotion> _locomotion;
  Ref<BaseAutowalkPathNode> _activeNode;
  Callback _activeCallback;
  RoutineHandle _activeMovementRoutine;
  Ref<BaseAutowalkPath> _debugPath;

  Anchors anchors;
};

}  // namespace vp
