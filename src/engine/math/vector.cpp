/*
 * Implements the vector operations that need a root, an angle or a rotation. The templates serve
 * several vector sizes, and the 2D angles are computed in 3D with z = 0. Slerp and RotateTowards
 * treat direction and length separately: TurnTowards rotates a unit vector, then the result is
 * scaled to the new length.
 */
#include "engine/math/vector.h"

#include "engine/math/quat.h"

namespace vp {
namespace {

template <typename Vector>
Vector StepTowards(Vector current, Vector target, float maxDistance) {
  const Vector offset = target - current;
  const float distance = offset.Length();
  // Without the zero test, a negative `maxDistance` at the target would divide zero by zero.
  if (distance == 0.0f || distance <= maxDistance) return target;
  return current + offset / distance * maxDistance;
}

template <typename Vector>
Vector Shorten(Vector v, float maxLength) {
  return v.LengthSquared() > maxLength * maxLength ? v / v.Length() * maxLength : v;
}

/// Turns the unit vector `from` toward the unit vector `to`; opposite ones take any great circle.
Vec3 TurnTowards(Vec3 from, Vec3 to, float degrees) {
  // Parallel vectors have no cross product to turn about, and Normalized reports that as exactly
  // zero.
  Vec3 axis = Cross(from, to).Normalized();
  if (axis == Vec3::Zero()) axis = AnyPerpendicular(from);
  return Quat::AngleAxis(degrees, axis) * from;
}

}  // namespace

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
  return StepTowards(current, target, maxDistance);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  return StepTowards(current, target, maxDistance);
}

Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance) {
  return StepTowards(current, target, maxDistance);
}

Vec2 ClampLength(Vec2 v, float maxLength) { return Shorten(v, maxLength); }

Vec3 ClampLength(Vec3 v, float maxLength) { return Shorten(v, maxLength); }

float Angle(Vec2 from, Vec2 to) { return Angle(Vec3(from), Vec3(to)); }

float SignedAngle(Vec2 from, Vec2 to) { return SignedAngle(Vec3(from), Vec3(to), Vec3::Forward()); }

float Angle(Vec3 from, Vec3 to) {
  constexpr float kSmallestLengthProduct = 1e-15f;
  if (from.Length() * to.Length() < kSmallestLengthProduct) return 0.0f;
  // Both arguments carry the factor |from| * |to|, which cancels, so nothing needs normalising.
  // Unlike an arc cosine, this stays accurate near 0 and 180 degrees.
  return Math::Atan2(Cross(from, to).Length(), Dot(from, to)) * Math::kRadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  // Sign counts zero as positive, so opposite vectors give +180.
  return Angle(from, to) * Math::Sign(Dot(axis, Cross(from, to)));
}

Vec3 Project(Vec3 v, Vec3 direction) {
  const float lengthSquared = direction.LengthSquared();
  if (lengthSquared < std::numeric_limits<float>::min()) return {};
  // Dividing by the squared length makes up for an unnormalised direction: (3, 4, 0) on (2, 0, 0)
  // gives 2 * 6 / 4 = 3 along x.
  return direction * Dot(v, direction) / lengthSquared;
}

Vec3 ProjectOnPlane(Vec3 v, Vec3 normal) { return v - Project(v, normal); }

Vec3 AnyPerpendicular(Vec3 v) {
  const Vec3 unit = v.Normalized();
  // The helper must not be nearly parallel to `v`, or little would remain after the projection. A
  // zero `v` ends up with Up.
  const Vec3 helper = Math::Abs(unit.y) < 0.9f ? Vec3::Up() : Vec3::Right();
  return ProjectOnPlane(helper, unit).Normalized();
}

Vec3 Slerp(Vec3 a, Vec3 b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }

Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t) {
  const float lengthA = a.Length();
  const float lengthB = b.Length();
  // A vector without a direction cannot be turned, so the blend is a straight line.
  if (lengthA < kVectorTolerance || lengthB < kVectorTolerance) return LerpUnclamped(a, b, t);
  const Vec3 direction = TurnTowards(a / lengthA, b / lengthB, Angle(a, b) * t);
  return direction * Math::LerpUnclamped(lengthA, lengthB, t);
}

Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
  const float length = current.Length();
  const float targetLength = target.Length();
  if (length < kVectorTolerance || targetLength < kVectorTolerance) {
    return MoveTowards(current, target, maxLengthDelta);
  }
  const float angle = Angle(current, target);
  // A negative `maxRadians` turns away, but no further than directly opposite the target. At 150
  // degrees apart, -1 radian (about -57) is limited to -30.
  const float turn = Math::Max(maxRadians * Math::kRadToDeg, angle - 180.0f);
  const Vec3 goal = target / targetLength;
  const Vec3 direction = turn >= angle ? goal : TurnTowards(current / length, goal, turn);
  return direction * Math::MoveTowards(length, targetLength, maxLengthDelta);
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  // Limits the distance for the whole vector, so the pull keeps its direction, which a limit per
  // axis would not. Infinity is passed on unscaled because infinity times a zero `smoothTime` is
  // NaN.
  Vec3 next =
      MoveTowards(current, target, maxSpeed == Math::kInfinity ? maxSpeed : maxSpeed * smoothTime);
  for (int axis = 0; axis < 3; ++axis) {
    // `next[axis]` is still the limited target when read, and is then overwritten with the new
    // position.
    next[axis] = Math::SmoothDamp(current[axis], next[axis], velocity[axis], smoothTime, deltaTime);
  }
  return next;
}

}  // namespace vp
