/*
 * Builds, converts and blends rotations. LookRotation squares up its axes for FromAxes, and falls
 * back on FromTo and then AngleAxis when the up vector is no help. Input without a usable
 * direction or length gives the identity. Blends renormalise their result and take the shorter way
 * round.
 */
#include "engine/math/quat.h"

#include <glm/gtc/quaternion.hpp>

namespace vp {
namespace {

glm::quat ToGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
glm::vec3 ToGlm(Vec3 v) { return {v.x, v.y, v.z}; }
Quat FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }

/// Degrees in 0..360. Rounding noise just under zero reads 0, not 360.
float ToPositiveDegrees(double radians) {
  constexpr float kNoise = 1e-4f;
  const auto degrees = static_cast<float>(glm::degrees(radians));
  // -90 becomes 270, while -0.00005 becomes 0.
  return degrees < -kNoise ? degrees + 360.0f : Math::Max(degrees, 0.0f);
}

}  // namespace

Quat Quat::Euler(Vec3 degrees) {
  const Vec3 half = degrees * (0.5f * Math::kDegToRad);
  const Quat pitch(std::sin(half.x), 0.0f, 0.0f, std::cos(half.x));
  const Quat yaw(0.0f, std::sin(half.y), 0.0f, std::cos(half.y));
  const Quat roll(0.0f, 0.0f, std::sin(half.z), std::cos(half.z));
  // Products act from right to left: roll about z, then pitch about x, then yaw about y. ToEuler
  // undoes exactly this order.
  return yaw * pitch * roll;
}

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  constexpr float kShortestAxis = 1e-6f;
  const float length = axis.Length();
  // The negated test also sends a NaN length to the identity.
  if (!(length > kShortestAxis)) return {};
  const float half = degrees * (0.5f * Math::kDegToRad);
  const Vec3 v = axis * (std::sin(half) / length);
  return {v.x, v.y, v.z, std::cos(half)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  forward = forward.Normalized();
  if (forward == Vec3::Zero()) return {};
  const Vec3 right = Cross(up.Normalized(), forward).Normalized();
  // `up` is zero or parallel to `forward`, so nothing fixes the roll.
  if (right == Vec3::Zero()) return FromTo(Vec3::Forward(), forward);
  return FromAxes(right, Cross(forward, right), forward);
}

Quat Quat::FromTo(Vec3 from, Vec3 to) {
  from = from.Normalized();
  to = to.Normalized();
  if (from == Vec3::Zero() || to == Vec3::Zero()) return {};
  const Vec3 axis = Cross(from, to);
  // Opposite directions have no cross product, yet need a half turn, for which any perpendicular
  // axis will do.
  if (axis == Vec3::Zero() && Dot(from, to) < 0.0f)
    return AngleAxis(180.0f, AnyPerpendicular(from));
  return AngleAxis(Angle(from, to), axis);
}

Quat Quat::FromAxes(Vec3 right, Vec3 up, Vec3 forward) {
  const glm::quat q = glm::quat_cast(glm::mat3(ToGlm(right), ToGlm(up), ToGlm(forward)));
  // The axes must be unit length, at right angles and not mirrored. q and -q are the same
  // rotation; the one with w >= 0 is chosen.
  return FromGlm(q.w < 0.0f ? -q : q).Normalized();
}

Vec3 Quat::ToEuler() const {
  constexpr double kPoleCosine = 1e-5;
  const glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(w, x, y, z)));
  // Never negative, so pitch stays within 90 degrees of level: Euler angles (100, 0, 0) come back
  // as (80, 180, 180).
  const double pitchCosine = std::hypot(m[2].x, m[2].z);
  const float pitch = ToPositiveDegrees(std::atan2(-m[2].y, pitchCosine));
  // Looking straight up or down, yaw and roll turn about the same line and the usual terms are
  // mostly rounding noise. The whole turn goes to yaw.
  if (pitchCosine < kPoleCosine)
    return {pitch, ToPositiveDegrees(std::atan2(-m[0].z, m[0].x)), 0.0f};
  return {pitch, ToPositiveDegrees(std::atan2(m[2].x, m[2].z)),
          ToPositiveDegrees(std::atan2(m[0].y, m[1].y))};
}

void Quat::ToAngleAxis(float& degrees, Vec3& axis) const {
  constexpr float kSmallestSine = 1e-9f;
  const Quat q = Normalized();
  const Vec3 v(q.x, q.y, q.z);
  const float sine = v.Length();
  // Unlike acos of w, atan2 stays accurate for small angles.
  degrees = 2.0f * std::atan2(sine, q.w) * Math::kRadToDeg;
  axis = sine > kSmallestSine ? v / sine : Vec3::Right();
}

Quat Quat::Normalized() const {
  const float length = std::sqrt(LengthSquared());
  if (!(length > 0.0f)) return {};
  return {x / length, y / length, z / length, w / length};
}

float Angle(Quat a, Quat b) {
  // This is the cosine of half the angle. Dropping its sign measures the shorter way, as q and -q
  // are equal rotations.
  const float cosine = Math::Abs(Dot(a, b));
  // Angles below about 0.16 degrees read as 0, which also keeps acos from seeing a value above 1.
  return cosine > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(cosine) * Math::kRadToDeg;
}

Quat Lerp(Quat a, Quat b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }

Quat LerpUnclamped(Quat a, Quat b, float t) {
  // Flips `b` onto the same side as `a`; otherwise the blend could go the long way round.
  const float side = Math::Sign(Dot(a, b));
  return Quat(Math::LerpUnclamped(a.x, b.x * side, t), Math::LerpUnclamped(a.y, b.y * side, t),
              Math::LerpUnclamped(a.z, b.z * side, t), Math::LerpUnclamped(a.w, b.w * side, t))
      .Normalized();
}

Quat Slerp(Quat a, Quat b, float t) { return SlerpUnclamped(a, b, Math::Clamp01(t)); }

Quat SlerpUnclamped(Quat a, Quat b, float t) {
  return FromGlm(glm::slerp(ToGlm(a.Normalized()), ToGlm(b.Normalized()), t)).Normalized();
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = Angle(from, to);
  // An angle of 0 would be a division by zero below, and a step that reaches the target must not
  // overshoot it.
  if (angle == 0.0f || maxDegrees >= angle) return to;
  return SlerpUnclamped(from, to, maxDegrees / angle);
}

}  // namespace vp
