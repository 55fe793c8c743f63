#pragma once

#include "engine/math/quat.h"

namespace vp::ZoExtensions {

constexpr Vec3 withX(Vec3 v, float x) { return v.WithX(x); }
constexpr Vec3 withY(Vec3 v, float y) { return v.WithY(y); }
constexpr Vec3 withZ(Vec3 v, float z) { return v.WithZ(z); }
constexpr Vec2 XZ(Vec3 v) { return v.XZ(); }
constexpr Vec3 asXzVector3(Vec2 p, float y = 0.0f) { return {p.x, y, p.y}; }
constexpr Vec3 asXyVector3(Vec2 p, float z = 0.0f) { return {p.x, p.y, z}; }
constexpr Vec4 asVector4(Vec3 v, float w) { return Vec4(v, w); }
constexpr Vec3 asVector3(Vec4 q) { return q.XYZ(); }
constexpr Vec2 asVector2(Vec4 q) { return q.XY(); }
/// Does not normalise.
constexpr Quat AsQuaternion(Vec4 q) { return {q.x, q.y, q.z, q.w}; }
constexpr Vec4 AsVector4(Quat r) { return {r.x, r.y, r.z, r.w}; }
/// Picks components by index. Throws for an index outside 0..2.
Vec3 Rearranged(Vec3 v, int xIdx, int yIdx, int zIdx);
constexpr Vec3 multComponents(Vec3 a, Vec3 b) { return Scale(a, b); }

constexpr bool IsZeroLength(Vec3 v, float tolerance = kVectorTolerance) {
  return v.LengthSquared() <= tolerance * tolerance;
}
constexpr float MaxComponent(Vec3 v) { return Math::Max(v.x, v.y, v.z); }
constexpr float MinComponent(Vec3 v) { return Math::Min(v.x, v.y, v.z); }
constexpr float ManhattanMagnitude(Vec2 v) { return Math::Abs(v.x) + Math::Abs(v.y); }
constexpr float ManhattanMagnitude(Vec3 v) { return ManhattanMagnitude(v.XY()) + Math::Abs(v.z); }
/// The normal of a zero vector is not finite.
void GetNormalAndMagnitude(Vec3 v, Vec3& normal, float& magnitude);
/// The positive unit axis, by absolute value. Ties go to x, then y.
Vec3 AxisOfLargestComponent(Vec3 v);
Vec3 AxisOfSmallestComponent(Vec3 v);
Vec3 withNaNRemoved(Vec3 v, float replaceValue = 0.0f);
/// Zero if the length is NaN.
Vec3 withMaxMagnitude(Vec3 v, float maxMagnitude);

/// From `maxDegrees` on, gives `normal` (at its own length) turned that far toward `v`.
Vec3 ClampAngleFromNormal(Vec3 v, Vec3 normal, float maxDegrees);
/// Limits only the turn about `planeNormal`; the part of `v` along it stays.
Vec3 ClampAngleFromNormalOnPlane(Vec3 v, Vec3 normal, Vec3 planeNormal, float maxDegrees);
/// Degrees. Only `to` is projected onto the plane.
float SignedAngleOnPlane(Vec3 from, Vec3 to, Vec3 planeNormal);
float SignedClampedAngleOnPlane(Vec3 from, Vec3 to, Vec3 planeNormal, float clampMin,
                                float clampMax);

/// The cylinder is upright and its surface counts. Extents are heights relative to the centre.
bool IsPointInCylinder(Vec3 point, float radius, Vec3 cylinderCenter, float lowerExtent,
                       float upperExtent);

}  // namespace vp::ZoExtensions

namespace vp::ExtensionMethods {

constexpr Vec3 Flatten(Vec3 v) { return v.WithY(0.0f); }

}  // namespace vp::ExtensionMethods

namespace vp::ZoUtil {

/// Below 0 before the start, above 1 past the end; 0 for a segment without length.
float GetClosestLineSegT(Vec3 point, Vec3 segStart, Vec3 segEnd);
/// Stays between `origin` and `end`.
Vec3 FindNearestPointOnLine(Vec3 origin, Vec3 end, Vec3 point);
/// A unit vector in the ground plane, or in the plane whose normal is `planeDir`.
Vec3 DiskVectorFromRadians(float theta);
Vec3 DiskVectorFromRadians(float theta, Vec3 planeDir);

}  // namespace vp::ZoUtil

namespace vp::QuarnTools {

/// False, with a zero point, for a parallel line. `dirVec` must have unit length.
bool LinePlaneIntersection(Vec3& intersection, Vec3 pointOnLine, Vec3 dirVec, Vec3 planeNormal,
                           Vec3 planeOrigin);

/// Whether the direction from `from` to `position` lies within the cone about `forward` whose
/// cosine is `threshold`. `forward` must have unit length; a position at `from` is not looked at.
bool IsLookingAt(Vec3 from, Vec3 forward, Vec3 position, float threshold);

/// NaN for an empty list.
template <typename Range>
Vec2 AverageVec2Array(const Range& arr) {
  Vec2 sum;
  for (const Vec2 v : arr) sum += v;
  return sum / static_cast<float>(arr.size());
}

}  // namespace vp::QuarnTools
