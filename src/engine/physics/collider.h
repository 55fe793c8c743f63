#pragma once

#include <memory>
#include <vector>

#include "engine/math/geometry.h"
#include "engine/physics/collision.h"
#include "engine/scene/component.h"

namespace vp {

class PhysicsMaterial;
namespace physics {
class Shape;
struct Geometry;
}  // namespace physics

/// A solid or a trigger volume that follows its transform, scale included. It belongs to the
/// nearest `RigidBody` at or above it, and is static without one. Disabling or destroying it sends
/// no exit; enabling it again sends a new enter.
class Collider : public Component {
 public:
  ~Collider() override;

  /// Empty for a static collider and for a character controller.
  Ref<RigidBody> GetBody() const;

  bool IsTrigger() const { return isTrigger; }
  void SetTrigger(bool trigger);
  Ref<PhysicsMaterial> GetMaterial() const { return material; }
  void SetMaterial(Ref<PhysicsMaterial> newMaterial) { material = newMaterial; }

  /// In world space. This and `ClosestPoint` also answer while it is disabled.
  Bounds GetBounds() const;
  /// A point inside is its own closest point. A concave mesh has no inside.
  Vec3 ClosestPoint(Vec3 point) const;
  /// Against this collider alone. Misses when it is disabled or the ray starts inside.
  RayHit Raycast(const Ray& ray, float maxDistance = Math::kInfinity) const;

  void WhenFieldsChanged() override;

 protected:
  Collider();

  /// Says what the collider is at a world scale.
  virtual void Describe(Vec3 scale, physics::Geometry& geometry) const = 0;
  /// Stores a size or an offset, or refuses one that is not finite with an error line.
  void SetMeasure(float& field, float value);
  void SetMeasure(Vec3& field, Vec3 value);
  void MarkReshaped();

 private:
  VP_DESCRIBED(Collider);
  friend class physics::Shape;

  void WhenEnabled() final;
  void WhenDisabled() final;
  void WhenParentChanged() final;
  void WhenLayerChanged() final;

  bool isTrigger = false;
  Ref<PhysicsMaterial> material;

  mutable std::unique_ptr<physics::Shape> shape;  // made on first use
};

class BoxCollider final : public Collider {
 public:
  Vec3 GetCenter() const { return center; }
  void SetCenter(Vec3 value) { SetMeasure(center, value); }
  /// The full size, in local space.
  Vec3 GetSize() const { return size; }
  void SetSize(Vec3 value) { SetMeasure(size, value); }

 private:
  VP_DESCRIBED(BoxCollider);
  void Describe(Vec3 scale, physics::Geometry& geometry) const override;

  Vec3 center;
  Vec3 size = Vec3::One();
};

/// The radius follows the largest axis of the scale.
class SphereCollider final : public Collider {
 public:
  Vec3 GetCenter() const { return center; }
  void SetCenter(Vec3 value) { SetMeasure(center, value); }
  float GetRadius() const { return radius; }
  void SetRadius(float value) { SetMeasure(radius, value); }

 private:
  VP_DESCRIBED(SphereCollider);
  void Describe(Vec3 scale, physics::Geometry& geometry) const override;

  Vec3 center;
  float radius = 0.5f;
};

/// The radius follows the larger of the two scales across its axis.
class CapsuleCollider final : public Collider {
 public:
  Vec3 GetCenter() const { return center; }
  void SetCenter(Vec3 value) { SetMeasure(center, value); }
  float GetRadius() const { return radius; }
  void SetRadius(float value) { SetMeasure(radius, value); }
  /// From tip to tip. One below twice the radius gives a sphere.
  float GetHeight() const { return height; }
  void SetHeight(float value) { SetMeasure(height, value); }
  /// The local axis that it lies along: 0, 1 or 2 for x, y or z. Throws on another.
  int GetAxis() const { return axis; }
  void SetAxis(int value);

  void WhenLoaded() override { SetAxis(axis); }

 private:
  VP_DESCRIBED(CapsuleCollider);
  void Describe(Vec3 scale, physics::Geometry& geometry) const override;

  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int axis = 1;
};

}  // namespace vp
