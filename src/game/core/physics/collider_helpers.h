#pragma once

#include <span>
#include <string>

#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"

namespace vp::ZoExtensions {

/// The surface counts.
bool ContainsPoint(const Collider& collider, Vec3 point);
/// The earlier collider wins a tie. Without any, the point itself; with only absent ones, infinity.
Vec3 ClosestPointOnColliders(std::span<const Ref<Collider>> colliders, Vec3 worldPoint);
/// Without colliders, the empty box at the origin.
Bounds GetBounds(std::span<const Ref<Collider>> colliders);
/// Of the colliders on its object and the active objects below.
Bounds GetBounds(const RigidBody& body);
constexpr float GetVolume(const Bounds& bounds) {
  const Vec3 size = bounds.GetSize();
  return size.x * size.y * size.z;
}

/// The `T` beside the body that the collider belongs to.
template <class T>
bool TryGetComponentFromRB(const Collider& collider, Ref<T>& component) {
  const Ref<RigidBody> body = collider.GetBody();
  component = body ? body->FindComponent<T>() : nullptr;
  return static_cast<bool>(component);
}

/// Of a box, sphere or capsule, makes the measures positive, and the first negative component of
/// its local scale.
void RemoveNegativeScales(Collider& collider);

/// Times the world scale along x.
float GetScaledRadius(const SphereCollider& c);
float GetScaledRadius(const CapsuleCollider& c);
float GetScaledRadius(const CharacterController& c);
float GetScaledHeight(const CapsuleCollider& c);
float GetScaledHeight(const CharacterController& c);

/// The tips in world space. Here and below, a capsule is taken to lie along its local y, whatever
/// its axis says, and a radius and a height that are passed in are local.
Vec3 GetBotttom(const CapsuleCollider& c);
Vec3 GetBotttom(const CapsuleCollider& c, float radius, float height);
Vec3 GetBotttom(const CharacterController& c);
Vec3 GetTop(const CapsuleCollider& c);
Vec3 GetTop(const CapsuleCollider& c, float radius, float height);
Vec3 GetTop(const CharacterController& c);

/// The ends of the straight part, but never less than one radius from the centre.
Vec3 GetCylinderBottom(const CapsuleCollider& c);
Vec3 GetCylinderBottom(const CapsuleCollider& c, float radius, float height);
Vec3 GetCylinderBottom(const CharacterController& c);
Vec3 GetCylinderTop(const CapsuleCollider& c);
Vec3 GetCylinderTop(const CapsuleCollider& c, float radius, float height);
Vec3 GetCylinderTop(const CharacterController& c);
Vec3 GetCapsuleCylinderBottom(Vec3 pos, Quat rot, Vec3 scale, Vec3 center, float height,
                              float radius);
Vec3 GetCapsuleCylinderTop(Vec3 pos, Quat rot, Vec3 scale, Vec3 center, float height, float radius);

std::string ToStringVerbose(const RayHit& hit);

}  // namespace vp::ZoExtensions
