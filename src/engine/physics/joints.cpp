/*
 * Holds the settings and rest poses of the joints and turns them into locks, limits, springs and
 * motors for the solver. While enabled, a joint has its `Link` registered with the world, and
 * `Constrain` describes on that link what is held, measured from rest. The base class takes the
 * rest pose; the derived types differ only in their settings and in what they put on the link.
 * Changes to what is held wake the bodies, because a sleeping island is not solved and would not
 * respond.
 */
#include "engine/physics/joints.h"

#include "engine/physics/internal/checks.h"
#include "engine/physics/internal/world.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

using physics::Accepts;
using physics::Freedom;
using physics::Link;

/// The rotation that takes x to `axis`, and y as near to `secondary` as it can.
Quat MakeSpace(Vec3 axis, Vec3 secondary) {
  const Vec3 right = axis == Vec3::Zero() ? Vec3::Right() : axis.Normalized();
  Vec3 forward = Cross(right, secondary).Normalized();
  // The cross product is zero when the two directions are parallel, as for a hinge about the up
  // axis with up as its secondary. Any perpendicular will do then.
  if (forward == Vec3::Zero()) forward = AnyPerpendicular(right);
  return Quat::FromAxes(right, Cross(forward, right), forward);
}

// A free motion adds nothing. A limit counts both ways, so 30 allows -30 to 30.
void Restrict(Link& link, const Freedom& freedom, JointMotion motion, float limit) {
  if (motion == JointMotion::Locked) link.Lock(freedom);
  if (motion == JointMotion::Limited) link.Limit(freedom, -limit, limit);
}

}  // namespace

VP_DESCRIBE(Joint, Component) {
  VP_FIELDS(connectedBody, anchor, connectedAnchor, autoConnectedAnchor, axis, breakForce,
            breakTorque, collideConnected);
  VP_ORDER(physics::kJointOrder);
}

Joint::Joint() : link(std::make_unique<Link>(*this)) {}
Joint::~Joint() = default;

void Joint::WhenEnabled() {
  FindOrAddComponent<RigidBody>();
  // A pause switches whole scenes off and on, which must not make a swung pose the rest.
  const std::pair pose(GetTransform()->GetPosition(), GetTransform()->GetRotation());
  // An empty optional differs from any pose, so the first enabling takes the rest pose too.
  if (link->poseWhenDisabled != pose) TakeRestPose();
  WakeBodies();
  physics::World::Get().Add(*link);
}

void Joint::WhenDisabled() {
  physics::World::Get().Remove(*link);
  link->poseWhenDisabled.emplace(GetTransform()->GetPosition(), GetTransform()->GetRotation());
  // Without this, a sleeping body would go on hanging where the joint had held it.
  WakeBodies();
}

Quat Joint::GetConnectedRotation() const {
  return connectedBody ? connectedBody->GetRotation() : Quat::Identity();
}

void Joint::TakeRestPose() {
  const Transform& own = *GetTransform();
  link->worldRotationAtRest = own.GetRotation();
  // The own rotation as the connected body sees it. About one axis, with the connected body at 30
  // degrees and the own at 90, it is 60.
  restRotation = GetConnectedRotation().Inverse() * own.GetRotation();
  if (autoConnectedAnchor) {
    const Vec3 point = own.TransformPoint(anchor);
    connectedAnchor =
        connectedBody ? connectedBody->GetTransform()->InverseTransformPoint(point) : point;
  }
  WakeBodies();
}

Quat Joint::GetTurn() const {
  // The connected rotation times the rest is where the body would stand unturned. With a rest of
  // 60 degrees and the connected body now at 50, that is 110, so a body at 120 has turned by 10.
  return (GetConnectedRotation() * restRotation).Inverse() * GetTransform()->GetRotation();
}

void Joint::WakeBodies() {
  if (const Ref<RigidBody> own = FindComponent<RigidBody>()) own->WakeUp();
  if (connectedBody) connectedBody->WakeUp();
}

void Joint::SetConnectedBody(Ref<RigidBody> body) {
  // Wakes the body that is let go, while it is still known. `TakeRestPose` wakes the new one.
  WakeBodies();
  connectedBody = body;
  TakeRestPose();
}

void Joint::SetAnchor(Vec3 point) {
  if (!Accepts(*this, "an anchor", point.IsFinite())) return;
  anchor = point;
  TakeRestPose();
}

void Joint::SetConnectedAnchor(Vec3 point) {
  if (!Accepts(*this, "an anchor", point.IsFinite())) return;
  connectedAnchor = point;
  // Otherwise the next `TakeRestPose` would overwrite the point.
  autoConnectedAnchor = false;
  WakeBodies();
}

void Joint::SetAutoConnectedAnchor(bool automatic) {
  autoConnectedAnchor = automatic;
  if (automatic) TakeRestPose();
}

void Joint::SetAxis(Vec3 direction) {
  if (!Accepts(*this, "an axis", direction.IsFinite())) return;
  axis = direction;
  WakeBodies();
}

void Joint::SetBreakForce(float newtons) {
  // Refuses only NaN, since infinity is the default and stands for a joint that does not break.
  if (!Accepts(*this, "a break force", !std::isnan(newtons))) return;
  breakForce = newtons;
  WakeBodies();
}

VP_DESCRIBE(FixedJoint, Joint) {}

void FixedJoint::Constrain(Link& rows) const {
  for (const Freedom& slide : rows.GetSlides({})) rows.Lock(slide);
  for (const Freedom& turn : rows.GetTurnsFrom({})) rows.Lock(turn);
}

VP_DESCRIBE(SpringJoint, Joint) { VP_FIELDS(spring, damper, minDistance, maxDistance); }

void SpringJoint::Constrain(Link& rows) const {
  if (maxDistance <= 0.0f && minDistance <= 0.0f) {
    // With no range, the anchors are pulled together along three separate axes, which needs no
    // direction between them and so also works where they meet.
    for (const Freedom& slide : rows.GetSlides({})) rows.Spring(slide, slide.value, spring, damper);
  } else if (const std::optional<Freedom> stretch = rows.GetStretch()) {
    // For a range of 1 to 3, a distance of 5 is pulled back by 2, one of 0.5 is pushed out by 0.5,
    // and one of 2 gets neither spring nor damper. The inner maximum keeps the range in order if
    // `maxDistance` is the smaller.
    const float rest = Math::Clamp(stretch->value, minDistance, std::max(minDistance, maxDistance));
    if (stretch->value != rest) rows.Spring(*stretch, stretch->value - rest, spring, damper);
  }
}

VP_DESCRIBE(HingeJoint::Spring) { VP_FIELDS(spring, damper, targetAngle); }
VP_DESCRIBE(HingeJoint::Limits) { VP_FIELDS(min, max); }
VP_DESCRIBE(HingeJoint::Motor) { VP_FIELDS(targetSpeed, force, freeSpin); }

VP_DESCRIBE(HingeJoint, Joint) {
  VP_FIELDS(useSpring, spring, useLimits, limits, useMotor, motor);
  VP_OPERATIONS(SetUseSpring, SetUseLimits, SetUseMotor);
  VP_READOUT("angle", self.GetAngle());
}

float HingeJoint::GetAngle() const {
  const Vec3 hinge = MakeSpace(GetAxis(), Vec3::Up()) * Vec3::Right();
  // The part of the turn that lies along the hinge. `GetTurn` is about the body's own axes, as is
  // the joint's axis, so the two can be multiplied directly.
  return Dot(physics::ToRotationVector(GetTurn()), hinge) * Math::kRadToDeg;
}

void HingeJoint::Constrain(Link& rows) const {
  const Quat space = MakeSpace(GetAxis(), Vec3::Up());
  const auto [twist, swingY, swingZ] = rows.GetTurns(space);
  if (useMotor) rows.Motor(twist, motor.targetSpeed * Math::kDegToRad, motor.force, motor.freeSpin);
  if (useSpring) {
    // The difference is taken the short way round: from a target of 170 degrees to a twist of -170
    // it is 20, not -340.
    const float error = Math::DeltaAngle(spring.targetAngle, twist.value * Math::kRadToDeg);
    rows.Spring(twist, error * Math::kDegToRad, spring.spring, spring.damper);
  }
  if (useLimits) rows.Limit(twist, limits.min * Math::kDegToRad, limits.max * Math::kDegToRad);
  rows.Lock(swingY);
  rows.Lock(swingZ);
  for (const Freedom& slide : rows.GetSlides(space)) rows.Lock(slide);
}

VP_DESCRIBE(ConfigurableJoint, Joint) {
  VP_FIELDS(secondaryAxis, configuredInWorldSpace, xMotion, yMotion, zMotion, angularXMotion,
            angularYMotion, angularZMotion, linearLimit, angularLimits, driveSpring, driveDamper,
            driveMaxTorque, targetRotation, targetPosition, linearDriveSpring, linearDriveDamper,
            linearDriveMaxForce);
}

void ConfigurableJoint::SetTargetRotation(Quat rotation) {
  if (!Accepts(*this, "a rotation", rotation.IsFinite())) return;
  targetRotation = rotation.Normalized();
  WakeBodies();
}

void ConfigurableJoint::SetTargetPosition(Vec3 position) {
  if (!Accepts(*this, "a position", position.IsFinite())) return;
  // A script may set the same target every frame, and that must not keep the bodies awake.
  if (position == targetPosition) return;
  targetPosition = position;
  WakeBodies();
}

void ConfigurableJoint::Constrain(Link& rows) const {
  Quat space = MakeSpace(GetAxis(), secondaryAxis);
  // Brings axes given in the world into the body's own space, as it stood when the rest pose was
  // taken.
  if (configuredInWorldSpace) space = rows.worldRotationAtRest.Inverse() * space;
  for (const Freedom& turn :
       rows.GetTurnsFrom(space * targetRotation.Inverse() * space.Inverse())) {
    rows.Spring(turn, turn.value, driveSpring, driveDamper, driveMaxTorque);
  }
  const auto slides = rows.GetSlides(space);
  const auto turns = rows.GetTurns(space);
  const JointMotion slideMotions[] = {xMotion, yMotion, zMotion};
  const JointMotion turnMotions[] = {angularXMotion, angularYMotion, angularZMotion};
  for (int i = 0; i < 3; ++i) {
    Restrict(rows, turns[i], turnMotions[i], angularLimits[i] * Math::kDegToRad);
    Restrict(rows, slides[i], slideMotions[i], linearLimit);
    // A locked axis gets no drive, which would only pull against the lock. With neither spring nor
    // damper there is nothing to add.
    if (slideMotions[i] != JointMotion::Locked && linearDriveSpring + linearDriveDamper > 0.0f) {
      rows.Spring(slides[i], slides[i].value - targetPosition[i], linearDriveSpring,
                  linearDriveDamper, linearDriveMaxForce);
    }
  }
}

}  // namespace vp
