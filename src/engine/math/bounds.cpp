/*
 * Grows, transforms and tests boxes held as a centre and half-sizes. Growing goes through the low
 * and high corners and rebuilds both fields, while the ray test works on the centre and extents
 * directly, one axis at a time.
 */
#include "engine/math/bounds.h"

#include "engine/math/geometry.h"
#include "engine/math/mat4.h"

namespace vp {

std::array<Vec3, 8> Bounds::GetCorners() const {
  std::array<Vec3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const Vec3 side(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
    corners[i] = center + Scale(extents, side);
  }
  return corners;
}

void Bounds::Encapsulate(Vec3 point) {
  *this = FromMinMax(Min(GetMin(), point), Max(GetMax(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  *this = FromMinMax(Min(GetMin(), other.GetMin()), Max(GetMax(), other.GetMax()));
}

Bounds Bounds::Transformed(const Mat4& transform) const {
  Vec3 reach;
  // A matrix column is where an axis lands, so the absolute columns scaled by the extents add up
  // to the new half-size. Extents (1, 1, 0) turned 45 degrees about z reach about (1.41, 1.41, 0).
  for (int axis = 0; axis < 3; ++axis) reach += Abs(transform.columns[axis].XYZ() * extents[axis]);
  return {transform.TransformPoint(center), reach};
}

// A point is a box of zero extents, so the surface counts here too.
bool Bounds::Contains(Vec3 point) const { return Intersects({point, Vec3()}); }

bool Bounds::Intersects(const Bounds& other) const {
  const Vec3 low = GetMin();
  const Vec3 high = GetMax();
  const Vec3 otherLow = other.GetMin();
  const Vec3 otherHigh = other.GetMax();
  return low.x <= otherHigh.x && high.x >= otherLow.x && low.y <= otherHigh.y &&
         high.y >= otherLow.y && low.z <= otherHigh.z && high.z >= otherLow.z;
}

bool Bounds::IntersectsRay(const Ray& ray) const {
  float distance = 0.0f;
  return IntersectsRay(ray, distance);
}

bool Bounds::IntersectsRay(const Ray& ray, float& distance) const {
  distance = 0.0f;
  float enter = -Math::kInfinity;
  float leave = Math::kInfinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float offset = center[axis] - ray.origin[axis];
    // Dividing by zero would give NaN when the offset is also 0. A parallel ray either misses this
    // slab or puts no limit on the distance.
    if (ray.direction[axis] == 0.0f) {
      if (Math::Abs(offset) > extents[axis]) return false;
      continue;
    }
    const float middle = offset / ray.direction[axis];
    const float half = Math::Abs(extents[axis] / ray.direction[axis]);
    // The ray is inside the box where its spans for the axes overlap. With offset 5, extent 1 and
    // direction 1 this axis allows 4..6.
    enter = Math::Max(enter, middle - half);
    leave = Math::Min(leave, middle + half);
  }
  if (enter > leave || leave < 0.0f) return false;
  distance = enter;
  return true;
}

}  // namespace vp
