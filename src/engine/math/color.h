#pragma once

#include "engine/math/vector.h"

namespace vp {

/// Channels are nominally 0..1 and never clamped. The default is transparent black; a colour
/// given three channels is opaque. Arithmetic acts on all four channels.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  constexpr explicit Color(Vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  static constexpr Color Clear() { return {}; }
  static constexpr Color Black() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f}; }
  static constexpr Color White() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Color Red() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Color Green() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f}; }
  static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f}; }
  static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f}; }
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  /// Opaque. Hue is in turns and wraps.
  static Color FromHsv(float hue, float saturation, float value);

  /// Hue (0..1), saturation and value as x, y and z.
  Vec3 ToHsv() const;
  constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
  constexpr Vec3 Rgb() const { return {r, g, b}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  /// From linear light to sRGB. Alpha stays.
  Color ToGamma() const;
  /// Perceived brightness.
  constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  constexpr float MaxRgb() const { return Math::Max(r, g, b); }

  constexpr float& operator[](int i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  constexpr float operator[](int i) const { return ToVec4()[i]; }

  constexpr Color operator+(Color c) const { return {r + c.r, g + c.g, b + c.b, a + c.a}; }
  constexpr Color operator-(Color c) const { return {r - c.r, g - c.g, b - c.b, a - c.a}; }
  constexpr Color operator*(Color c) const { return {r * c.r, g * c.g, b * c.b, a * c.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
  friend constexpr Color operator*(float s, Color c) { return c * s; }
  constexpr Color& operator+=(Color c) { return *this = *this + c; }
  constexpr Color& operator-=(Color c) { return *this = *this - c; }
  constexpr Color& operator*=(Color c) { return *this = *this * c; }
  constexpr Color& operator*=(float s) { return *this = *this * s; }
  constexpr Color& operator/=(float s) { return *this = *this / s; }
  /// With the tolerance of vectors.
  constexpr bool operator==(const Color& c) const { return ToVec4() == c.ToVec4(); }
};

constexpr Color LerpUnclamped(Color a, Color b, float t) { return a + (b - a) * t; }
/// `t` is clamped to 0..1.
constexpr Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }

}  // namespace vp
