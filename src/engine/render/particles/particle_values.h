#pragma once

#include "engine/math/curve.h"
#include "engine/math/gradient.h"

namespace vp {

class Json;

/// A number of a particle system: a constant or a random range, optionally shaped by a curve.
/// Content writes `2`, `[1, 3]` or `{"value": [1, 3], "curve": ...}`.
struct ParticleCurve {
  /// The constant, or the end of the range that is further from zero. It scales the whole value.
  float multiplier = 0.0f;
  /// The range's other end, as a share of `multiplier`.
  float otherEnd = 1.0f;
  /// A factor over time 0..1; 1 throughout when it has no keys.
  Curve curve;

  ParticleCurve(float constant = 0.0f) : multiplier(constant) {}
  static ParticleCurve Between(float a, float b);

  /// `pick` (0..1) chooses within the range.
  float Evaluate(float time, float pick = 1.0f) const {
    const float value = multiplier * Math::LerpUnclamped(otherEnd, 1.0f, pick);
    return curve.IsEmpty() ? value : value * curve.Evaluate(time);
  }
  /// The ends of the range, without the curve.
  float GetMin() const { return Math::Min(multiplier, multiplier * otherEnd); }
  float GetMax() const { return Math::Max(multiplier, multiplier * otherEnd); }
};

/// A colour of a particle system: a constant or a random blend of two, optionally multiplied by a
/// gradient. Content writes a colour, or `{"min": ..., "max": ..., "gradient": ...}`.
struct ParticleColor {
  Color min = Color::White();
  Color max = Color::White();
  /// A factor over time 0..1; white throughout when it has no keys.
  Gradient gradient;

  ParticleColor() = default;
  ParticleColor(Color constant) : min(constant), max(constant) {}
  ParticleColor(Color a, Color b) : min(a), max(b) {}

  /// `pick` (0..1) chooses between the two colours.
  Color Evaluate(float time, float pick = 1.0f) const {
    return LerpUnclamped(min, max, pick) * gradient.Evaluate(time);
  }
};

void ReadJson(const Json& json, ParticleCurve& value);
Json WriteJson(const ParticleCurve& value);
void ReadJson(const Json& json, ParticleColor& value);
Json WriteJson(const ParticleColor& value);

}  // namespace vp
