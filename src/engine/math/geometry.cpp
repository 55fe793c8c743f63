/*
 * Builds planes and frustums and tests rays, boxes and spheres against them. A shape is rejected
 * only when it lies wholly behind one plane.
 */
#include "engine/math/geometry.h"

#include "engine/math/mat4.h"

namespace vp {
namespace {

Plane PlaneFromEquation(Vec4 equation) {
  const float length = equation.XYZ().Length();
  return length > 0.0f ? Plane(equation.XYZ() / length, equation.w / length) : Plane();
}

}  // namespace

Plane::Plane(Vec3 a, Vec3 b, Vec3 c)
    : Plane(Cross((b - a).Normalized(), (c - a).Normalized()), a) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float approach = Dot(ray.direction, normal);
  // A ray that starts on the plane also gets 0, and so counts as a miss.
  enter = Math::Approximately(approach, 0.0f) ? 0.0f : -SignedDistance(ray.origin) / approach;
  return enter > 0.0f;
}

Frustum Frustum::FromMatrix(const Mat4& worldToClip) {
  Frustum frustum;
  const Vec4 w = worldToClip.GetRow(3);
  for (int axis = 0; axis < 3; ++axis) {
    // Inside the clip volume -w <= x <= w, so w + x and w - x are both at least 0. Each sum of
    // rows is therefore an inward plane.
    frustum.planes[2 * axis] = PlaneFromEquation(w + worldToClip.GetRow(axis));
    frustum.planes[2 * axis + 1] = PlaneFromEquation(w - worldToClip.GetRow(axis));
  }
  return frustum;
}

bool Frustum::Intersects(const Bounds& bounds) const {
  for (const Plane& plane : planes) {
    // The dot product is the box's reach along the normal: with reach 2, a centre 3 behind the
    // plane is out.
    if (plane.SignedDistance(bounds.center) < -Dot(Abs(plane.normal), bounds.extents)) return false;
  }
  return true;
}

bool Frustum::IntersectsSphere(Vec3 center, float radius) const {
  for (const Plane& plane : planes) {
    if (plane.SignedDistance(center) < -radius) return false;
  }
  return true;
}

}  // namespace vp
