/*
 * Steers a body toward a goal each frame and passes the result to its animation. EveryFrame picks
 * the override goal or the own one, moves the body through the motion controller and fills
 * _animationArgs, which AfterFrame then hands to the animation controller. A leap is a flag that a
 * walking frame takes, while a separate routine watches for the landing and runs the chained
 * callbacks.
 */
#include "game/characters/roro/roro_npc_locomotion.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/locomotion/mech_motion_controllers.h"

namespace vp {

VP_DESCRIBE(RoroNpcLocomotion, Component) {
  VP_FIELDS(_goal, _motionController, _animationController, _speedMod, _jumpLateralSpeedMod,
            _jumpPowerMod, _overrideGoal, _clearOverrideGoalOnReach, _distanceToGoal,
            _lookAtTarget);
  VP_OPERATIONS(SetLookAt, DoReset);
  VP_READOUT("IsAtGoal", self.IsAtGoal());
  VP_READOUT("IsJumping", self.IsJumping());
}

void RoroNpcLocomotion::WhenStarted() {
  _animationArgs = {};
  DoReset();
}

void RoroNpcLocomotion::SetGoals(Vec3 moveToGoal, float successDistance, float speedMod,
                                 Ref<Transform> lookAtTarget) {
  _goal->SetPosition(moveToGoal);
  _distanceToGoal = successDistance;
  _speedMod = speedMod;
  _lookAtTarget = lookAtTarget;
  // Drops the old arrival at once, so that IsAtGoal, asked before the next EveryFrame, does not
  // report it for the new goal.
  _isAtGoal = false;
}

void RoroNpcLocomotion::SetOverrideGoal(Ref<Transform> goal, bool clearOnReach) {
  _overrideGoal = goal;
  _clearOverrideGoalOnReach = clearOnReach;
}

void RoroNpcLocomotion::SetJumpFlag(float jumpPowerMod, float jumpLateralSpeedMod,
                                    LandedCallback onLanded) {
  if (onLanded) {
    _onLanded = [earlier = std::move(_onLanded), later = std::move(onLanded)] {
      if (earlier) earlier();
      later();
    };
  }
  _jumpPowerMod = jumpPowerMod;
  _jumpLateralSpeedMod = jumpLateralSpeedMod;
  // While the routine runs, a further request sets no new flag: its callback joins the chain and
  // its multipliers replace the earlier ones.
  if (_landingRoutine.IsActive()) return;
  _doJumpFlag = true;
  _landingRoutine = GlobalCoroutineContainer::AddThread(C_WaitForLanding(), this);
}

Routine RoroNpcLocomotion::C_WaitForLanding() {
  _isJumping = true;
  // Gives MoveTowardGoal a frame to take the flag; asked at once, the controller would not be
  // jumping yet and the wait would end.
  co_yield Wait::NextFrame();
  while (_motionController->IsJumping()) co_yield Wait::NextFrame();
  _isJumping = false;
  const LandedCallback landed = std::exchange(_onLanded, nullptr);
  _landingRoutine = {};
  if (landed) landed();
}

void RoroNpcLocomotion::DoReset() {
  _motionController->OnReset();
  _animationController->OnReset();
}

void RoroNpcLocomotion::EveryFrame() { _isAtGoal = MoveTowardGoal(); }

bool RoroNpcLocomotion::MoveTowardGoal() {
  const bool overriding = static_cast<bool>(_overrideGoal);
  const Vec3 goal = overriding ? _overrideGoal->GetPosition() : _goal->GetPosition();
  const Vec3 position = _motionController->GetTransform()->GetPosition();
  Vec3 horizontal = goal - position;
  // Height does not count: with a success distance of 1, an offset of (0.6, 5, 0.6) is about 0.85
  // m and counts as reached.
  horizontal.y = 0.0f;
  const Vec3 look = (_lookAtTarget ? _lookAtTarget->GetPosition() : goal) - position;
  if (horizontal.Length() < _distanceToGoal) {
    _animationArgs.Velocity = Vec3::Down();
    if (overriding && _clearOverrideGoalOnReach) {
      // Without the override the body would walk back to its old goal, so that goal is brought
      // here before the override is dropped.
      _goal->SetPosition(_overrideGoal->GetPosition());
      _overrideGoal = nullptr;
    }
    // Pressed onto the ground without moving sideways.
    _motionController->UpdateMotion(Vec3::Down(), look, false, _speedMod, 1.0f, 1.0f);
    return true;
  }
  // Reading the flag clears it, so one request gives one leap. The return above comes first, so a
  // frame at the goal leaves the flag set.
  const bool leap = std::exchange(_doJumpFlag, false);
  _motionController->UpdateMotion(horizontal.Normalized(), look, leap, _speedMod,
                                  leap ? _jumpPowerMod : 1.0f, leap ? _jumpLateralSpeedMod : 1.0f);
  _animationArgs.Velocity = _motionController->GetVelocity();
  _animationArgs.IsJumping = _isJumping;
  _animationArgs.LookDirection = Vec3(look.x, 0.0f, look.z);
  return false;
}

void RoroNpcLocomotion::AfterFrame() { _animationController->UpdateAnimation(_animationArgs); }

}  // namespace vp
