#pragma once

#include <optional>

#include "engine/scene/component.h"

namespace vp {

/// How a tool turns an impact into a pulse.
struct ImpactHaptics {
  float MinCollisionVelocity = 2.0f;  ///< m/s
  float CollisionSqrMagScale = 0.2f;

  /// 0..1, or nothing for an impact too soft to feel.
  std::optional<float> GetPulse(const Collision& collision) const;

  VP_DESCRIBED(ImpactHaptics);
};

}  // namespace vp
