#pragma once

#include <functional>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/quat.h"

namespace vp {
class Curve;
}

namespace vp::ZoUtil {

enum class EasingFunctions { EaseIn = 0, EaseOut = 1, EaseInOut = 2 };
VP_ENUM(EasingFunctions, EaseIn, EaseOut, EaseInOut);

/// Power easing of `t`, which is clamped to 0..1. Throws for an unknown function.
float EaseExp(float t, EasingFunctions function, float expPow);

/// The upper bound is excluded.
constexpr bool NumberIsBetween(float val, float min, float max) { return min <= val && val < max; }
constexpr bool NumberIsBetween(int val, int min, int max) { return min <= val && val < max; }

/// Maps one range onto another and never leaves the output range.
constexpr float RemapLerp(float inputMin, float inputMax, float outputMin, float outputMax,
                          float value) {
  return Math::Lerp(outputMin, outputMax, Math::InverseLerp(inputMin, inputMax, value));
}

template <typename T>
using InterpolateFunction = std::function<T(T a, T b, float t)>;

/// Samples evenly spaced values at `t` in 0..1. Throws for an empty list or a `t` off its ends.
template <typename T, typename Interpolator = InterpolateFunction<T>>
T SmoothSampleArray(const std::vector<T>& arr, float t, const Interpolator& interpolator) {
  const int last = static_cast<int>(arr.size()) - 1;
  const float position = static_cast<float>(last) * t;
  const int index = Math::FloorToInt(position);
  const T& before = arr.at(index);
  return interpolator(before, arr[Math::Min(index + 1, last)],
                      position - static_cast<float>(index));
}
float SmoothSampleArray(const std::vector<float>& arr, float t);
Vec3 SmoothSampleArray(const std::vector<Vec3>& arr, float t);
Vec4 SmoothSampleArray(const std::vector<Vec4>& arr, float t);
/// Blends with RobustLerp.
Quat SmoothSampleArray(const std::vector<Quat>& arr, float t);
/// Blends with the plain Lerp.
Quat SmoothSampleQuaternionArray(const std::vector<Quat>& arr, float t);

}  // namespace vp::ZoUtil

namespace vp::ZoExtensions {

/// The time of the last key; 0 without keys.
float GetDuration(const Curve& curve);

}  // namespace vp::ZoExtensions

namespace vp::QuarnHelpers {

/// Swaps time and value of every key, with flat tangents. Of keys with one value the first stays.
Curve InvertCurve(const Curve& ac);

}  // namespace vp::QuarnHelpers
