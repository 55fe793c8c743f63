/*
 * Keeps the pose, mass and velocities of a body in step with the Bullet body that the solver works
 * on. The pose belongs to the body's origin, but the Bullet body stands at the centre of mass, so
 * PlaceRigid converts whenever either moves. Forces gather in the acceleration fields until
 * Accelerate spends them on a dynamic body. A kinematic body instead gets velocities from its
 * goals in PrepareMove and takes on the goals themselves in Advance.
 */
#include "engine/physics/internal/body.h"

#include <algorithm>

#include "engine/physics/internal/checks.h"
#include "engine/physics/internal/shape.h"
#include "engine/scene/transform.h"

namespace vp::physics {
namespace {

constexpr float kLeastMass = 1e-7f;
constexpr float kLeastInertiaPerKilogram = 1e-6f;
constexpr float kMaxSpeed = 1e5f;
/// Joules for each kilogram, below which a body counts as resting.
constexpr float kRestEnergy = 0.002f;
/// Bodies jointed to one before its list grows: a larva latched on, a hand holding it.
constexpr size_t kUsualJointed = 4;

const btVector3 kZero(0, 0, 0);

/// 1 for each of three axes that is free, starting from the bit of x.
btVector3 FreeAxes(Freeze frozen, Freeze x) {
  // The shift binds before the mask, so axis 2 tests the bit two above that of x. The three flags
  // must be neighbouring bits.
  const auto isFree = [&](int axis) { return int(frozen) & int(x) << axis ? 0.0f : 1.0f; };
  return {isFree(0), isFree(1), isFree(2)};
}

btVector3 Capped(const btVector3& v, float length) {
  return v.length2() > length * length ? v * (length / v.length()) : v;
}

}  // namespace

Body::Body(RigidBody& component) : owner(component), rigid(1.0f, nullptr, nullptr, {1, 1, 1}) {
  rigid.setFlags(0);  // no gyroscopic forces
  jointed.reserve(kUsualJointed);
}

void Body::Wake() {
  isAsleep = false;
  restTime = 0.0f;
}

void Body::Sleep() {
  isAsleep = true;
  Stop();
}

void Body::Stop() {
  rigid.setLinearVelocity(kZero);
  rigid.setAngularVelocity(kZero);
  acceleration = angularAcceleration = kZero;
}

void Body::SetPose(Vec3 newPosition, Quat newRotation) {
  position = newPosition;
  rotation = newRotation;
  pose = ToBullet(position, rotation);
  PlaceRigid();
}

void Body::PlaceRigid() {
  rigid.setWorldTransform(btTransform(pose.getBasis(), pose * ToBullet(localCenter)));
  // The world-space inertia depends on the rotation just set, so this has to come second.
  rigid.updateInertiaTensor();
}

void Body::RefreshMass() {
  if (!isMassStale) return;
  isMassStale = false;
  // The component's own mass is replaced, so the next refresh does not log the same error again.
  if (!Accepts(owner, "a mass", std::isfinite(owner.mass))) owner.mass = 1.0f;
  MeasureShapes();
  if (IsDynamic()) {
    rigid.setMassProps(std::max(owner.mass, kLeastMass), ToBullet(inertia));
    rigid.setCollisionFlags(0);
  } else {
    // A mass of zero gives an inverse mass of zero, so the solver cannot push a kinematic body.
    rigid.setMassProps(0.0f, kZero);
    rigid.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  rigid.setLinearFactor(FreeAxes(owner.freeze, Freeze::PositionX));
  rigid.setAngularFactor(FreeAxes(owner.freeze, Freeze::RotationX));
  // Measuring may have moved the centre of mass, and the new inertia has to be turned into world
  // space.
  PlaceRigid();
}

void Body::MeasureShapes() {
  const auto volumeOf = [](const Shape* shape) {
    return shape->IsTrigger() ? 0.0f : shape->form->GetVolume();
  };
  float volume = 0.0f;
  btVector3 moment = kZero;
  for (const Shape* shape : shapes) {
    volume += volumeOf(shape);
    moment += shape->poseInBody.getOrigin() * volumeOf(shape);
  }
  // The centre is the mean of the shape origins weighted by volume: volumes 1 and 3 at x = 0 and x
  // = 4 put it at x = 3. A centre set by hand stays.
  if (!hasOwnCenter) localCenter = volume > 0.0f ? ToVec3(moment / volume) : Vec3();

  // Without any solid volume the body gets an inertia of 1 for each kilogram, which also avoids
  // dividing by zero.
  btVector3 sum = volume > 0.0f ? kZero : btVector3(1, 1, 1);
  for (const Shape* shape : shapes) {
    if (volumeOf(shape) == 0.0f) continue;
    const btVector3 own = shape->form->GetInertia();
    const btVector3 arm = shape->poseInBody.getOrigin() - ToBullet(localCenter);
    for (int axis = 0; axis < 3; ++axis) {
      const btVector3& row = shape->poseInBody.getBasis()[axis];
      // The squared row turns the shape's inertia into the body's axes, keeping the diagonal only.
      // The rest is the parallel axis rule: an arm of (3, 4, 0) adds 16 about x and 25 about z.
      const float about = (row * row).dot(own) + arm.length2() - arm[axis] * arm[axis];
      sum[axis] += about * (volumeOf(shape) / volume);
    }
  }
  inertia =
      Max(ToVec3(sum), Vec3::Splat(kLeastInertiaPerKilogram)) * std::max(owner.mass, kLeastMass);
}

void Body::NoteGoalSet() {
  const Transform& transform = *owner.GetTransform();
  localPositionAtGoal = transform.GetLocalPosition();
  localRotationAtGoal = transform.GetLocalRotation();
}

void Body::PrepareMove(float step) {
  Stop();
  if (!IsDriven()) return;
  const Transform& transform = *owner.GetTransform();
  // A transform written since the goal was set no longer matches the remembered pose, and that
  // write wins over the goal. Local values are compared, so a moving parent does not cancel it.
  if (transform.GetLocalPosition() != localPositionAtGoal) goalPosition.reset();
  if (transform.GetLocalRotation() != localRotationAtGoal) goalRotation.reset();
  const Quat endRotation = goalRotation.value_or(rotation);
  // Bullet wants the travel of the centre of mass, which swings as the body turns about its
  // origin. With the centre at (1, 0, 0), half a turn about y on the spot moves it by -2 along x.
  const Vec3 travel = goalPosition.value_or(position) - position + endRotation * localCenter -
                      rotation * localCenter;
  rigid.setLinearVelocity(ToBullet(travel / step));
  rigid.setAngularVelocity(ToBullet(ToRotationVector(endRotation * rotation.Inverse()) / step));
}

void Body::Accelerate(const btVector3& gravity, float step) {
  if (owner.useGravity) acceleration += gravity;
  // A drag of 2 in a step of 0.02 leaves 0.96 of the velocity. The floor at zero lets a huge drag
  // stop the body but not reverse it.
  const btVector3 linear = (rigid.getLinearVelocity() + acceleration * step) *
                           std::max(0.0f, 1.0f - owner.drag * step) * rigid.getLinearFactor();
  const btVector3 angular = (rigid.getAngularVelocity() + angularAcceleration * step) *
                            std::max(0.0f, 1.0f - owner.angularDrag * step) *
                            rigid.getAngularFactor();
  if (!std::isfinite(linear.length2() + angular.length2())) {
    Log::Error("{}: its velocity is no longer finite, so it was stopped", owner.GetLabel());
    return Stop();
  }
  rigid.setLinearVelocity(Capped(linear, kMaxSpeed));
  rigid.setAngularVelocity(Capped(angular, std::clamp(owner.maxAngularSpeed, 0.0f, kMaxSpeed)));
  acceleration = angularAcceleration = kZero;
}

void Body::Settle(float step) {
  const btVector3& linear = rigid.getLinearVelocity();
  // Multiplying by the basis from the right brings the spin into body space, where the inertia is
  // given by axis.
  const btVector3 spin = rigid.getAngularVelocity() * pose.getBasis();
  // The inverse mass makes this energy for each kilogram: 0.05 m/s without spin gives 0.00125,
  // which counts as resting.
  const float energy =
      (linear.length2() + (spin * spin).dot(ToBullet(inertia)) * rigid.getInvMass()) / 2;
  if (!std::isfinite(energy + rigid.getWorldTransform().getOrigin().length2())) {
    Log::Error("{}: the solver lost it, so it was stopped", owner.GetLabel());
    Stop();
    // Puts the solver's body back at the last pose, which the solve has not touched.
    PlaceRigid();
  }
  restTime = energy < kRestEnergy ? restTime + step : 0.0f;
}

void Body::Advance(float step, float share) {
  if (!IsDynamic()) {
    // The goal is taken as it is, not integrated from the velocity, so no rounding error is left
    // over. The share plays no part here.
    SetPose(goalPosition.value_or(position), goalRotation.value_or(rotation));
    goalPosition.reset();
    goalRotation.reset();
    return;
  }
  // The solver pushes deep overlaps apart by moving its own body.
  const btTransform& solved = rigid.getWorldTransform();
  // The rotation is converted back only if the solver changed it, which spares an idle body the
  // rounding of a round trip through a matrix.
  Quat turned = solved.getBasis() == pose.getBasis() ? rotation : ToQuat(solved.getRotation());
  const btVector3& spin = rigid.getAngularVelocity();
  // A spin near zero has no usable axis to build a turn from.
  if (const float speed = spin.length(); speed > 1e-6f) {
    turned = (ToQuat(btQuaternion(spin, speed * step)) * turned).Normalized();
  }
  const Vec3 center = ToVec3(solved.getOrigin() + rigid.getLinearVelocity() * (step * share));
  SetPose(center - turned * localCenter, turned);
}

}  // namespace vp::physics
