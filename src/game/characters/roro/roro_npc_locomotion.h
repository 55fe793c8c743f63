#pragma once

#include <functional>

#include "game/mech/body/mech_animation_controller.h"

namespace vp {

class MechCCMotionController;

/// Walks the mech seen from outside toward a goal on its own character-controller mover, and
/// makes it leap. A body with no new goal stays at its last one, pressed to the ground.
class RoroNpcLocomotion final : public Component {
 public:
  using LandedCallback = std::function<void()>;

  Ref<Transform> _goal;  ///< Moved to each new goal.
  Ref<MechCCMotionController> _motionController;
  Ref<MechAnimationController> _animationController;
  float _speedMod = 2.0f;
  MechAnimationController::MechAnimationArgs _animationArgs;
  float _jumpLateralSpeedMod = 1.0f;
  float _jumpPowerMod = 1.0f;
  Ref<Transform> _overrideGoal;  ///< Walked to in place of `_goal` while set.
  bool _clearOverrideGoalOnReach = false;
  float _distanceToGoal = 1.0f;  ///< metres: the success distance
  Ref<Transform> _lookAtTarget;  ///< What it faces while it walks; none faces the goal.

  /// A look target of none faces the goal.
  void SetGoals(Vec3 moveToGoal, float successDistance, float speedMod,
                Ref<Transform> lookAtTarget);
  void SetOverrideGoal(Ref<Transform> goal, bool clearOnReach);
  void SetLookAt(Ref<Transform> target) { _lookAtTarget = target; }
  /// The leap launches in the first frame in which the body is away from its goal; every callback
  /// asked for before the landing runs at it.
  void SetJumpFlag(float jumpPowerMod, float jumpLateralSpeedMod, LandedCallback onLanded);
  void DoReset();
  bool IsAtGoal() const { return _isAtGoal; }
  bool IsJumping() const { return _isJumping; }

 private:
  VP_DESCRIBED(RoroNpcLocomotion);

  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;
  bool MoveTowardGoal();
  Routine C_WaitForLanding();

  RoutineHandle _landingRoutine;
  LandedCallback _onLanded;
  bool _doJumpFlag = false;
  bool _isJumping = false;
  bool _isAtGoal = false;
};

}  // namespace vp
