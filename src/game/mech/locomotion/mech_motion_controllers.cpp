/*
 * Walks and leaps a character controller, with one of two movers in charge at a time. UpdateMotion
 * moves the body until a jump starts C_Leap; from then on the coroutine makes the moves, and
 * UpdateMotion just passes it the held jump and the steering. _internalJumpRoutine marks that
 * handover and stays set through the pause after landing, so input moves the body again when the
 * routine ends or OnReset stops it.
 */
#include "game/mech/locomotion/mech_motion_controllers.h"

#include "engine/physics/character_controller.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

/// The share of its speed that the body keeps in each frame of the wind-up.
constexpr float kWindUpSlide = 0.9f;
/// The share of the shortest rise after which touching ground ends it.
constexpr float kLiftOffShare = 0.3f;

}  // namespace

VP_DESCRIBE(BaseMechMotionController, Component) { VP_OPERATIONS(OnReset); }

VP_DESCRIBE(MechPhysicsMotionController, Component) {}

VP_DESCRIBE(MechCCMotionController, BaseMechMotionController) {
  VP_FIELDS(_controller, _baseMovementSpeed, _baseTurnSpeed, _jumpLaunchDelay, _jumpLandDelay,
            _jumpMinLength, _jumpMaxLength, _jumpPower, _lateralJumpSpeed, _airControlEnabled,
            _airControlMovmenetModifier, _maximumAirControlDirectionChangeMagnitude, _gravity);
}

Vec3 MechCCMotionController::GetVelocity() const { return _controller->GetVelocity(); }

void MechCCMotionController::OnReset() {
  // A stopped routine cannot clear its own flags, and _internalJumpRoutine left set would block
  // walking and further leaps.
  _jumpCorotuine.StopIfActive();
  _isJumping = false;
  _airControlValue = Vec3::Zero();
  _internalJumpRoutine = false;
  _jumpDirection = Vec3::Zero();
}

void MechCCMotionController::UpdateMotion(Vec3 input, Vec3 /*lookDirection*/, bool isJumping,
                                          float speedMod, float jumpPowerMod,
                                          float lateralJumpSpeedMod) {
  // Stored in each call, because C_Leap reads it to see whether the jump is still held.
  _jumpInputValue = isJumping;
  if (isJumping && !_internalJumpRoutine)
    SingleDirectionFixedLeap(jumpPowerMod, lateralJumpSpeedMod);
  if (!_internalJumpRoutine) {
    // The constant downward speed presses the body to the ground, so that it follows slopes and
    // stays grounded.
    const Vec3 velocity = input * _baseMovementSpeed * speedMod + Vec3::Down() * _gravity;
    _controller->Move(velocity * Time::Delta());
  } else if (_airControlEnabled) {
    _airControlValue = input * _baseMovementSpeed * _airControlMovmenetModifier;
  }
}

void MechCCMotionController::TurnMech(float turnDirection) {
  const float degrees = _baseTurnSpeed * turnDirection * Time::Delta();
  _controller->GetTransform()->Rotate(Quat::AngleAxis(degrees, Vec3::Up()));
}

void MechCCMotionController::SingleDirectionFixedLeap(float jumpPowerMod,
                                                      float lateralJumpSpeedMod) {
  _jumpDirection = _controller->GetVelocity();
  _isJumping = true;
  _internalJumpRoutine = true;
  _jumpCorotuine =
      GlobalCoroutineContainer::AddThread(C_Leap(jumpPowerMod, lateralJumpSpeedMod), *this);
}

Vec3 MechCCMotionController::Steer(Vec3 lateral) const {
  // The stored value acts as an acceleration: 4 m/s of walking speed with a modifier of 0.5 adds 2
  // m/s in a second.
  return _airControlEnabled ? lateral + _airControlValue * Time::Delta() : lateral;
}

Routine MechCCMotionController::C_Leap(float jumpPowerMod, float lateralJumpSpeedMod) {
  Vec3 slide = _jumpDirection;
  for (float timer = 0.0f; timer < _jumpLaunchDelay;) {
    timer += Time::Delta();
    // Ten frames leave about 35 percent of the speed. The leap itself starts from _jumpDirection,
    // so this braking does not weaken it.
    slide *= kWindUpSlide;
    _controller->Move(slide * Time::Delta());
    co_yield Wait::NextFrame();
  }

  // Steering turns and slows a leap, but does not speed it up.
  Vec3 lateral = _jumpDirection * _lateralJumpSpeed * lateralJumpSpeedMod;
  float cap = lateral.Length();
  float verticalSpeed = _jumpPower * jumpPowerMod;
  // With limits of 0.3 and 0.8 s, a tap rises for 0.3 s, a release at 0.5 s ends the rise there,
  // and a held jump ends at 0.8 s.
  for (float timer = 0.0f; timer < _jumpMinLength || (_jumpInputValue && timer < _jumpMaxLength);) {
    timer += Time::Delta();
    lateral = Steer(lateral);
    if (lateral.Length() < cap) {
      // Slowing from 10 to 6 m/s lowers the cap to 6. Slowing to 1 with a floor of 2 leaves 2, so
      // the leap can still be turned around.
      cap = Math::Max(lateral.Length(), _maximumAirControlDirectionChangeMagnitude);
    }
    lateral = ClampLength(lateral, cap);
    _controller->Move(lateral.WithY(verticalSpeed) * Time::Delta());
    // The body may still be grounded in the first frames, which would end the leap at once without
    // the time limit.
    if (timer > kLiftOffShare * _jumpMinLength && _controller->IsGrounded()) break;
    co_yield Wait::NextFrame();
  }

  while (!_controller->IsGrounded()) {
    lateral = ClampLength(Steer(lateral), cap);
    // Starts from the speed of the rise, so the body arcs over the top: from 4.9 m/s at a gravity
    // of 9.8 it still climbs for half a second.
    verticalSpeed -= _gravity * Time::Delta();
    _controller->Move(lateral.WithY(verticalSpeed) * Time::Delta());
    co_yield Wait::NextFrame();
  }

  _isJumping = false;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(_jumpLandDelay, *this);
  _jumpCorotuine = nullptr;
  _internalJumpRoutine = false;
}

}  // namespace vp
