#pragma once

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;

/// A cannon that pops up from under the arena floor, bounces as it fires confetti, and sinks again.
class LarvaeArenaConfettiCannon final : public Component {
 public:
  /// Each answers the handle of its motion.
  RoutineHandle FireParticles();
  RoutineHandle SetRetracted(bool shouldBeRetracted);

 private:
  VP_DESCRIBED(LarvaeArenaConfettiCannon);

  static constexpr Vec3 k_belowFloorOffset{0.0f, -0.6f, 0.0f};
  static constexpr Vec3 k_bounceUpOffset{0.0f, 0.2f, 0.0f};
  static constexpr float kFireTime = 0.2f;     // seconds
  static constexpr float kRetractTime = 0.5f;  // seconds

  void WhenWoken() override;
  Routine C_Bounce();
  Routine C_Retract(bool retract);

  Ref<ParticleSystem> confettiParticles;
  /// Its closing key is content.
  Curve emitYCurve = Curve({{0.0f, 0.0f}, {0.3f, 1.0f}, {0.8f, -0.2f}});
  Vec3 corePosition;
};

}  // namespace vp
