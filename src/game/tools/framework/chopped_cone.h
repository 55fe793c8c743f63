#pragma once

#include "engine/math/vector.h"

namespace vp {

/// The aim-assist volume: a cone of `startRadius` at its origin and `endRadius` at `height`. The
/// two radii must differ.
struct ChoppedCone {
  Vec3 originOffset;  ///< The apex.
  Vec3 direction;     ///< Unit length.
  float minDotProd;   ///< The cosine of the half angle.

  ChoppedCone(Vec3 origin, Vec3 axis, float startRadius, float endRadius, float height)
      : direction(axis) {
    const float apexDistance = height / (endRadius - startRadius) * startRadius;
    minDotProd = Vec2(startRadius, apexDistance).Normalized().y;
    originOffset = origin - axis * apexDistance;
  }

  /// Tests the angle only, not the distance.
  bool InCone(Vec3 point) const {
    return Dot(direction, (point - originOffset).Normalized()) >= minDotProd;
  }
};

}  // namespace vp
