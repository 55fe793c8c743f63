/*
 * Small physics helpers that share no state with each other. The rolling weight is simulated by
 * hand in each frame, without a rigid body; the rest act once at the start or when they are
 * called.
 */
#include "game/core/components/toys/physics_toys.h"

#include "engine/animation/animator.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ConstrainedCircleSimulation, Component) {
  VP_FIELDS(_target, _targetRadius, _constraintRadius, _gravityScale);
}

void ConstrainedCircleSimulation::WhenWoken() { _prevPos = _currPos = _target->GetPosition(); }

void ConstrainedCircleSimulation::EveryFrame() {
  // No speed is stored: the last step stands for it, so it has to be taken before _prevPos is
  // overwritten. Equal positions at waking mean rest. When the constraint pulls the weight in at
  // the rim, the next step loses its outward part.
  const Vec3 lastStep = _currPos - _prevPos;
  const Vec3 fall = Physics::GetGravity() * (_gravityScale * Time::Delta() * Time::Delta());
  _prevPos = _currPos;
  _currPos = ConstrainPosition(_currPos + lastStep + fall);
  _target->SetPose(_currPos, GetTransform()->GetRotation());
}

Vec3 ConstrainedCircleSimulation::ConstrainPosition(Vec3 position) const {
  const Vec3 centre = GetTransform()->GetPosition();
  const Vec3 offset = ProjectOnPlane(position - centre, GetTransform()->GetUp());
  // With the default radii, the weight's centre stays within 0.9 of the disc's centre.
  return centre + ClampLength(offset, _constraintRadius - _targetRadius);
}

VP_DESCRIBE(ForceAdder, Component) {
  VP_FIELDS(direction, forceAmount, forceMode, rb);
  VP_OPERATIONS(AddForce);
}

void ForceAdder::AddForce() {
  const Vec3 axis = direction == Direction::Forward ? Vec3::Forward()
                    : direction == Direction::Right ? Vec3::Right()
                    : direction == Direction::Up    ? Vec3::Up()
                                                    : Vec3::Zero();
  rb->AddLocalForce(axis * forceAmount, forceMode);
}

VP_DESCRIBE(CenterOfMassGizmo, Component) { VP_FIELDS(centerOfMass); }

void CenterOfMassGizmo::WhenStarted() {
  FindComponent<RigidBody>()->SetLocalCenterOfMass(centerOfMass);
}

VP_DESCRIBE(CSGShape, Component) { VP_FIELDS(Shape, SphereRadius, BoxExtents); }

bool CSGShape::IsPointInside(Vec3 worldPos) const {
  // The test is made in the object's own space. Its comparisons are strict, so a point on the
  // surface is outside and a sphere of radius 0 contains nothing.
  const Vec3 local = GetTransform()->InverseTransformPoint(worldPos);
  switch (Shape) {
    case Types::Sphere:
      return local.Length() < SphereRadius;
    case Types::Box:
      return Math::Abs(local.x) < BoxExtents.x && Math::Abs(local.y) < BoxExtents.y &&
             Math::Abs(local.z) < BoxExtents.z;
    case Types::Plane:
      return local.z > 0.0f;
  }
  return false;
}

VP_DESCRIBE(HotAirBalloon, Component) {
  VP_FIELDS(_anim, currentState);
  VP_OPERATIONS(FirstPosition, SecondPosition);
}

void HotAirBalloon::Advance(BalloonState from, BalloonState to) {
  // Calls that come out of turn or twice are ignored: SecondPosition changes nothing while the
  // state is Idle.
  if (currentState != from) return;
  currentState = to;
  _anim->SetInt("state", static_cast<int>(to));
}

}  // namespace vp
