#pragma once

#include <array>
#include <span>

#include "engine/math/vector.h"
#include "engine/scene/object.h"

namespace vp {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

/// What a ray or a cast found. A miss tests false and is all zero.
struct RayHit {
  Ref<Collider> collider;
  Vec3 point;   ///< On the surface that was hit.
  Vec3 normal;  ///< Out of that surface.
  float distance = 0.0f;

  explicit operator bool() const { return collider.WasSet(); }
  /// The collider's body; empty for a miss and for a static collider.
  Ref<RigidBody> GetBody() const;
  /// The body's transform, or without a body the collider's; empty for a miss.
  Ref<Transform> GetTransform() const;
};

struct ContactPoint {
  Vec3 point;
  Vec3 normal;              ///< Towards the receiver of the report.
  float separation = 0.0f;  ///< Negative where the two overlap.
};

/// A report that two solid colliders touch, as one side sees it.
struct Collision {
  static constexpr int kMaxContacts = 4;
  static constexpr int kMaxTouching = 4;

  Ref<Collider> collider;     ///< The other side's.
  Ref<RigidBody> body;        ///< The other side's; empty when that is static.
  Ref<Collider> ownCollider;  ///< The receiver's.
  Vec3 relativeVelocity;      ///< The other's minus the receiver's, before the impact.
  Vec3 impulse;               ///< What the contact gave the receiver in this step, in N s.
  std::array<ContactPoint, kMaxContacts> contacts;
  int contactCount = 0;  ///< At least 1, except in an exit.
  /// The receiver's colliders that touch `collider` in this step, `ownCollider` first. Each has a
  /// report of its own, which a hook may stop by switching `collider` off: so a body of several
  /// colliders can take the reports of one step as one touch. Only `ownCollider` in an exit.
  std::array<Ref<Collider>, kMaxTouching> touching;
  int touchingCount = 0;

  std::span<const ContactPoint> GetContacts() const {
    return {contacts.data(), size_t(contactCount)};
  }
  /// Throws when out of range.
  const ContactPoint& GetContact(int index) const;
  std::span<const Ref<Collider>> GetTouching() const {
    return {touching.data(), size_t(touchingCount)};
  }
  /// Whether `own` is among `GetTouching`.
  bool IsTouching(const Collider& own) const;
  /// Of the other body, or without a body of the other collider.
  Ref<SceneObject> GetSceneObject() const;
  Ref<Transform> GetTransform() const;
};

/// A collider that a character controller touched in one move.
struct ControllerHit {
  Ref<Collider> collider;
  Ref<RigidBody> body;  ///< Empty when the collider is static.
  Vec3 point;
  Vec3 normal;         ///< Towards the controller.
  Vec3 moveDirection;  ///< Where the controller was heading as it touched.
  float moveLength = 0.0f;
};

}  // namespace vp
