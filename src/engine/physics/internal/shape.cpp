/*
 * Ties a collider to its Bullet collision object and keeps the form, pose and box of that object
 * current. RefreshForm rebuilds the form when the collider or its scale has changed, and PoseAt
 * and SetPose then place it, so a form has to exist before either is called. The list of ignored
 * colliders is kept here as well.
 */
#include "engine/physics/internal/shape.h"

#include <algorithm>

#include "engine/physics/character_controller.h"
#include "engine/physics/internal/world.h"
#include "engine/scene/scene_object.h"

namespace vp::physics {
namespace {

/// A scale read back from a turning transform wobbles by less than this share.
constexpr float kScaleTolerance = 1e-4f;
/// Beyond this many metres, products of sizes overflow.
constexpr float kLargestSize = 1e8f;

bool IsSameScale(Vec3 a, Vec3 b) {
  for (int axis = 0; axis < 3; ++axis) {
    // The tolerance is relative: a scale of 2 may differ by 0.0002, and a scale of 0 has to match
    // exactly. Written as a negated test, so that NaN counts as a difference.
    if (!(Math::Abs(a[axis] - b[axis]) <= kScaleTolerance * Math::Abs(a[axis]))) return false;
  }
  return true;
}

bool IsUsable(const Geometry& geometry) {
  // NaN and infinity fail this comparison too, so no separate test for them is needed.
  const auto fits = [](Vec3 v) { return v.Length() < kLargestSize; };
  return fits(geometry.center) && fits(geometry.halfSize) && geometry.radius < kLargestSize &&
         std::ranges::all_of(geometry.vertices, fits);
}

}  // namespace

namespace {

/// Most shapes never touch more at once, so meeting and parting in play takes nothing from the
/// heap.
constexpr size_t kUsualPairs = 8;
/// Nor ignore more at once: a shooter and the bolts that it has in flight.
constexpr size_t kUsualIgnored = 8;

}  // namespace

Shape::Shape(Collider& owner)
    : collider(owner), isController(dynamic_cast<CharacterController*>(&owner)) {
  pairs.reserve(kUsualPairs);
}

Shape& Shape::Of(const Collider& collider) {
  if (!collider.shape) collider.shape = std::make_unique<Shape>(const_cast<Collider&>(collider));
  return *collider.shape;
}

Shape& Shape::Current(const Collider& collider) {
  Shape& shape = Of(collider);
  if (shape.isInWorld) {
    World::Get().Sync();
  } else {
    const Transform& transform = *collider.GetTransform();
    // The form comes first, as PoseAt reads its centre and SetPose its box.
    shape.RefreshForm();
    shape.SetPose(shape.PoseAt(transform.GetPosition(), transform.GetRotation()));
  }
  return shape;
}

bool Shape::IsPresent() const { return !body || body->owner.DetectsCollisions(); }

bool Shape::Ignores(const Shape& other) const {
  if (ignored.empty()) return false;
  // Searches the shorter list, which gives the right answer only if both shapes list each other.
  // SetIgnored edits one side, so it has to be called for both. The strict comparison keeps the
  // two from calling each other without end.
  if (other.ignored.size() < ignored.size()) return other.Ignores(*this);
  return std::ranges::find(ignored, Ref<Collider>(other.collider)) != ignored.end();
}

void Shape::SetIgnored(const Shape& other, bool ignore) {
  const Ref<Collider> partner = other.collider;
  // Also clears out entries whose collider is gone, and keeps a repeated call from listing the
  // partner twice.
  std::erase_if(ignored, [&](Ref<Collider> entry) { return !entry || entry == partner; });
  if (!ignore) return;
  if (ignored.capacity() == 0) ignored.reserve(kUsualIgnored);
  ignored.push_back(partner);
}

btTransform Shape::PoseAt(Vec3 position, Quat rotation) const {
  return ToBullet(position + rotation * form->GetGeometry().center,
                  isController ? Quat::Identity() : rotation);
}

void Shape::SetPose(const btTransform& pose) {
  object.setWorldTransform(pose);
  box = form->GetBox(pose);
}

bool Shape::RefreshForm() {
  const Vec3 scale = collider.GetTransform()->GetLossyScale();
  if (!isReshaped && IsSameScale(scale, formScale)) return false;
  Geometry geometry;
  collider.Describe(scale, geometry);
  if (!IsUsable(geometry)) {
    Log::Error("{}: its size or scale is not finite, so it touches nothing", collider.GetLabel());
    geometry = {};
  }
  // This destroys the old form, so contact algorithms made for it must be reset by the caller, as
  // World::Refresh does.
  form = std::make_unique<Form>(std::move(geometry));
  object.setCollisionShape(form->GetBulletShape());
  formScale = scale;
  isReshaped = false;
  return true;
}

}  // namespace vp::physics
