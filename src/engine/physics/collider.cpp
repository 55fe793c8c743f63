/*
 * Connects collider components to the physics world. The component hooks pass changes on to the
 * shape that stands for the collider; it may not have been made yet, so most of them do nothing
 * without one. Setters that alter the form end in MarkReshaped, which flags the shape and queues
 * it with the world, while the queries ask for a current shape first. The concrete colliders turn
 * their fields and the world scale into a Geometry.
 */
#include "engine/physics/collider.h"

#include "engine/physics/internal/checks.h"
#include "engine/physics/internal/world.h"
#include "engine/physics/physics_material.h"
#include "engine/scene/prelude.h"

namespace vp {

using physics::Geometry;
using physics::World;

VP_DESCRIBE(Collider, Component) {
  VP_FIELDS(isTrigger, material);
  VP_OPERATIONS(SetTrigger);
  VP_ORDER(physics::kColliderOrder);
}

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::WhenEnabled() { World::Get().Add(physics::Shape::Of(*this)); }

void Collider::WhenDisabled() {
  if (shape && shape->isInWorld) World::Get().Remove(*shape);
}

void Collider::WhenParentChanged() {
  if (shape) World::Get().NoteReparented(*shape);
}

void Collider::WhenLayerChanged() {
  if (shape) shape->layer = GetSceneObject()->GetLayer();
}

void Collider::WhenFieldsChanged() { MarkReshaped(); }

void Collider::MarkReshaped() {
  if (!shape) return;
  shape->isReshaped = true;
  World::Get().Queue(*shape);
}

void Collider::SetMeasure(float& field, float value) {
  // An equal value returns early, so setting the same size again queues no work.
  if (!physics::Accepts(*this, "a size", std::isfinite(value)) || field == value) return;
  field = value;
  MarkReshaped();
}

void Collider::SetMeasure(Vec3& field, Vec3 value) {
  if (!physics::Accepts(*this, "a size", value.IsFinite()) || field.ExactlyEquals(value)) return;
  field = value;
  MarkReshaped();
}

Ref<RigidBody> Collider::GetBody() const {
  const physics::Shape& own = physics::Shape::Of(*this);
  if (own.isController) return nullptr;
  // The shape's own link counts only while it is in the world and not waiting for a body.
  // Otherwise the parents are searched, so a disabled collider still finds its body.
  if (own.isInWorld && !own.needsBody) return own.body ? &own.body->owner : nullptr;
  return FindInParents<RigidBody>(Search::IncludeInactive);
}

void Collider::SetTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  // A trigger adds no volume to its body, so the centre of mass and the inertia have to be
  // measured again.
  if (shape && shape->body) shape->body->isMassStale = true;
}

Bounds Collider::GetBounds() const {
  const physics::Box& box = physics::Shape::Current(*this).box;
  return Bounds::FromMinMax(physics::ToVec3(box.min), physics::ToVec3(box.max));
}

Vec3 Collider::ClosestPoint(Vec3 point) const {
  if (!point.IsFinite()) return point;
  const physics::Shape& own = physics::Shape::Current(*this);
  return physics::ToVec3(own.form->FindClosest(own.GetPose(), physics::ToBullet(point)));
}

VP_DESCRIBE(BoxCollider, Collider) { VP_FIELDS(center, size); }

void BoxCollider::Describe(Vec3 scale, Geometry& geometry) const {
  // The absolute value keeps half sizes positive under mirroring: a size of 2 at scale -3 gives 3.
  geometry = {.kind = Geometry::Kind::Box,
              .center = Scale(center, scale),
              .halfSize = Abs(Scale(size, scale)) / 2};
}

VP_DESCRIBE(SphereCollider, Collider) { VP_FIELDS(center, radius); }

void SphereCollider::Describe(Vec3 scale, Geometry& geometry) const {
  const Vec3 size = Abs(scale);
  // A radius of 0.5 at scale (1, -4, 2) gives 2.
  geometry = {.kind = Geometry::Kind::Round,
              .center = Scale(center, scale),
              .radius = Math::Abs(radius) * Math::Max(size.x, size.y, size.z)};
}

VP_DESCRIBE(CapsuleCollider, Collider) { VP_FIELDS(center, radius, height, axis); }

void CapsuleCollider::SetAxis(int value) {
  if (value < 0 || value > 2) Fail("a capsule's axis must be 0, 1 or 2, not {}", value);
  axis = value;
  MarkReshaped();
}

void CapsuleCollider::Describe(Vec3 scale, Geometry& geometry) const {
  // WhenFieldsChanged reshapes without checking the axis, so it is clamped here.
  geometry = Geometry::Capsule(center, radius, height, Math::Clamp(axis, 0, 2), scale);
}

}  // namespace vp
