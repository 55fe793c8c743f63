#pragma once

#include "engine/math/vector.h"

namespace vp {
class Curve;
}

namespace vp::MathHelpers {

/// Samples the curve at the input's size and keeps its sign.
float ScaleInputBySymmetricCurve(float input, const Curve& curve);
float ScaleInputByAsymmetricCurve(float input, const Curve& curve);

/// Maps one range onto another without clamping.
constexpr float LinMap(float inputStart, float inputEnd, float outputStart, float outputEnd,
                       float inputValue) {
  return (outputEnd - outputStart) * ((inputValue - inputStart) / (inputEnd - inputStart)) +
         outputStart;
}
/// Needs outputStart <= outputEnd.
constexpr float LinMapClamped(float inputStart, float inputEnd, float outputStart, float outputEnd,
                              float inputValue) {
  return Math::Clamp(LinMap(inputStart, inputEnd, outputStart, outputEnd, inputValue), outputStart,
                     outputEnd);
}
/// LinMap, with the 0..1 progress shaped by the curve.
float CurveMap(float inputStart, float inputEnd, float outputStart, float outputEnd,
               const Curve& curve, float inputValue);

/// Never negative for a positive `m`. The integer form throws for an `m` of 0.
int Mod(int n, int m);
float Mod(float n, float m);

constexpr Vec3 PairwiseMultiply(Vec3 a, Vec3 b) { return Scale(a, b); }
constexpr Vec3 PairwiseDivide(Vec3 a, Vec3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }

/// Advances the running sum of an exponential moving average; divide it by `sampleCount` to read.
constexpr float ExpMovAvg(float sample, float sampleCount, float prevExpAvgTimesSC) {
  return prevExpAvgTimesSC + sample - prevExpAvgTimesSC / sampleCount;
}

/// Shifts by the fewest whole turns that bring the angle within 180 degrees of the other.
float WrapAngleForComparison(float inputAngle, float comparisonAngle);

}  // namespace vp::MathHelpers
