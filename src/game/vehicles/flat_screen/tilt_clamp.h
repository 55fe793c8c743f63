#pragma once

#include <cmath>

#include "engine/math/quat.h"
#include "engine/math/scalar.h"

namespace vp {

/// Limits a rotation's turn about its x axis, in degrees; positive looks down. The rotation must
/// be less than a half turn.
inline Quat ClampTilt(Quat rotation, float minimum, float maximum) {
  const float tilt = 2.0f * std::atan(rotation.x / rotation.w) * Math::kRadToDeg;
  const float x = std::tan(0.5f * Math::Clamp(tilt, minimum, maximum) * Math::kDegToRad);
  return Quat(x, rotation.y / rotation.w, rotation.z / rotation.w, 1.0f).Normalized();
}

}  // namespace vp
