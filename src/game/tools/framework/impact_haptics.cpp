/*
 * Turns the relative speed of a collision into a haptic strength, comparing squares to avoid a
 * root.
 */
#include "game/tools/framework/impact_haptics.h"

#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ImpactHaptics) { VP_FIELDS(MinCollisionVelocity, CollisionSqrMagScale); }

std::optional<float> ImpactHaptics::GetPulse(const Collision& collision) const {
  const float speedSquared = collision.relativeVelocity.LengthSquared();
  if (speedSquared < MinCollisionVelocity * MinCollisionVelocity) return std::nullopt;
  // With the defaults, 2 m/s gives 4 * 0.2 = 0.8.
  return Math::Clamp01(speedSquared * CollisionSqrMagScale);
}

}  // namespace vp
