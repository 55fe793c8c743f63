/*
 * Shapes input through curves, remaps ranges, and folds numbers and angles back into a wanted
 * span.
 */
#include "game/core/math/math_helpers.h"

#include <stdexcept>

#include "engine/math/curve.h"

namespace vp::MathHelpers {

float ScaleInputBySymmetricCurve(float input, const Curve& curve) {
  return curve.Evaluate(Math::Abs(input)) * Math::Sign(input);
}

float ScaleInputByAsymmetricCurve(float input, const Curve& curve) { return curve.Evaluate(input); }

float CurveMap(float inputStart, float inputEnd, float outputStart, float outputEnd,
               const Curve& curve, float inputValue) {
  const float progress = (inputValue - inputStart) / (inputEnd - inputStart);
  return Math::LerpUnclamped(outputStart, outputEnd, curve.Evaluate(progress));
}

int Mod(int n, int m) {
  if (m == 0) throw std::domain_error("Modulo by zero");
  // Adding m lifts a negative remainder, and the second % folds the rest: Mod(-1, 5) goes -1, 4,
  // 4. The 64-bit sum cannot overflow.
  return static_cast<int>((int64_t{n} % m + m) % m);
}

float Mod(float n, float m) { return std::fmod(std::fmod(n, m) + m, m); }

float WrapAngleForComparison(float inputAngle, float comparisonAngle) {
  const float offset = inputAngle - comparisonAngle;
  // Against 0, an angle of 350 gives ceil(170 / 360) = 1 turn and becomes -10.
  const float turns = Math::Max(Math::Ceil((Math::Abs(offset) - 180.0f) / 360.0f), 0.0f);
  return inputAngle - Math::Sign(offset) * turns * 360.0f;
}

}  // namespace vp::MathHelpers
