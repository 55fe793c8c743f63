#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

/// Scalar helpers. Angles are degrees, except in the trigonometric functions, which take radians.
namespace vp::Math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kTwoPi = 2.0f * kPi;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kMaxFloat = std::numeric_limits<float>::max();
inline constexpr float kLowestFloat = std::numeric_limits<float>::lowest();
/// The smallest float above zero. It is no tolerance: see Approximately.
inline constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
inline constexpr int kMaxInt = std::numeric_limits<int>::max();
inline constexpr int kLowestInt = std::numeric_limits<int>::lowest();

template <typename T>
constexpr T Min(T a, T b) {
  return a < b ? a : b;
}
template <typename T>
constexpr T Max(T a, T b) {
  return a > b ? a : b;
}
template <typename T, typename... More>
constexpr T Min(T a, T b, T c, More... more) {
  return Min<T>(Min(a, b), c, more...);
}
template <typename T, typename... More>
constexpr T Max(T a, T b, T c, More... more) {
  return Max<T>(Max(a, b), c, more...);
}

/// The lower limit is tested first, so crossed limits are legal. NaN passes through.
template <typename T>
constexpr T Clamp(T value, T low, T high) {
  return value < low ? low : (value > high ? high : value);
}
constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

template <typename T>
constexpr T Abs(T value) {
  return value < T{} ? -value : value;
}
/// -1 or +1; zero counts as positive.
constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

inline float Sqrt(float value) { return std::sqrt(value); }
inline float Pow(float base, float exponent) { return std::pow(base, exponent); }
inline float Exp(float exponent) { return std::exp(exponent); }
inline float Log(float value) { return std::log(value); }
inline float Log(float value, float base) { return std::log(value) / std::log(base); }
inline float Sin(float radians) { return std::sin(radians); }
inline float Cos(float radians) { return std::cos(radians); }
inline float Tan(float radians) { return std::tan(radians); }
inline float Asin(float value) { return std::asin(value); }
inline float Acos(float value) { return std::acos(value); }
inline float Atan(float value) { return std::atan(value); }
inline float Atan2(float y, float x) { return std::atan2(y, x); }

inline float Floor(float value) { return std::floor(value); }
inline float Ceil(float value) { return std::ceil(value); }
/// Halves go to the even neighbour.
inline float Round(float value) { return std::nearbyint(value); }
/// Cuts toward zero. Unlike a cast it is defined everywhere: it saturates, and NaN gives 0.
constexpr int TruncateToInt(float value) {
  constexpr float kLimit = 2147483648.0f;
  if (value >= kLimit) return kMaxInt;
  if (value <= -kLimit) return kLowestInt;
  return value == value ? static_cast<int>(value) : 0;
}
inline int FloorToInt(float value) { return TruncateToInt(Floor(value)); }
inline int CeilToInt(float value) { return TruncateToInt(Ceil(value)); }
inline int RoundToInt(float value) { return TruncateToInt(Round(value)); }

/// Equal to about one part in a million. Next to zero that means all but exactly equal.
constexpr bool Approximately(float a, float b) {
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), kEpsilon * 8.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// `t` is clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
/// Where `value` lies from `a` to `b`, clamped to 0..1. Ends may be reversed; equal ends give 0.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
/// Blends from `from` to `to`, flat at both ends. `t` is clamped to 0..1.
constexpr float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = t * t * (3.0f - 2.0f * t);
  return to * t + from * (1.0f - t);
}
/// Never overshoots. A negative `maxDelta` moves away.
constexpr float MoveTowards(float current, float target, float maxDelta) {
  return Abs(target - current) <= maxDelta ? target : current + Sign(target - current) * maxDelta;
}

/// Wraps into 0..length, negative values too.
inline float Repeat(float t, float length) {
  return Clamp(t - Floor(t / length) * length, 0.0f, length);
}
/// Runs from 0 to `length` and back as `t` grows.
inline float PingPong(float t, float length) {
  return length - Abs(Repeat(t, length * 2.0f) - length);
}

/// The shortest turn from one angle to another: above -180, at most 180.
float DeltaAngle(float current, float target);
/// Lerp the short way round. The result is not wrapped.
float LerpAngle(float a, float b, float t);
/// MoveTowards the short way round.
float MoveTowardsAngle(float current, float target, float maxDelta);

/// One step of a critically damped spring that arrives in about `smoothTime` seconds and never
/// overshoots. The caller keeps `velocity` between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

/// The sRGB transfer function, for one channel.
float LinearToGamma(float value);

}  // namespace vp::Math
