#pragma once

#include "engine/math/color.h"

namespace vp {

/// A colour with one byte per channel.
struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
  constexpr bool operator==(const Color32&) const = default;
};

namespace ZoExtensions {

constexpr Vec3 asVector3(Color c) { return c.Rgb(); }
constexpr Vec4 asVector4(Color c) { return c.ToVec4(); }
constexpr Color asColor(Vec3 v) { return {v.x, v.y, v.z}; }
constexpr Color asColor(Vec4 q) { return Color(q); }
bool hasNaN(Color c);

constexpr Color withAlpha(Color c, float a) { return c.WithAlpha(a); }
constexpr Color32 withAlpha(Color32 c, uint8_t a) { return {c.r, c.g, c.b, a}; }
/// 0 gives the opaque grey, 1 the colour itself, more saturates further. Alpha is blended too.
Color withSaturation(Color c, float sat);
/// Hue wraps, saturation and value are clamped. The result is opaque.
Color withHsvShift(Color c, float hShift, float sShift, float vShift);
inline Color withHsvShift(Color c, Vec3 shift) {
  return withHsvShift(c, shift.x, shift.y, shift.z);
}
/// Pours `value` into red and then the included channels, 255 into each.
Color32 embeddedInCol32(uint32_t value, bool includeG, bool includeB, bool includeA);

}  // namespace ZoExtensions

namespace ZoUtil {

/// True when every channel differs by strictly less than `tolerance`.
bool ApproxColorMatch(Color color1, Color color2, float tolerance = 0.05f, bool ignoreAlpha = true);
/// Takes the short way round the colour wheel. The result is opaque.
Color HSVLerp(Color color1, Color color2, float t);

}  // namespace ZoUtil
}  // namespace vp
