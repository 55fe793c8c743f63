/*
 * Stateless colour arithmetic on values. The HSV functions convert, adjust the three components
 * and convert back, which drops the source alpha on the way.
 */
#include "game/core/color/color_helpers.h"

namespace vp {

bool ZoExtensions::hasNaN(Color c) {
  return std::isnan(c.r) || std::isnan(c.g) || std::isnan(c.b) || std::isnan(c.a);
}

Color ZoExtensions::withSaturation(Color c, float sat) {
  const float grey = c.Grayscale();
  return LerpUnclamped(Color(grey, grey, grey), c, sat);
}

Color ZoExtensions::withHsvShift(Color c, float hShift, float sShift, float vShift) {
  const Vec3 hsv = c.ToHsv() + Vec3(hShift, sShift, vShift);
  return Color::FromHsv(hsv.x, Math::Clamp01(hsv.y), Math::Clamp01(hsv.z));
}

Color32 ZoExtensions::embeddedInCol32(uint32_t value, bool includeG, bool includeB, bool includeA) {
  const auto pour = [&value](bool included) {
    const uint32_t share = included ? Math::Min(value, 255u) : 0u;
    value -= share;
    return static_cast<uint8_t>(share);
  };
  // Braces evaluate left to right, so each call sees what the earlier ones left: 300 with only
  // blue included gives red 255, then blue 45.
  return {pour(true), pour(includeG), pour(includeB), pour(includeA)};
}

bool ZoUtil::ApproxColorMatch(Color color1, Color color2, float tolerance, bool ignoreAlpha) {
  const Vec4 gap = Abs((color1 - color2).ToVec4());
  return gap.x < tolerance && gap.y < tolerance && gap.z < tolerance &&
         (ignoreAlpha || gap.w < tolerance);
}

Color ZoUtil::HSVLerp(Color color1, Color color2, float t) {
  const Vec3 from = color1.ToHsv();
  Vec3 to = color2.ToHsv();
  if (to.x > from.x + 0.5f) {
    to.x -= 1.0f;
  } else if (to.x < from.x - 0.5f) {
    // Hues 0.9 and 0.1 are 0.8 apart, so the second becomes 1.1 and the halfway hue is 1.0, not
    // 0.5.
    to.x += 1.0f;
  }
  const Vec3 hsv = Lerp(from, to, t);
  return Color::FromHsv(hsv.x, hsv.y, hsv.z);
}

}  // namespace vp
