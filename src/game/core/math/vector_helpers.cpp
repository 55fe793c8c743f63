/*
 * Geometry helpers for directions, angles, lines and planes, written as free functions without
 * shared state. The angle limits measure in degrees and hand back the input untouched while it is
 * inside the limit. The line and plane functions work by projecting with dot products, so the
 * length of a direction decides whether a result is a distance or a fraction.
 */
#include "game/core/math/vector_helpers.h"

#include <array>

namespace vp {
namespace {

Vec3 AxisOfGreatest(Vec3 v) {
  if (v.x >= v.y && v.x >= v.z) return Vec3::Right();
  if (v.y >= v.x && v.y >= v.z) return Vec3::Up();
  return Vec3::Forward();
}

}  // namespace

Vec3 ZoExtensions::Rearranged(Vec3 v, int xIdx, int yIdx, int zIdx) {
  const std::array components{v.x, v.y, v.z};
  return {components.at(xIdx), components.at(yIdx), components.at(zIdx)};
}

void ZoExtensions::GetNormalAndMagnitude(Vec3 v, Vec3& normal, float& magnitude) {
  magnitude = v.Length();
  normal = v / magnitude;
}

Vec3 ZoExtensions::AxisOfLargestComponent(Vec3 v) { return AxisOfGreatest(Abs(v)); }

// Negation turns the smallest size into the greatest value: (3, -1, 2) becomes (-3, -1, -2), which
// picks y.
Vec3 ZoExtensions::AxisOfSmallestComponent(Vec3 v) { return AxisOfGreatest(-Abs(v)); }

Vec3 ZoExtensions::withNaNRemoved(Vec3 v, float replaceValue) {
  for (int axis = 0; axis < 3; ++axis) {
    if (std::isnan(v[axis])) v[axis] = replaceValue;
  }
  return v;
}

Vec3 ZoExtensions::withMaxMagnitude(Vec3 v, float maxMagnitude) {
  const float length = v.Length();
  // Taking the smaller length leaves short vectors at their own size instead of stretching them to
  // the maximum.
  return std::isnan(length) ? Vec3() : v.Normalized() * Math::Min(maxMagnitude, length);
}

Vec3 ZoExtensions::ClampAngleFromNormal(Vec3 v, Vec3 normal, float maxDegrees) {
  // Angle is in degrees, but RotateTowards takes radians, hence the conversion.
  if (Angle(v, normal) >= maxDegrees)
    return RotateTowards(normal, v, maxDegrees * Math::kDegToRad, 0.0f);
  return v;
}

Vec3 ZoExtensions::ClampAngleFromNormalOnPlane(Vec3 v, Vec3 normal, Vec3 planeNormal,
                                               float maxDegrees) {
  // Measured from v to the normal, so its sign is already the direction that brings v back. With
  // -50 and a limit of 30, the excess is 20 and v turns by -20.
  const float wayBack =
      SignedAngle(ProjectOnPlane(v, planeNormal).Normalized(), normal, planeNormal);
  const float excess = Math::Abs(wayBack) - maxDegrees;
  return excess >= 0.0f ? Quat::AngleAxis(Math::Sign(wayBack) * excess, planeNormal) * v : v;
}

float ZoExtensions::SignedAngleOnPlane(Vec3 from, Vec3 to, Vec3 planeNormal) {
  return SignedAngle(from, ProjectOnPlane(to, planeNormal).Normalized(), planeNormal);
}

float ZoExtensions::SignedClampedAngleOnPlane(Vec3 from, Vec3 to, Vec3 planeNormal, float clampMin,
                                              float clampMax) {
  return Math::Clamp(SignedAngleOnPlane(from, to, planeNormal), clampMin, clampMax);
}

bool ZoExtensions::IsPointInCylinder(Vec3 point, float radius, Vec3 cylinderCenter,
                                     float lowerExtent, float upperExtent) {
  const Vec3 offset = point - cylinderCenter;
  return offset.XZ().LengthSquared() <= radius * radius && offset.y >= lowerExtent &&
         offset.y <= upperExtent;
}

float ZoUtil::GetClosestLineSegT(Vec3 point, Vec3 segStart, Vec3 segEnd) {
  const Vec3 segment = segEnd - segStart;
  const float lengthSquared = segment.LengthSquared();
  // Dividing by the squared length makes this a fraction of the segment: on (4, 0, 0), a point at
  // x = 1 gives 4 / 16 = 0.25.
  return lengthSquared == 0.0f ? 0.0f : Dot(point - segStart, segment) / lengthSquared;
}

Vec3 ZoUtil::FindNearestPointOnLine(Vec3 origin, Vec3 end, Vec3 point) {
  const Vec3 direction = (end - origin).Normalized();
  // The direction has unit length, so this dot product is a distance. On a segment 4 long, a
  // projection of 6 is cut to 4, the end.
  return origin +
         direction * Math::Clamp(Dot(point - origin, direction), 0.0f, Distance(origin, end));
}

Vec3 ZoUtil::DiskVectorFromRadians(float theta) {
  return {Math::Cos(theta), 0.0f, Math::Sin(theta)};
}

Vec3 ZoUtil::DiskVectorFromRadians(float theta, Vec3 planeDir) {
  // The rotation that takes up to planeDir carries the ground circle with it, and so also decides
  // where theta 0 points.
  return Quat::FromTo(Vec3::Up(), planeDir) * DiskVectorFromRadians(theta);
}

bool QuarnTools::LinePlaneIntersection(Vec3& intersection, Vec3 pointOnLine, Vec3 dirVec,
                                       Vec3 planeNormal, Vec3 planeOrigin) {
  intersection = Vec3::Zero();
  const float approach = Dot(dirVec, planeNormal);
  if (approach == 0.0f) return false;
  // The gap along the normal divided by the approach is the distance along the line: 10 above a
  // plane, descending at 45 degrees, gives -10 / -0.707, about 14.1. A negative distance is
  // accepted, so a plane behind the point still counts as hit.
  intersection =
      pointOnLine + dirVec.Normalized() * (Dot(planeOrigin - pointOnLine, planeNormal) / approach);
  return true;
}

bool QuarnTools::IsLookingAt(Vec3 from, Vec3 forward, Vec3 position, float threshold) {
  const Vec3 toPosition = position - from;
  if (toPosition.Length() <= 0.0f) return false;
  // A threshold of 0.5 accepts directions less than 60 degrees from forward.
  return Dot(forward, toPosition.Normalized()) > threshold;
}

}  // namespace vp
