#pragma once

#include <array>

#include "engine/math/bounds.h"
#include "engine/math/vector.h"

namespace vp {

struct Ray {
  Vec3 origin;
  Vec3 direction;  ///< Unit length, or zero.

  constexpr Ray() = default;
  /// Normalises the direction.
  Ray(Vec3 origin, Vec3 direction) : origin(origin), direction(direction.Normalized()) {}

  constexpr Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// The points with Dot(normal, point) + distance == 0. The normal points to the front side.
struct Plane {
  Vec3 normal;
  float distance = 0.0f;

  constexpr Plane() = default;
  /// The constructors normalise the normal, and only that.
  Plane(Vec3 normal, float distance) : normal(normal.Normalized()), distance(distance) {}
  Plane(Vec3 facing, Vec3 point) : normal(facing.Normalized()), distance(-Dot(normal, point)) {}
  /// Seen from the front, the points run clockwise.
  Plane(Vec3 a, Vec3 b, Vec3 c);

  /// Positive in front.
  constexpr float SignedDistance(Vec3 point) const { return Dot(normal, point) + distance; }
  constexpr Vec3 ClosestPoint(Vec3 point) const { return point - normal * SignedDistance(point); }
  /// Hits either side. On a miss `enter` is 0 for a parallel ray, negative for one pointing away.
  bool Raycast(const Ray& ray, float& enter) const;
};

/// An axis-aligned rectangle from its lowest corner.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static constexpr Rect FromMinMax(Vec2 min, Vec2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }
  static constexpr Rect FromCenterSize(Vec2 center, Vec2 size) {
    return {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  }

  constexpr Vec2 GetMin() const { return {x, y}; }
  constexpr Vec2 GetMax() const { return {x + width, y + height}; }
  constexpr Vec2 GetSize() const { return {width, height}; }
  constexpr Vec2 GetCenter() const { return GetMin() + GetSize() * 0.5f; }

  /// The low edges count as inside, the high edges do not.
  constexpr bool Contains(Vec2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  /// Touching is not overlapping.
  constexpr bool Overlaps(const Rect& r) const {
    return r.x + r.width > x && r.x < x + width && r.y + r.height > y && r.y < y + height;
  }

  constexpr bool operator==(const Rect&) const = default;
};

/// What a camera sees.
struct Frustum {
  /// Left, right, bottom, top, near and far, all facing inward.
  std::array<Plane, 6> planes;

  /// From projection * view.
  static Frustum FromMatrix(const Mat4& worldToClip);

  bool Contains(Vec3 point) const { return IntersectsSphere(point, 0.0f); }
  /// Both tests are conservative: a shape just outside a corner may pass.
  bool Intersects(const Bounds& bounds) const;
  bool IntersectsSphere(Vec3 center, float radius) const;
};

}  // namespace vp
