#pragma once

#include <array>

#include "engine/math/vector.h"

namespace vp {

struct Mat4;
struct Ray;

/// An axis-aligned box. Its surface counts as inside.
struct Bounds {
  Vec3 center;
  Vec3 extents;  ///< Half the size.

  static constexpr Bounds FromCenterSize(Vec3 center, Vec3 size) { return {center, size * 0.5f}; }
  static constexpr Bounds FromMinMax(Vec3 min, Vec3 max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }

  constexpr Vec3 GetMin() const { return center - extents; }
  constexpr Vec3 GetMax() const { return center + extents; }
  constexpr Vec3 GetSize() const { return extents * 2.0f; }
  constexpr void SetSize(Vec3 size) { extents = size * 0.5f; }
  /// Bits 0, 1 and 2 of the index choose the high side in x, y and z.
  std::array<Vec3, 8> GetCorners() const;

  void Encapsulate(Vec3 point);
  void Encapsulate(const Bounds& other);
  /// Adds to the size: each face moves by half of `amount`.
  constexpr void Expand(Vec3 amount) { extents += amount * 0.5f; }
  constexpr void Expand(float amount) { Expand(Vec3::Splat(amount)); }
  /// The smallest box around this one after the transform.
  Bounds Transformed(const Mat4& transform) const;

  bool Contains(Vec3 point) const;
  bool Intersects(const Bounds& other) const;
  bool IntersectsRay(const Ray& ray) const;
  /// `distance` is where the ray enters: negative if it starts inside.
  bool IntersectsRay(const Ray& ray, float& distance) const;
  /// A point inside is its own closest point.
  constexpr Vec3 ClosestPoint(Vec3 point) const { return Min(Max(point, GetMin()), GetMax()); }
  constexpr float DistanceSquared(Vec3 point) const {
    return (ClosestPoint(point) - point).LengthSquared();
  }

  constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace vp
