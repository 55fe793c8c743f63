/*
 * Answers geometric questions about colliders: nearest points, combined bounds, scaled measures,
 * and the ends of capsules. Most capsule queries take one route: a reach is worked out from radius
 * and height in local units, and AboveCenter goes that far along local y and carries the point
 * into the world. The two functions that are given a loose pose scale the measures themselves.
 * Nothing here keeps state, and only RemoveNegativeScales changes its collider.
 */
#include "game/core/physics/collider_helpers.h"

#include "engine/scene/transform.h"
#include "game/core/text/text_helpers.h"

namespace vp::ZoExtensions {
namespace {

// The x axis stands for all three, which presumes a uniform scale. A radius of 0.5 at scale 2
// gives 1.
float ScaleOf(const Collider& c) { return c.GetTransform()->GetLossyScale().x; }

float TipReach(float radius, float height) { return Math::Max(radius, height / 2.0f); }

// Takes one cap off the half height. Radius 0.5 and height 3 give 1, while height 1.2 would give
// 0.1 and is raised to 0.5. The floor applies to heights below four radii.
float CylinderReach(float radius, float height) {
  return Math::Max(radius, height / 2.0f - radius);
}

// `rise` is in local units and may be negative to go down. TransformPoint applies the scale, so a
// measure that is already scaled would be scaled twice.
template <class Capsule>
Vec3 AboveCenter(const Capsule& c, float rise) {
  return c.GetTransform()->TransformPoint(c.GetCenter() + Vec3::Up() * rise);
}

/// False for a kind of collider that has no measures of its own.
bool MakeMeasuresPositive(Collider& collider) {
  if (auto* box = dynamic_cast<BoxCollider*>(&collider)) {
    box->SetSize(Abs(box->GetSize()));
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(&collider)) {
    sphere->SetRadius(Math::Abs(sphere->GetRadius()));
  } else if (auto* capsule = dynamic_cast<CapsuleCollider*>(&collider)) {
    capsule->SetRadius(Math::Abs(capsule->GetRadius()));
    capsule->SetHeight(Math::Abs(capsule->GetHeight()));
  } else {
    return false;
  }
  return true;
}

}  // namespace

bool ContainsPoint(const Collider& collider, Vec3 point) {
  // Relies on ClosestPoint giving back the point itself when it lies inside. The tolerance applies
  // to the squared distance, so the gap allowed is the square root of kEpsilon.
  return DistanceSquared(collider.ClosestPoint(point), point) <= Math::kEpsilon;
}

Vec3 ClosestPointOnColliders(std::span<const Ref<Collider>> colliders, Vec3 worldPoint) {
  if (colliders.empty()) return worldPoint;
  Vec3 best = Vec3::Splat(Math::kInfinity);
  float bestDistance = Math::kInfinity;
  for (const Ref<Collider> collider : colliders) {
    // Absent entries are skipped, so `best` stays infinite until a present collider has been
    // measured.
    if (!collider) continue;
    const Vec3 point = collider->ClosestPoint(worldPoint);
    const float distance = DistanceSquared(point, worldPoint);
    // A collider that touches or holds the point ends the search at once, and later ones are not
    // measured.
    if (distance <= Math::kEpsilon) return point;
    if (distance < bestDistance) {
      best = point;
      bestDistance = distance;
    }
  }
  return best;
}

Bounds GetBounds(std::span<const Ref<Collider>> colliders) {
  if (colliders.empty()) return {};
  // Starts from a real box, because growing an empty one at the origin would pull the origin into
  // the result. The entries are used unchecked, so each must be present.
  Bounds bounds = colliders.front()->GetBounds();
  for (const Ref<Collider> collider : colliders.subspan(1))
    bounds.Encapsulate(collider->GetBounds());
  return bounds;
}

Bounds GetBounds(const RigidBody& body) { return GetBounds(body.FindAllInChildren<Collider>()); }

void RemoveNegativeScales(Collider& collider) {
  // Other kinds of collider are left wholly alone, their scale included.
  if (!MakeMeasuresPositive(collider)) return;
  Vec3 scale = collider.GetTransform()->GetLocalScale();
  for (int axis = 0; axis < 3; ++axis) {
    if (scale[axis] < 0.0f) {
      scale[axis] = -scale[axis];
      // One flip per call: a scale of (-1, -2, 1) becomes (1, -2, 1).
      break;
    }
  }
  collider.GetTransform()->SetLocalScale(scale);
}

float GetScaledRadius(const SphereCollider& c) { return c.GetRadius() * ScaleOf(c); }
float GetScaledRadius(const CapsuleCollider& c) { return c.GetRadius() * ScaleOf(c); }
float GetScaledRadius(const CharacterController& c) { return c.GetRadius() * ScaleOf(c); }
float GetScaledHeight(const CapsuleCollider& c) { return c.GetHeight() * ScaleOf(c); }
float GetScaledHeight(const CharacterController& c) { return c.GetHeight() * ScaleOf(c); }

Vec3 GetBotttom(const CapsuleCollider& c) { return GetBotttom(c, c.GetRadius(), c.GetHeight()); }

Vec3 GetBotttom(const CapsuleCollider& c, float radius, float height) {
  return AboveCenter(c, -TipReach(radius, height));
}

Vec3 GetBotttom(const CharacterController& c) {
  return AboveCenter(c, -TipReach(c.GetRadius(), c.GetHeight()));
}

Vec3 GetTop(const CapsuleCollider& c) { return GetTop(c, c.GetRadius(), c.GetHeight()); }

Vec3 GetTop(const CapsuleCollider& c, float radius, float height) {
  return AboveCenter(c, TipReach(radius, height));
}

Vec3 GetTop(const CharacterController& c) {
  return AboveCenter(c, TipReach(c.GetRadius(), c.GetHeight()));
}

Vec3 GetCylinderBottom(const CapsuleCollider& c) {
  return GetCylinderBottom(c, c.GetRadius(), c.GetHeight());
}

Vec3 GetCylinderBottom(const CapsuleCollider& c, float radius, float height) {
  return AboveCenter(c, -CylinderReach(radius, height));
}

Vec3 GetCylinderBottom(const CharacterController& c) {
  return AboveCenter(c, -CylinderReach(c.GetRadius(), c.GetHeight()));
}

Vec3 GetCylinderTop(const CapsuleCollider& c) {
  return GetCylinderTop(c, c.GetRadius(), c.GetHeight());
}

Vec3 GetCylinderTop(const CapsuleCollider& c, float radius, float height) {
  return AboveCenter(c, CylinderReach(radius, height));
}

Vec3 GetCylinderTop(const CharacterController& c) {
  return AboveCenter(c, CylinderReach(c.GetRadius(), c.GetHeight()));
}

Vec3 GetCapsuleCylinderBottom(Vec3 pos, Quat rot, Vec3 scale, Vec3 center, float height,
                              float radius) {
  // The measures are scaled here because the sum below only rotates and moves. With scale 2,
  // radius 0.5 and height 3, the reach is max(1, 3 - 1) = 2 world units.
  const float reach = CylinderReach(scale.x * radius, scale.x * height);
  return pos + rot * (Scale(center, scale) + Vec3::Down() * reach);
}

Vec3 GetCapsuleCylinderTop(Vec3 pos, Quat rot, Vec3 scale, Vec3 center, float height,
                           float radius) {
  const float reach = CylinderReach(scale.x * radius, scale.x * height);
  return pos + rot * (Scale(center, scale) + Vec3::Up() * reach);
}

std::string ToStringVerbose(const RayHit& hit) {
  // Has to come before the formatting, which asks the collider for its label.
  if (!hit.collider) return "{Hit: object null (cast missed)}";
  return fmt::format("{{Hit: object {0}, point {1}, normal {2}, distance {3}}}",
                     hit.collider->GetLabel(), ToStringPrecise(hit.point, 1),
                     ToStringPrecise(hit.normal, 2), FormatGrouped(hit.distance, 4));
}

}  // namespace vp::ZoExtensions
