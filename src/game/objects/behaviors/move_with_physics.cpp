/*
 * On each physics step, steers a body toward a goal position and a goal rotation, each in its own
 * mode. Force mode adds a pull and a damping, so other forces still have a say, while Velocity
 * mode overwrites the body's speed with a limited one.
 */
#include "game/objects/behaviors/move_with_physics.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/frame_time.h"

namespace vp {

VP_DESCRIBE(MoveWithPhysics, Component) {
  VP_FIELDS(desiredRotation, desiredPosition, _rb, _target, _positionMode, _maxForce, _counterForce,
            _reductionFactor, _maxPositionVelocity, _rotationMode, rotationStrength,
            counterRotationStrength, _massCounterForMaxRotPerFrame);
}

void MoveWithPhysics::EveryPhysicsStep() {
  if (_positionMode != ForceOrVel::None) DrivePosition();
  if (_rotationMode != ForceOrVel::None) DriveRotation();
}

void MoveWithPhysics::DrivePosition() {
  // Never zero, as it is divided by below.
  const float dt = ZoUtil::GetNonZeroDeltaTime();
  const Vec3 goal = desiredPosition == Vec3::Zero() ? _target->GetPosition() : desiredPosition;
  const Vec3 gap = goal - _rb->GetPosition();
  if (_positionMode == ForceOrVel::Velocity) {
    // The speed that would close the gap in one step. At a step of 0.02, a gap of 0.1 asks for 5,
    // which the default limit cuts to 1.
    return _rb->SetVelocity(ClampLength(gap / dt, _maxPositionVelocity));
  }

  constexpr float kDampingSoftness = 0.1f;
  const Vec3 velocity = _rb->GetVelocity();
  const Vec3 spring = (gap / dt - velocity) / dt * _reductionFactor;
  // Damping grows as the gap closes: the divisor is 1 at a gap of 0.9 and 0.1 at none, where the
  // softness keeps it from being zero.
  const Vec3 damping = -velocity * _counterForce / dt / (gap.Length() + kDampingSoftness);
  _rb->AddForce(ClampLength(spring, _maxForce) + ClampLength(damping, _maxForce));
}

void MoveWithPhysics::DriveRotation() {
  float degrees = 0.0f;
  Vec3 axis;
  (desiredRotation * _rb->GetRotation().Inverse()).ToAngleAxis(degrees, axis);
  // Takes the short way round: 270 degrees become -90.
  if (degrees > 180.0f) degrees -= 360.0f;
  const Vec3 spin = _rb->GetAngularVelocity();

  if (_rotationMode == ForceOrVel::Force) {
    // From 1 when facing the opposite way to 0 when aligned, so the pull fades out near the goal
    // as the damping takes over.
    const float farness = Angle(_target->GetRotation(), _rb->GetRotation()) / 180.0f;
    _rb->AddTorque(axis * (degrees * Time::Delta() * rotationStrength * farness));
    _rb->AddTorque(-spin * ((1.0f - farness) * counterRotationStrength));
  } else if (degrees != 0.0f) {
    // The angle goes in as degrees: its users' strengths are tuned to that.
    _rb->SetAngularVelocity(
        MoveTowards(spin, axis * degrees, _massCounterForMaxRotPerFrame - _rb->GetMass()));
  }
  _rb->SetMaxAngularSpeed(Math::kMaxFloat);
}

}  // namespace vp
