/*
 * Turns a joint into rows for Bullet's solver, afresh in each step. `Connect` finds the bodies,
 * then `Build` stores the step length, arms, offset and rest pose before it lets the joint list
 * its rows. For that the joint takes freedoms from the getters and hands them to `Lock`, `Limit`,
 * `Spring` or `Motor`, which all end in `Add`. Bullet then reads the rows through `Constraint`,
 * and `FindBreakingForce` looks at the load after the solve.
 */
#include "engine/physics/internal/link.h"

#include <algorithm>
#include <utility>

#include "engine/scene/transform.h"

namespace vp::physics {
namespace {

/// The share of a joint's error that one step mends.
constexpr float kCorrection = 0.4f;
constexpr int kIterations = 30;
// Finite, so that no infinite limit reaches the solver.
constexpr float kUnbounded = Math::kMaxFloat;

constexpr Vec3 kAxes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};

Freedom About(Vec3 axis, float angle) { return {{}, axis, -axis, angle}; }

Body* FindInWorld(Ref<RigidBody> component) {
  return component && Body::Of(*component).isInWorld ? &Body::Of(*component) : nullptr;
}

}  // namespace

bool Link::Connect() {
  // Also makes `FindBreakingForce` answer nothing if `Build` does not follow, as the load would be
  // an old one.
  rows.clear();
  // Only compared with null, never followed, since that body may be gone by now.
  Body* const before = b;
  a = FindInWorld(joint.FindComponent<RigidBody>());
  b = FindInWorld(joint.connectedBody);
  if (a && before && !b) a->Wake();  // what held it is gone
  // A missing second body stands for the world only if none was ever set.
  return a && a != b && (b || !joint.connectedBody.WasSet());
}

bool Link::HasMoved() {
  uint32_t versions = 0;
  bool isDriven = false;
  for (const Body* body : {a, b}) {
    if (!body || body->IsDynamic()) continue;
    versions += body->transformVersion;
    isDriven = isDriven || body->IsDriven();
  }
  // The exchange comes first so that the new sum is stored on each call, even when a driven body
  // already settles the answer.
  return std::exchange(kinematicVersions, versions) != versions || isDriven;
}

btTypedConstraint& Link::Build(btRigidBody& ground, float stepLength) {
  // The step length, offset, arms and rest pose must all be set before `Constrain`, whose rows are
  // worked out from them.
  step = stepLength;
  btRigidBody& other = b ? b->rigid : ground;
  const Vec3 anchor = joint.GetTransform()->TransformPoint(joint.anchor);
  offset = anchor - (b ? b->owner.GetTransform()->TransformPoint(joint.connectedAnchor)
                       : joint.connectedAnchor);
  armA = anchor - ToVec3(a->rigid.getCenterOfMassPosition());
  // Both arms end at the joint's own anchor, so opposite impulses act at one point and add no net
  // spin while the anchors are apart.
  armB = anchor - ToVec3(other.getCenterOfMassPosition());
  restPose = joint.GetConnectedRotation() * joint.restRotation;
  joint.Constrain(*this);

  constraint.emplace(a->rigid, other, rows);
  constraint->setJointFeedback(&load);
  constraint->setOverrideNumSolverIterations(kIterations);
  return *constraint;
}

std::optional<float> Link::FindBreakingForce() const {
  if (rows.empty()) return {};
  const Vec3 force = ToVec3(load.m_appliedForceBodyA);
  // Takes away the torque that the force makes through its arm: 10 N across an arm of 2 m shows as
  // 20 Nm, though the joint itself twists nothing.
  const Vec3 torque = ToVec3(load.m_appliedTorqueBodyA) - Cross(armA, force);
  if (force.Length() > joint.breakForce || torque.Length() > joint.breakTorque) {
    return force.Length();
  }
  return {};
}

// The cross products tell how fast each body's turning carries the anchor along the direction.
Freedom Link::Along(Vec3 direction) const {
  return {direction, Cross(armA, direction), -Cross(armB, direction), Dot(offset, direction)};
}

std::array<Freedom, 3> Link::GetSlides(Quat space) const {
  const Quat frame = restPose * space;
  return {Along(frame * kAxes[0]), Along(frame * kAxes[1]), Along(frame * kAxes[2])};
}

std::array<Freedom, 3> Link::GetTurns(Quat space) const {
  const Quat frame = restPose * space;
  // The body's turn from rest, seen in the joint's frame; identity at rest.
  const Quat turn = frame.Inverse() * a->rotation * space;
  // Keeping only x and w leaves the part of the turn about x; what remains is the swing.
  const Quat twist = Quat(turn.x, 0.0f, 0.0f, turn.w).Normalized();
  const Vec3 swing = ToRotationVector(turn * twist.Inverse());
  return {About(a->rotation * space * kAxes[0], ToRotationVector(twist).x),
          About(frame * kAxes[1], swing.y), About(frame * kAxes[2], swing.z)};
}

std::optional<Freedom> Link::GetStretch() const {
  // A zero offset has no direction to normalise.
  if (offset == Vec3::Zero()) return {};
  return Along(offset.Normalized());
}

std::array<Freedom, 3> Link::GetTurnsFrom(Quat turn) const {
  const Vec3 error = ToRotationVector(a->rotation * (restPose * turn).Inverse());
  return {About(kAxes[0], error.x), About(kAxes[1], error.y), About(kAxes[2], error.z)};
}

void Link::Add(const Row& row) {
  // One sum catches a bad value in either term, and a NaN limit fails the comparison.
  const bool isSound = std::isfinite(row.speed + row.softness) && row.minImpulse <= row.maxImpulse;
  if (isSound && row.freedom.angularA.IsFinite()) {
    rows.push_back(row);
  } else if (joint.IsEnabled()) {
    Log::Error("{}: one of its settings is not finite, so it was disabled", joint.GetLabel());
    joint.SetEnabled(false);
  }
}

void Link::Lock(const Freedom& freedom) {
  // An error of 0.01 in a step of 0.02 asks for a speed of -0.2, which mends 0.004 of it.
  Add({freedom, -kCorrection * freedom.value / step, -kUnbounded, kUnbounded});
}

// Two one-sided rows. With 0.1 of room and a step of 0.02, the value may close in at 5 and just
// reach the limit; 0.1 past it, it is sent back at 2.
void Link::Limit(const Freedom& freedom, float min, float max) {
  const auto closingSpeed = [&](float room) {
    return (room > 0 ? room : kCorrection * room) / step;
  };
  Add({freedom, -closingSpeed(freedom.value - min), 0.0f, kUnbounded});
  Add({freedom, closingSpeed(max - freedom.value), -kUnbounded, 0.0f});
}

void Link::Spring(const Freedom& freedom, float error, float stiffness, float damping,
                  float maxForce) {
  // Implicit in time, and so stable at any stiffness.
  const float resistance = stiffness * step + damping;
  // Without stiffness or damping there is nothing to exert, and the divisions below would fail.
  if (resistance <= 0.0f) return;
  const float most = std::min(maxForce * step, kUnbounded);
  // With stiffness 100, damping 3, step 0.02 and error 0.1, the resistance is 5, the speed -2 and
  // the softness 10. At rest that yields an impulse of -0.2, which is the spring's 10 N over the
  // step.
  Add({freedom, -error * (stiffness / resistance), -most, most, 1.0f / (resistance * step)});
}

void Link::Motor(const Freedom& freedom, float speed, float maxForce, bool isFreeSpin) {
  const float most = std::min(maxForce * step, kUnbounded);
  // Blocks impulses against the speed, so a body that already turns faster is not braked. At speed
  // zero both limits stay, and the motor brakes.
  const float least = isFreeSpin && speed > 0.0f ? 0.0f : -most;
  const float greatest = isFreeSpin && speed < 0.0f ? 0.0f : most;
  Add({freedom, speed, least, greatest});
}

void Link::Constraint::getInfo1(btConstraintInfo1* info) {
  info->m_numConstraintRows = int(rows.size());
  info->nub = 0;
}

void Link::Constraint::getInfo2(btConstraintInfo2* info) {
  int at = 0;
  for (const Row& row : rows) {
    for (int axis = 0; axis < 3; ++axis) {
      info->m_J1linearAxis[at + axis] = row.freedom.linear[axis];
      info->m_J2linearAxis[at + axis] = -row.freedom.linear[axis];
      info->m_J1angularAxis[at + axis] = row.freedom.angularA[axis];
      info->m_J2angularAxis[at + axis] = row.freedom.angularB[axis];
    }
    info->m_constraintError[at] = row.speed;
    info->cfm[at] = row.softness;
    info->m_lowerLimit[at] = row.minImpulse;
    info->m_upperLimit[at] = row.maxImpulse;
    // Bullet sets the distance between rows in its arrays, so it must not be taken as three.
    at += info->rowskip;
  }
}

}  // namespace vp::physics
