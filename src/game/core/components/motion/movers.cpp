/*
 * Moves or turns objects by rules that need little more than the elapsed time. Drift, shuttle and
 * spin add a step to the present pose, whereas the bounce and the circle compute local coordinates
 * afresh from the clock, and the slider from the value it is given. Most run once a frame; the
 * body rotation runs in the physics step, and the slider only on request.
 */
#include "game/core/components/motion/movers.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(Translate, Component) { VP_FIELDS(move); }

void Translate::EveryFrame() {
  GetTransform()->Translate(GetTransform()->TransformDirection(move * Time::Delta()));
}

VP_DESCRIBE(LocalMover, Component) { VP_FIELDS(moveVector, tToMove, resetOnEnable); }

void LocalMover::WhenWoken() {
  if (!tToMove) tToMove = GetTransform();
  startPos = GetTransform()->GetPosition();
}

void LocalMover::WhenEnabled() {
  if (resetOnEnable) GetTransform()->SetPosition(startPos);
}

void LocalMover::AfterFrame() {
  tToMove->SetLocalPosition(tToMove->GetLocalPosition() + moveVector * Time::Delta());
}

VP_DESCRIBE(MovingPlatformConstant, Component) {
  VP_FIELDS(_targetTransform, _speed, _movingTowardTarget, _shouldMove);
}

void MovingPlatformConstant::WhenStarted() { _originalPosition = GetTransform()->GetPosition(); }

void MovingPlatformConstant::EveryFrame() {
  if (!_shouldMove) return;
  MoveTowardPosition(_movingTowardTarget ? _targetTransform->GetPosition() : _originalPosition);
}

void MovingPlatformConstant::MoveTowardPosition(Vec3 position) {
  constexpr float kArrived = 0.01f;  // metres
  const Vec3 from = GetTransform()->GetPosition();
  GetTransform()->SetPosition(MoveTowards(from, position, _speed * Time::Delta()));
  // The distance is that from before the step. A platform 0.05 metres away may land on its goal
  // now, yet it turns round only when the next call measures zero.
  if (Distance(from, position) < kArrived) _movingTowardTarget = !_movingTowardTarget;
}

VP_DESCRIBE(SimpleRotation, Component) { VP_FIELDS(angularVelocity); }

void SimpleRotation::EveryFrame() {
  const Quat turn = Quat::AngleAxis(angularVelocity * Time::Delta(), Vec3::Up());
  // The turn stands on the left, so it is applied about the parent's up axis and not the object's
  // own tilted one.
  GetTransform()->SetLocalRotation(turn * GetTransform()->GetLocalRotation());
}

VP_DESCRIBE(PhysicsRotate, Component) {
  VP_FIELDS(relativeTo, axis, angle, myRB, useVelocity, rotationForceStrength);
}

// Lifts the body's limit on spin, which could otherwise hold it below the speed asked for.
void PhysicsRotate::WhenStarted() { myRB->SetMaxAngularSpeed(Math::kMaxFloat); }

void PhysicsRotate::EveryPhysicsStep() {
  constexpr float kTunedStepRate = 90.0f;  // the steps per second that the strength was set for
  if (useVelocity) {
    // The angle is summed here and not read from the body, so whatever else turned the body is
    // overwritten.
    rotatingangle += angle * Time::Delta();
    myRB->MoveRotation(Quat::AngleAxis(rotatingangle, axis));
  } else {
    // At 90 steps a second the time and the rate cancel to 1, leaving angle times strength. At 45
    // steps the factor is 2, so half as many steps give the same push per second.
    myRB->AddTorque(axis * (angle * Time::Delta() * kTunedStepRate * rotationForceStrength));
  }
}

VP_DESCRIBE(BaseBounceMovement, Component) {
  VP_FIELDS(bounceObject, frequencyBounce, amp, floatyMovement, canMoveFloor, frequencyFloor,
            ampFloor);
  VP_OPERATIONS(WasGrabbed);
}

void BaseBounceMovement::AfterFrame() {
  BounceLoop(*bounceObject, amp, frequencyBounce, isGrabbed, /*isSine=*/true);
  // Must follow the bounce: it keeps the height just written and replaces only x and z.
  if (canMoveFloor) MoveFloor(*bounceObject, ampFloor, frequencyFloor, isGrabbed);
}

void BaseBounceMovement::BounceLoop(Transform& trans, float amplitude, float frequency, bool isHeld,
                                    bool isSine) const {
  if (isHeld) return;
  // The phase comes from the running clock, so it goes on while the toy is held, and on release
  // the toy takes up the height of that moment.
  const float phase = Time::Now() * frequency;
  const float height = (isSine ? Math::Sin(phase) : Math::Cos(phase)) * amplitude;
  // For an amplitude of 1 and a sine of -0.5, floating gives -0.5 and hopping gives 0.5, so a
  // hopper never sinks below zero and lands twice in each period.
  trans.SetLocalPosition(
      trans.GetLocalPosition().WithY(floatyMovement ? height : Math::Abs(height)));
}

void BaseBounceMovement::MoveFloor(Transform& trans, float radius, float frequency, bool isHeld) {
  if (isHeld) return;
  const float phase = Time::Now() * frequency;
  trans.SetLocalPosition(
      {Math::Sin(phase) * radius, trans.GetLocalPosition().y, Math::Cos(phase) * radius});
}

VP_DESCRIBE(ConstrainedObjectSlider, Component) {
  VP_FIELDS(_end0, _end1, _startingValue);
  VP_OPERATIONS(SetSliderPosition);
}

void ConstrainedObjectSlider::SetSliderPosition(float t) {
  GetTransform()->SetLocalPosition(Lerp(_end0, _end1, t));
}

}  // namespace vp
