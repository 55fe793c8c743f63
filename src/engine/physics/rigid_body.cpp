/*
 * Turns the settings, velocities and pushes given to a component into changes of the physics body
 * it owns. Setters that alter mass properties mark them stale, and reads and pushes that need them
 * go through Current, which syncs the world and refreshes the mass first. A push passes
 * PrepareToPush, then either changes the Bullet velocity at once or adds to an acceleration kept
 * on the body. MovePosition and MoveRotation write the transform, unless the body is kinematic and
 * in the world, where they leave a goal.
 */
#include "engine/physics/rigid_body.h"

#include "engine/physics/internal/checks.h"
#include "engine/physics/internal/world.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

using physics::Accepts;
using physics::Body;
using physics::ToBullet;
using physics::ToVec3;
using physics::World;

bool ActsAtOnce(ForceKind kind) {
  return kind == ForceKind::Impulse || kind == ForceKind::VelocityChange;
}

bool DependsOnMass(ForceKind kind) {
  return kind == ForceKind::Force || kind == ForceKind::Impulse;
}

/// The body with its pose and mass as the transforms and colliders now say.
Body& Current(Body& body) {
  // Sync comes first, so that the mass is worked out from up-to-date transforms. Outside the world
  // nothing is refreshed and the last values stand.
  if (body.isInWorld) {
    World::Get().Sync();
    body.RefreshMass();
  }
  return body;
}

}  // namespace

VP_DESCRIBE(RigidBody, Component) {
  VP_FIELDS(mass, drag, angularDrag, maxAngularSpeed, useGravity, isKinematic, detectCollisions,
            freeze, detection);
  VP_OPERATIONS(SetKinematic, SetUseGravity, SetDetectCollisions, SetVelocity, Sleep, WakeUp);
  VP_READOUT("velocity", self.GetVelocity());
  VP_READOUT("isSleeping", self.IsSleeping());
  VP_ORDER(physics::kBodyOrder);
}

RigidBody::RigidBody() : body(std::make_unique<Body>(*this)) {}
RigidBody::~RigidBody() = default;

void RigidBody::WhenEnabled() { World::Get().Add(*body); }

void RigidBody::WhenDisabled() {
  if (!body->isInWorld) return;
  World::Get().Remove(*body);
  body->Stop();
  body->Wake();
  // A goal left here would still be waiting when the body is enabled again.
  body->goalPosition.reset();
  body->goalRotation.reset();
}

void RigidBody::WhenParentChanged() {
  if (body->isInWorld) World::Get().NoteReparented(*body);
}

void RigidBody::WhenFieldsChanged() {
  body->isMassStale = true;
  body->Wake();
}

void RigidBody::SetKinematic(bool kinematic) {
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  WhenFieldsChanged();
  if (kinematic) return body->Stop();
  // A goal that is still waiting is applied as a teleport. The setter takes its argument by value,
  // so it may reset the very goal it was given.
  if (body->goalPosition) SetPosition(*body->goalPosition);
  if (body->goalRotation) SetRotation(*body->goalRotation);
}

void RigidBody::SetUseGravity(bool use) {
  // Turning gravity on has to wake a sleeping body, or it would go on hanging in place. Turning it
  // off disturbs nothing.
  if (use && !useGravity) body->Wake();
  useGravity = use;
}

void RigidBody::SetMass(float kilograms) {
  if (!Accepts(*this, "a mass", std::isfinite(kilograms))) return;
  mass = kilograms;
  body->isMassStale = true;
}

void RigidBody::SetDrag(float value) {
  // std::max would hand a NaN through, so that is refused first; -2 becomes 0 and infinity is
  // kept.
  if (Accepts(*this, "a drag", !std::isnan(value))) drag = std::max(value, 0.0f);
}

void RigidBody::SetAngularDrag(float value) {
  if (Accepts(*this, "a drag", !std::isnan(value))) angularDrag = std::max(value, 0.0f);
}

void RigidBody::SetMaxAngularSpeed(float speed) {
  if (Accepts(*this, "a speed", !std::isnan(speed))) maxAngularSpeed = speed;
}

void RigidBody::SetFreeze(Freeze axes) {
  if (freeze == axes) return;
  freeze = axes;
  WhenFieldsChanged();
}

void RigidBody::SetDetectCollisions(bool detect) { detectCollisions = detect; }

Vec3 RigidBody::GetVelocity() const { return ToVec3(body->rigid.getLinearVelocity()); }

void RigidBody::SetVelocity(Vec3 velocity) {
  if (!Accepts(*this, "a velocity", velocity.IsFinite()) || isKinematic) return;
  body->rigid.setLinearVelocity(ToBullet(velocity));
  if (velocity.LengthSquared() > 0.0f) body->Wake();
}

Vec3 RigidBody::GetAngularVelocity() const { return ToVec3(body->rigid.getAngularVelocity()); }

void RigidBody::SetAngularVelocity(Vec3 velocity) {
  if (!Accepts(*this, "an angular velocity", velocity.IsFinite()) || isKinematic) return;
  body->rigid.setAngularVelocity(ToBullet(velocity));
  if (velocity.LengthSquared() > 0.0f) body->Wake();
}

Vec3 RigidBody::GetPosition() const { return GetTransform()->GetPosition(); }
Quat RigidBody::GetRotation() const { return GetTransform()->GetRotation(); }

void RigidBody::SetPosition(Vec3 position) {
  body->goalPosition.reset();
  GetTransform()->SetPosition(position);
}

void RigidBody::SetRotation(Quat rotation) {
  body->goalRotation.reset();
  GetTransform()->SetRotation(rotation);
}

void RigidBody::MovePosition(Vec3 position) {
  if (!isKinematic || !body->isInWorld) return SetPosition(position);
  if (!Accepts(*this, "a position", position.IsFinite())) return;
  body->goalPosition = position;
  body->NoteGoalSet();
}

void RigidBody::MoveRotation(Quat rotation) {
  if (!isKinematic || !body->isInWorld) return SetRotation(rotation);
  if (!Accepts(*this, "a rotation", rotation.IsFinite())) return;
  body->goalRotation = rotation.Normalized();
  body->NoteGoalSet();
}

bool RigidBody::PrepareToPush(Vec3 amount) {
  if (!Accepts(*this, "a force", amount.IsFinite())) return false;
  // A zero push ends here, before the wake-up, so that it cannot keep a resting body awake.
  if (isKinematic || !body->isInWorld || amount.LengthSquared() == 0.0f) return false;
  Current(*body).Wake();
  return true;
}

void RigidBody::AddForce(Vec3 force, ForceKind kind) {
  if (!PrepareToPush(force)) return;
  btRigidBody& rigid = body->rigid;
  // With an inverse mass of 0.5, an Impulse of 4 adds 2 to the velocity at once, a Force of 4 adds
  // 2 to the acceleration, and an Acceleration of 4 adds all 4.
  const btVector3 change = ToBullet(force) * (DependsOnMass(kind) ? rigid.getInvMass() : 1.0f);
  if (ActsAtOnce(kind)) {
    rigid.setLinearVelocity(rigid.getLinearVelocity() + change);
  } else {
    body->acceleration += change;
  }
}

void RigidBody::AddLocalForce(Vec3 force, ForceKind kind) { AddForce(GetRotation() * force, kind); }

void RigidBody::AddTorque(Vec3 torque, ForceKind kind) {
  if (!PrepareToPush(torque)) return;
  btRigidBody& rigid = body->rigid;
  const btVector3 change =
      DependsOnMass(kind) ? rigid.getInvInertiaTensorWorld() * ToBullet(torque) : ToBullet(torque);
  if (ActsAtOnce(kind)) {
    rigid.setAngularVelocity(rigid.getAngularVelocity() + change);
  } else {
    body->angularAcceleration += change;
  }
}

void RigidBody::AddLocalTorque(Vec3 torque, ForceKind kind) {
  AddTorque(GetRotation() * torque, kind);
}

void RigidBody::AddForceAtPoint(Vec3 force, Vec3 point, ForceKind kind) {
  if (!Accepts(*this, "a point", point.IsFinite()) || !PrepareToPush(force)) return;
  AddForce(force, kind);
  // The torque goes out as a kind that depends on mass, so a push given without mass is multiplied
  // by it first: at mass 2, an Acceleration of 3 turns the body as a Force of 6 would. A push
  // through the centre of mass gives zero torque, which AddTorque drops.
  const Vec3 torque = Cross(point - GetCenterOfMass(), DependsOnMass(kind) ? force : force * mass);
  AddTorque(torque, ActsAtOnce(kind) ? ForceKind::Impulse : ForceKind::Force);
}

void RigidBody::AddExplosionForce(float force, Vec3 center, float radius, float lift,
                                  ForceKind kind) {
  // One sum tests both values, as NaN or infinity in either spoils it. The radius may be infinite,
  // which makes the share 1.
  const bool isFinite = center.IsFinite() && std::isfinite(force + lift) && !std::isnan(radius);
  if (!Accepts(*this, "a force", isFinite)) return;
  const auto findNearest = [&](Vec3 to) {
    Vec3 nearest = GetCenterOfMass();
    for (const physics::Shape* shape : body->shapes) {
      if (shape->IsTrigger()) continue;
      const Vec3 point = shape->collider.ClosestPoint(to);
      // The centre of mass stands unless a solid collider offers a nearer point. A point equal to
      // `to` is passed over, since it would give no direction to push in.
      if (point != to && Distance(point, to) < Distance(nearest, to)) nearest = point;
    }
    return nearest;
  };
  // At radius 10 and distance 4 the share is 0.6, so a force of 50 pushes with 30; from distance
  // 10 on, nothing happens. Radius 0 skips the division.
  const float share = radius > 0.0f ? 1.0f - Distance(findNearest(center), center) / radius : 1.0f;
  if (share <= 0.0f) return;
  const Vec3 source = center + Vec3::Down() * lift;
  const Vec3 point = findNearest(source);
  // The centre of mass can coincide with the source, and a zero vector has no direction, so the
  // push then goes up.
  const Vec3 direction = point == source ? Vec3::Up() : (point - source).Normalized();
  AddForceAtPoint(direction * (force * share), point, kind);
}

// This can refresh the body although it is const, because constness does not reach through the
// unique_ptr.
Vec3 RigidBody::GetLocalCenterOfMass() const { return Current(*body).localCenter; }

void RigidBody::SetLocalCenterOfMass(Vec3 center) {
  if (!Accepts(*this, "a centre of mass", center.IsFinite())) return;
  body->localCenter = center;
  body->hasOwnCenter = true;
  body->isMassStale = true;
}

Vec3 RigidBody::GetCenterOfMass() const {
  return GetPosition() + GetRotation() * GetLocalCenterOfMass();
}

void RigidBody::ResetCenterOfMass() {
  body->hasOwnCenter = false;
  body->isMassStale = true;
}

Vec3 RigidBody::GetInertia() const { return Current(*body).inertia; }
void RigidBody::ResetInertia() { body->isMassStale = true; }

bool RigidBody::IsSleeping() const {
  if (!isKinematic) return Current(*body).isAsleep;
  return !body->IsDriven() && GetVelocity() == Vec3::Zero() && GetAngularVelocity() == Vec3::Zero();
}

void RigidBody::Sleep() {
  if (!isKinematic) Current(*body).Sleep();
}

void RigidBody::WakeUp() { body->Wake(); }

}  // namespace vp
