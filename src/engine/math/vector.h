#pragma once

#include "engine/math/scalar.h"

namespace vp {

/// Vectors closer than this are equal, and one no longer than this has no direction.
inline constexpr float kVectorTolerance = 1e-5f;

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x, float y) : x(x), y(y) {}

  static constexpr Vec2 Zero() { return {}; }
  static constexpr Vec2 One() { return Splat(1.0f); }
  static constexpr Vec2 Right() { return {1.0f, 0.0f}; }
  static constexpr Vec2 Left() { return {-1.0f, 0.0f}; }
  static constexpr Vec2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vec2 Down() { return {0.0f, -1.0f}; }
  static constexpr Vec2 Splat(float value) { return {value, value}; }

  constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
  constexpr float operator[](int axis) const { return axis == 0 ? x : y; }

  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator+(Vec2 v) const { return {x + v.x, y + v.y}; }
  constexpr Vec2 operator-(Vec2 v) const { return {x - v.x, y - v.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  friend constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
  constexpr Vec2& operator+=(Vec2 v) { return *this = *this + v; }
  constexpr Vec2& operator-=(Vec2 v) { return *this = *this - v; }
  constexpr Vec2& operator*=(float s) { return *this = *this * s; }
  constexpr Vec2& operator/=(float s) { return *this = *this / s; }

  /// True within kVectorTolerance. Where every bit counts, use ExactlyEquals.
  constexpr bool operator==(const Vec2& v) const {
    return (*this - v).LengthSquared() < kVectorTolerance * kVectorTolerance;
  }
  constexpr bool ExactlyEquals(Vec2 v) const { return x == v.x && y == v.y; }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }

  constexpr float LengthSquared() const { return x * x + y * y; }
  float Length() const { return std::sqrt(LengthSquared()); }
  /// Zero for a vector no longer than kVectorTolerance.
  Vec2 Normalized() const {
    const float length = Length();
    return length > kVectorTolerance ? *this / length : Vec2();
  }
};

constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
constexpr float DistanceSquared(Vec2 a, Vec2 b) { return (a - b).LengthSquared(); }
/// The product, component by component.
constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
constexpr Vec2 Min(Vec2 a, Vec2 b) { return {Math::Min(a.x, b.x), Math::Min(a.y, b.y)}; }
constexpr Vec2 Max(Vec2 a, Vec2 b) { return {Math::Max(a.x, b.x), Math::Max(a.y, b.y)}; }
constexpr Vec2 Abs(Vec2 v) { return Max(v, -v); }
constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
/// `t` is clamped to 0..1.
constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
/// Never overshoots. A negative `maxDistance` moves away.
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistance);
Vec2 ClampLength(Vec2 v, float maxLength);
/// A quarter turn anticlockwise.
constexpr Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }
/// Degrees, 0..180; 0 if either vector is zero.
float Angle(Vec2 from, Vec2 to);
/// Degrees, -180..180, anticlockwise positive.
float SignedAngle(Vec2 from, Vec2 to);

/// Space is left-handed: +x right, +y up, +z forward. Lengths are metres.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr explicit Vec3(Vec2 xy, float z = 0.0f) : x(xy.x), y(xy.y), z(z) {}

  static constexpr Vec3 Zero() { return {}; }
  static constexpr Vec3 One() { return Splat(1.0f); }
  static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }
  static constexpr Vec3 Splat(float value) { return {value, value, value}; }

  constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
  constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator+(Vec3 v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr Vec3 operator-(Vec3 v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  friend constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
  constexpr Vec3& operator+=(Vec3 v) { return *this = *this + v; }
  constexpr Vec3& operator-=(Vec3 v) { return *this = *this - v; }
  constexpr Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr Vec3& operator/=(float s) { return *this = *this / s; }

  /// True within kVectorTolerance. Where every bit counts, use ExactlyEquals.
  constexpr bool operator==(const Vec3& v) const {
    return (*this - v).LengthSquared() < kVectorTolerance * kVectorTolerance;
  }
  constexpr bool ExactlyEquals(Vec3 v) const { return x == v.x && y == v.y && z == v.z; }
  bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  constexpr float LengthSquared() const { return x * x + y * y + z * z; }
  float Length() const { return std::sqrt(LengthSquared()); }
  /// Zero for a vector no longer than kVectorTolerance.
  Vec3 Normalized() const {
    const float length = Length();
    return length > kVectorTolerance ? *this / length : Vec3();
  }

  constexpr Vec2 XY() const { return {x, y}; }
  constexpr Vec2 XZ() const { return {x, z}; }
  constexpr Vec3 WithX(float value) const { return {value, y, z}; }
  constexpr Vec3 WithY(float value) const { return {x, value, z}; }
  constexpr Vec3 WithZ(float value) const { return {x, y, value}; }
};

constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
constexpr float DistanceSquared(Vec3 a, Vec3 b) { return (a - b).LengthSquared(); }
/// The product, component by component.
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
constexpr Vec3 Min(Vec3 a, Vec3 b) {
  return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z)};
}
constexpr Vec3 Max(Vec3 a, Vec3 b) {
  return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z)};
}
constexpr Vec3 Abs(Vec3 v) { return Max(v, -v); }
constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
/// `t` is clamped to 0..1.
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
/// Never overshoots. A negative `maxDistance` moves away.
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance);
Vec3 ClampLength(Vec3 v, float maxLength);
/// Cross(Right, Up) is Forward.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
/// Degrees, 0..180; 0 if either vector is zero.
float Angle(Vec3 from, Vec3 to);
/// Angle, negated where the turn runs against `axis`. The vectors are not flattened first.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
/// The part of `v` along `direction`, which may have any length; zero for a zero direction.
Vec3 Project(Vec3 v, Vec3 direction);
/// `v` without its part along `normal`, which may have any length.
Vec3 ProjectOnPlane(Vec3 v, Vec3 normal);
/// Mirrors `v` in the plane with the unit normal `normal`.
constexpr Vec3 Reflect(Vec3 v, Vec3 normal) { return v - normal * (2.0f * Dot(v, normal)); }
/// Some unit vector at a right angle to `v`.
Vec3 AnyPerpendicular(Vec3 v);
/// Blends direction by angle and length linearly. `t` is clamped to 0..1.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Vec3 SlerpUnclamped(Vec3 a, Vec3 b, float t);
/// Turns by at most `maxRadians` (not degrees) and changes length by at most `maxLengthDelta`.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta);
/// Math::SmoothDamp for a point.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = Math::kInfinity);

struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  constexpr Vec4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr explicit Vec4(Vec3 xyz, float w = 0.0f) : x(xyz.x), y(xyz.y), z(xyz.z), w(w) {}

  static constexpr Vec4 Zero() { return {}; }
  static constexpr Vec4 One() { return Splat(1.0f); }
  static constexpr Vec4 Splat(float value) { return {value, value, value, value}; }

  constexpr float& operator[](int axis) {
    return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w;
  }
  constexpr float operator[](int axis) const {
    return axis == 0 ? x : axis == 1 ? y : axis == 2 ? z : w;
  }

  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4 operator+(Vec4 v) const { return {x + v.x, y + v.y, z + v.z, w + v.w}; }
  constexpr Vec4 operator-(Vec4 v) const { return {x - v.x, y - v.y, z - v.z, w - v.w}; }
  constexpr Vec4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
  constexpr Vec4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
  friend constexpr Vec4 operator*(float s, Vec4 v) { return v * s; }
  constexpr Vec4& operator+=(Vec4 v) { return *this = *this + v; }
  constexpr Vec4& operator-=(Vec4 v) { return *this = *this - v; }
  constexpr Vec4& operator*=(float s) { return *this = *this * s; }
  constexpr Vec4& operator/=(float s) { return *this = *this / s; }

  /// True within kVectorTolerance. Where every bit counts, use ExactlyEquals.
  constexpr bool operator==(const Vec4& v) const {
    return (*this - v).LengthSquared() < kVectorTolerance * kVectorTolerance;
  }
  constexpr bool ExactlyEquals(Vec4 v) const {
    return x == v.x && y == v.y && z == v.z && w == v.w;
  }
  bool IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
  }

  constexpr float LengthSquared() const { return x * x + y * y + z * z + w * w; }
  float Length() const { return std::sqrt(LengthSquared()); }
  /// Zero for a vector no longer than kVectorTolerance.
  Vec4 Normalized() const {
    const float length = Length();
    return length > kVectorTolerance ? *this / length : Vec4();
  }

  constexpr Vec2 XY() const { return {x, y}; }
  constexpr Vec3 XYZ() const { return {x, y, z}; }
};

constexpr float Dot(Vec4 a, Vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float Distance(Vec4 a, Vec4 b) { return (a - b).Length(); }
constexpr float DistanceSquared(Vec4 a, Vec4 b) { return (a - b).LengthSquared(); }
/// The product, component by component.
constexpr Vec4 Scale(Vec4 a, Vec4 b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
constexpr Vec4 Min(Vec4 a, Vec4 b) {
  return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z), Math::Min(a.w, b.w)};
}
constexpr Vec4 Max(Vec4 a, Vec4 b) {
  return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z), Math::Max(a.w, b.w)};
}
constexpr Vec4 Abs(Vec4 v) { return Max(v, -v); }
constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
/// `t` is clamped to 0..1.
constexpr Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
/// Never overshoots. A negative `maxDistance` moves away.
Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistance);

struct Vec2Int {
  int x = 0;
  int y = 0;

  constexpr Vec2Int operator+(Vec2Int v) const { return {x + v.x, y + v.y}; }
  constexpr Vec2Int operator-(Vec2Int v) const { return {x - v.x, y - v.y}; }
  constexpr Vec2Int operator*(int s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2Int&) const = default;
  constexpr Vec2 ToFloat() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

inline Vec2Int FloorToInt(Vec2 v) { return {Math::FloorToInt(v.x), Math::FloorToInt(v.y)}; }
inline Vec2Int RoundToInt(Vec2 v) { return {Math::RoundToInt(v.x), Math::RoundToInt(v.y)}; }
inline Vec2Int CeilToInt(Vec2 v) { return {Math::CeilToInt(v.x), Math::CeilToInt(v.y)}; }

struct Vec3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vec3Int operator+(Vec3Int v) const { return {x + v.x, y + v.y, z + v.z}; }
  constexpr Vec3Int operator-(Vec3Int v) const { return {x - v.x, y - v.y, z - v.z}; }
  constexpr Vec3Int operator*(int s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3Int&) const = default;
  constexpr Vec3 ToFloat() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
};

inline Vec3Int FloorToInt(Vec3 v) {
  return {Math::FloorToInt(v.x), Math::FloorToInt(v.y), Math::FloorToInt(v.z)};
}
inline Vec3Int RoundToInt(Vec3 v) {
  return {Math::RoundToInt(v.x), Math::RoundToInt(v.y), Math::RoundToInt(v.z)};
}
inline Vec3Int CeilToInt(Vec3 v) {
  return {Math::CeilToInt(v.x), Math::CeilToInt(v.y), Math::CeilToInt(v.z)};
}

}  // namespace vp
