/*
 * Two small value types, one for floats and one for integers, pair a lower with an upper bound,
 * and clamp, test and draw values against them. Nothing here sorts or checks the bounds.
 */
#pragma once

#include <string>

#include "engine/math/scalar.h"
#include "engine/scene/object.h"

namespace vp {

/// A range that content tunes. Needs min <= max.
struct MinMaxRange {
  float min = 0.0f;
  float max = 0.0f;

  constexpr MinMaxRange() = default;
  constexpr MinMaxRange(float min, float max) : min(min), max(max) {}

  /// Both clamp.
  constexpr float Lerp(float t) const { return Math::Lerp(min, max, t); }
  constexpr float InverseLerp(float value) const { return Math::InverseLerp(min, max, value); }
  constexpr float Clamp(float value) const { return Math::Clamp(value, min, max); }
  // A NaN is never inside, as it fails the comparison.
  constexpr bool ContainsValue(float value) const { return min <= value && value <= max; }
  /// Both ends included.
  float RandomInRange() const;
  std::string ToString() const;

  VP_DESCRIBED(MinMaxRange);
};

struct MinMaxRangeInt {
  int min = 0;
  int max = 0;

  constexpr MinMaxRangeInt() = default;
  constexpr MinMaxRangeInt(int min, int max) : min(min), max(max) {}

  constexpr int Clamp(int value) const { return Math::Clamp(value, min, max); }
  /// Includes `max`.
  constexpr bool ContainsValue(float value) const {
    // The test is made in floats, so fractions count: 1..3 contains 2.5 but not 3.2, and no
    // rounding comes first.
    return static_cast<float>(min) <= value && value <= static_cast<float>(max);
  }
  /// Excludes `max`, unless it equals `min`.
  int RandomInRange() const;
  std::string ToString() const;

  VP_DESCRIBED(MinMaxRangeInt);
};

}  // namespace vp
