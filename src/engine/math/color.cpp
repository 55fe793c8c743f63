/*
 * Converts colours to and from HSV and to sRGB. Hue is handled in sixths of a turn.
 */
#include "engine/math/color.h"

namespace vp {

Color Color::FromHsv(float hue, float saturation, float value) {
  const auto channel = [&](float sextantOffset) {
    // Pure red, hue 0: red gets sextant 5 and stays at `value`, while green gets 3 and blue 1,
    // which both take the full saturation off.
    const float sextant = Math::Repeat(sextantOffset + hue * 6.0f, 6.0f);
    return value * (1.0f - saturation * Math::Clamp01(Math::Min(sextant, 4.0f - sextant)));
  };
  return {channel(5.0f), channel(3.0f), channel(1.0f)};
}

Vec3 Color::ToHsv() const {
  const float value = MaxRgb();
  const float chroma = value - Math::Min(r, g, b);
  // Greys have no hue, and black would divide by zero.
  if (value == 0.0f || chroma == 0.0f) return {0.0f, 0.0f, value};
  float sextant = 4.0f + (r - g) / chroma;
  if (value == r) {
    sextant = (g - b) / chroma;
  } else if (value == g) {
    sextant = 2.0f + (b - r) / chroma;
  }
  // Reds leaning to blue have a negative sextant: -0.5 wraps to about 0.917.
  return {Math::Repeat(sextant / 6.0f, 1.0f), chroma / value, value};
}

Color Color::ToGamma() const {
  return {Math::LinearToGamma(r), Math::LinearToGamma(g), Math::LinearToGamma(b), a};
}

}  // namespace vp
