/*
 * Provides power easing, sampling of evenly spaced values and two curve helpers. The samplers
 * share one template and differ only in the blend they hand it.
 */
#include "game/core/math/interpolation.h"

#include <stdexcept>

#include "engine/math/curve.h"
#include "game/core/math/rotation_helpers.h"

namespace vp {
namespace {

// A generic lambda lets the element type pick the Lerp overload.
constexpr auto kLerp = [](auto a, auto b, float t) { return Lerp(a, b, t); };

}  // namespace

float ZoUtil::EaseExp(float t, EasingFunctions function, float expPow) {
  t = Math::Clamp01(t);
  switch (function) {
    case EasingFunctions::EaseIn:
      return Math::Pow(t, expPow);
    case EasingFunctions::EaseOut:
      return 1.0f - Math::Pow(1.0f - t, expPow);
    case EasingFunctions::EaseInOut:
      // With a power of 2, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
      return t < 0.5f ? 0.5f * Math::Pow(2.0f * t, expPow)
                      : 1.0f - 0.5f * Math::Pow(2.0f - 2.0f * t, expPow);
  }
  throw std::invalid_argument("Unknown easing function");
}

float ZoUtil::SmoothSampleArray(const std::vector<float>& arr, float t) {
  return SmoothSampleArray(arr, t, &Math::Lerp);
}

Vec3 ZoUtil::SmoothSampleArray(const std::vector<Vec3>& arr, float t) {
  // Of five values, 0.6 lands at position 2.4, so the third and fourth blend by 0.4.
  return SmoothSampleArray(arr, t, kLerp);
}

Vec4 ZoUtil::SmoothSampleArray(const std::vector<Vec4>& arr, float t) {
  return SmoothSampleArray(arr, t, kLerp);
}

Quat ZoUtil::SmoothSampleArray(const std::vector<Quat>& arr, float t) {
  return SmoothSampleArray(arr, t, &RobustLerp);
}

Quat ZoUtil::SmoothSampleQuaternionArray(const std::vector<Quat>& arr, float t) {
  return SmoothSampleArray(arr, t, kLerp);
}

float ZoExtensions::GetDuration(const Curve& curve) { return curve.GetEndTime(); }

Curve QuarnHelpers::InvertCurve(const Curve& ac) {
  Curve inverse;
  // Tangents are not carried over, so the inverse matches at the keys but not necessarily between
  // them.
  for (const CurveKey& key : ac.GetKeys()) inverse.AddKey({.time = key.value, .value = key.time});
  return inverse;
}

}  // namespace vp
