/*
 * Drives a rigid body toward a target transform in each physics step, with position and rotation
 * handled apart, each in its own mode: off, snapped, by velocity, or by force with damping. The
 * damping of the force modes grows near the goal, which limits overshoot.
 */
#include "game/npc/body/transform_target_rocket.h"

#include <limits>

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/frame_time.h"

namespace vp {
namespace {

constexpr float kPositionTolerance = 0.01f;
constexpr float kAngleTolerance = 0.5f;    // degrees
constexpr float kDampingSoftening = 0.1f;  // metres added to the distance that divides the damping

}  // namespace

VP_DESCRIBE(TransformTargetRocket, Component) {
  VP_FIELDS(_rb, _target, _positionMode, _maxForce, _counterForce, _reductionFactor,
            _maxPositionVelocity, _rotationMode, rotationStrength, counterRotationStrength,
            _massCounterForMaxRotPerFrame);
}

void TransformTargetRocket::Warp(Vec3 position, bool killAllMotion) {
  _rb->SetPosition(position);
  if (!killAllMotion) return;
  _rb->SetVelocity(Vec3::Zero());
  _rb->SetAngularVelocity(Vec3::Zero());
}

void TransformTargetRocket::EveryPhysicsStep() {
  if (_positionMode != ForceOrVel::None) DrivePosition();
  if (_rotationMode != ForceOrVel::None) DriveRotation();
}

void TransformTargetRocket::DrivePosition() {
  if (_positionMode == ForceOrVel::Snap) return _rb->SetPosition(_target->GetPosition());
  const Vec3 offset = _target->GetPosition() - _rb->GetPosition();
  const float distance = offset.Length();
  // Within a centimetre nothing is applied, and the velocity is left as it is.
  if (distance < kPositionTolerance) return;

  const float dt = ZoUtil::GetNonZeroDeltaTime();
  if (_positionMode == ForceOrVel::Velocity) {
    // The speed that would arrive in one step, capped: 0.1 metres at a step of 0.02 asks for 5
    // metres a second.
    return _rb->SetVelocity(ClampLength(offset / dt, _maxPositionVelocity));
  }
  const Vec3 velocity = _rb->GetVelocity();
  // The velocity still lacking, over the step, is the acceleration that would supply it at once;
  // the factor softens this before the cap.
  const Vec3 steering = ClampLength((offset / dt - velocity) / dt * _reductionFactor, _maxForce);
  // Not under the _maxForce cap, and stronger as the body nears: the divisor is 1 at 0.9 metres
  // and 0.2 at 0.1, so the same velocity is braked five times as hard.
  const Vec3 damping = -velocity * _counterForce / dt / (distance + kDampingSoftening);
  _rb->AddForce(steering + damping,
                _positionMode == ForceOrVel::Force ? ForceKind::Force : ForceKind::Acceleration);
}

void TransformTargetRocket::DriveRotation() {
  const Quat goal = _target->GetRotation();
  if (_rotationMode == ForceOrVel::Snap) return _rb->SetRotation(goal);
  float angle = 0.0f;
  Vec3 axis;
  (goal * _rb->GetRotation().Inverse()).ToAngleAxis(angle, axis);
  if (angle < kAngleTolerance) return;
  // Takes the short way round: 350 degrees becomes -10. A full 360 becomes 0, which the checks
  // below leave undriven.
  if (angle > 180.0f) angle -= 360.0f;

  const Vec3 spin = _rb->GetAngularVelocity();
  if (_rotationMode == ForceOrVel::Velocity) {
    if (angle == 0.0f) return;
    // The allowed change shrinks as the mass grows: a counter of 100 and a mass of 30 let the spin
    // change by 70 a step. The counter has to exceed the mass.
    _rb->SetAngularVelocity(
        MoveTowards(spin, axis * angle, _massCounterForMaxRotPerFrame - _rb->GetMass()));
  } else {
    const ForceKind kind =
        _rotationMode == ForceOrVel::Force ? ForceKind::Force : ForceKind::VelocityChange;
    // 0 at the goal and 1 at half a turn. At 90 degrees the damping has half its strength and the
    // drive gets 90 * 0.5 = 45; at 18 degrees they get nine tenths and 1.8.
    const float error = Angle(goal, _rb->GetRotation()) / 180.0f;
    _rb->AddTorque(-spin * ((1.0f - error) * counterRotationStrength), kind);
    if (angle == 0.0f) return;
    _rb->AddTorque(axis * (angle * error * Time::Delta() * rotationStrength), kind);
  }
  // Lifts the body's cap on spin, which could cut short the speed asked for above.
  _rb->SetMaxAngularSpeed(std::numeric_limits<float>::max());
}

}  // namespace vp
