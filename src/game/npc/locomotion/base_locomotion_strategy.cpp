/*
 * Gives movement strategies a shared way to fail a goal when stuck, and to pitch toward a slope.
 */
#include "game/npc/locomotion/base_locomotion_strategy.h"

#include "engine/scene/prelude.h"
#include "game/npc/locomotion/base_npc_locomotion.h"

namespace vp {
namespace {

constexpr float kMaxLean = 50.0f;  // degrees

}  // namespace

bool BaseLocomotionStrategy::GiveUpIfStuck() {
  if (!Locomotion->IsStuck()) return false;
  HasFailedThisGoal = true;
  return true;
}

Quat BaseLocomotionStrategy::LeanToward(Vec3 direction, float share) {
  // Clamped because rounding can push y just past 1, where asin gives NaN.
  const float slope =
      std::asin(Math::Clamp(direction.Normalized().y, -1.0f, 1.0f)) * Math::kRadToDeg;
  // A climb of 30 degrees with a share of 0.5 gives a pitch of -15.
  return Quat::Euler(Math::Clamp(-slope * share, -kMaxLean, kMaxLean), 0.0f, 0.0f);
}

}  // namespace vp
