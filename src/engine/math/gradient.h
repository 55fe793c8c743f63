#pragma once

#include <vector>

#include "engine/math/color.h"

namespace vp {

struct GradientKey {
  float time = 0.0f;
  Color color;

  bool operator==(const GradientKey&) const = default;
};

/// A colour as a function of time, usually over 0..1: linear between keys, constant outside.
class Gradient {
 public:
  Gradient() = default;
  /// The keys may come in any order. Two at one time make a hard edge.
  explicit Gradient(std::vector<GradientKey> keys);

  static Gradient Between(Color atZero, Color atOne);

  /// Without keys, white.
  Color Evaluate(float time) const;

  /// In order of time.
  const std::vector<GradientKey>& GetKeys() const { return keys; }
  void SetKeys(std::vector<GradientKey> newKeys);
  /// Recolours one key in place; its time stays. Throws when out of range.
  void SetKeyColor(size_t index, Color color) { keys.at(index).color = color; }

  bool operator==(const Gradient&) const = default;

 private:
  std::vector<GradientKey> keys;
};

}  // namespace vp
