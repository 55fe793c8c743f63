#pragma once

#include "engine/math/vector.h"

namespace vp {

/// A rotation. Angles are degrees; +90 about y takes +z to +x. `a * b` applies `b` first.
/// The all-zero quaternion is harmless: it leaves vectors alone and normalises to the identity.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quat Identity() { return {}; }
  /// Yaw (y) * pitch (x) * roll (z).
  static Quat Euler(Vec3 degrees);
  static Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
  /// The axis may have any length; a zero axis gives the identity.
  static Quat AngleAxis(float degrees, Vec3 axis);
  /// Takes +z to `forward` and +y as near to `up` as it can. A zero `forward` gives the identity;
  /// with a zero or parallel `up` it is the shortest turn from +z.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  /// The shortest turn from one direction to another; the identity if either is zero.
  static Quat FromTo(Vec3 from, Vec3 to);
  /// From the images of the three axes, which must be orthonormal. The result has w >= 0.
  static Quat FromAxes(Vec3 right, Vec3 up, Vec3 forward);

  /// The inverse of Euler, each angle in 0..360. Looking straight up or down, the roll reads 0.
  Vec3 ToEuler() const;
  /// The angle is 0..360; without a turn the axis is +x.
  void ToAngleAxis(float& degrees, Vec3& axis) const;

  constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
  Quat Normalized() const;
  constexpr float LengthSquared() const { return x * x + y * y + z * z + w * w; }
  bool IsFinite() const { return std::isfinite(LengthSquared()); }

  constexpr Quat operator*(Quat q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  constexpr Quat& operator*=(Quat q) { return *this = *this * q; }
  constexpr Vec3 operator*(Vec3 v) const {
    const float tx = 2.0f * (y * v.z - z * v.y);
    const float ty = 2.0f * (z * v.x - x * v.z);
    const float tz = 2.0f * (x * v.y - y * v.x);
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
  }

  /// True within about 0.16 degrees. A quaternion does not equal its negation; Angle ignores that.
  constexpr bool operator==(const Quat& q) const {
    return x * q.x + y * q.y + z * q.z + w * q.w > 1.0f - 1e-6f;
  }
  constexpr bool ExactlyEquals(Quat q) const {
    return x == q.x && y == q.y && z == q.z && w == q.w;
  }
};

constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
/// Degrees between two rotations, 0..180; exactly 0 for two that compare equal.
float Angle(Quat a, Quat b);
/// The normalised straight blend, the short way round. `t` is clamped to 0..1.
Quat Lerp(Quat a, Quat b, float t);
Quat LerpUnclamped(Quat a, Quat b, float t);
/// The blend at constant speed, the short way round. `t` is clamped to 0..1.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
/// Never overshoots. A negative `maxDegrees` turns away.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

}  // namespace vp
