#pragma once

// The strategies that need no navigation mesh, in the order in which they are tried.

#include "game/npc/locomotion/base_locomotion_strategy.h"

namespace vp {

class CharacterController;
namespace Curvanta {
class BezierSpline;
}

/// Gives the character on its object a spline to travel along.
class PathUserLocomotionHelper final : public Component {
 public:
  Ref<Curvanta::BezierSpline> GetBezierSpline() const { return _bezierSpline; }

 private:
  VP_DESCRIBED(PathUserLocomotionHelper);

  Ref<Curvanta::BezierSpline> _bezierSpline;
};

/// Slides along the helper's spline to goals that lie on it. It never gives up.
class PathUserLocomotionStrategy final : public BaseLocomotionStrategy {
 public:
  Ref<Curvanta::BezierSpline> GetBezierSpline() const { return _helper->GetBezierSpline(); }

  bool OnInitialized() override;
  void StartLocomotion(const VPSpatialTarget& goal, bool followIndefinitely) override;
  bool IsValid(Vec3 goal, Vec3& intermediateGoal) override;
  void GetStatus(bool& isStrategyFinished, bool& didReachTarget) override;
  void UpdateLocomotion(Quat& meshVerticalLocalRot) override;

 private:
  Ref<PathUserLocomotionHelper> _helper;
  float _minDistanceFromSpline = 0.1f;
  float _minRotationAngle = 5.0f;  // degrees off the tangent beyond which it only turns
  float _currentT = 0.0f;
  float _goalT = 0.0f;
};

/// Turns to the goal and walks straight at it with the root's character controller.
class CharacterControllerLocomotionStrategy final : public BaseLocomotionStrategy {
 public:
  Vec3 GetVelocity() const override;
  LocomotionStrategy GetStrategy() const override {
    return LocomotionStrategy::CharacterController;
  }
  bool OnInitialized() override;
  void StartLocomotion(const VPSpatialTarget& goal, bool followIndefinitely) override;
  void GetStatus(bool& isStrategyFinished, bool& didReachTarget) override;
  void CleanUp() override;
  void UpdateLocomotion(Quat& meshVerticalLocalRot) override;

  /// Answers the degrees that were left to turn before this step.
  float TurnToward(Transform& motionRoot, Vec3 directionToGoal, float turnSpeed) const;

  bool CanGetStuck = true;
  /// The goal's height does not count for arriving.
  bool Use2DDistanceCheck = true;

 private:
  Ref<CharacterController> _controller;
  float _turnModifier = 0.01f;
  bool _shouldTurn = true;
  bool _isTurning = false;
  float _minTurnAngle = 10.0f;  // degrees off the goal beyond which it only turns
  VPSpatialTarget _goal;
};

/// Flies straight when nothing is in the way. Its velocity is in metres a frame.
class DirectFlightLocomotionStrategy final : public BaseLocomotionStrategy {
 public:
  LocomotionStrategy GetStrategy() const override { return LocomotionStrategy::DirectFlight; }
  void StartLocomotion(const VPSpatialTarget& goal, bool followIndefinitely) override;
  bool IsValid(Vec3 goal, Vec3& intermediateGoal) override;
  void GetStatus(bool& isStrategyFinished, bool& didReachTarget) override;
  void UpdateLocomotion(Quat& meshVerticalLocalRot) override;

  bool HasDirectFlightToPoint(Vec3 from, Vec3 point) const;

  bool IgnoreRaycastCheck = false;

 private:
  VPSpatialTarget intermediateTarget;
};

/// Lets the character on its object fly through walls.
class IgnoreRaycastDirectFlightStrategyOption final : public Component {
 private:
  VP_DESCRIBED(IgnoreRaycastDirectFlightStrategyOption);

  void WhenStarted() override;
};

/// The last resort: vanishes and reappears at the goal.
class TeleportLocomotionStrategy : public BaseLocomotionStrategy {
 public:
  LocomotionStrategy GetStrategy() const override { return LocomotionStrategy::Teleport; }
  void StartLocomotion(const VPSpatialTarget& goal, bool followIndefinitely) override;
  void GetStatus(bool& isStrategyFinished, bool& didReachTarget) override;
  void CleanUp() override;

 private:
  /// Leaves the character whole: shown, full size and solid.
  void AbortTeleport();

  RoutineHandle teleportRoutine;
  Vec3 fullScale = Vec3::One();
};

}  // namespace vp
