#pragma once

#include <span>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;
class VPAudioEvent;
struct Particle;

/// On the shared goo particle system, which simulates in the world: steers the particles into the
/// shop-vac's mouth, and feeds the mech with those that arrive. A particle is worth its first size.
class gooParticles final : public Component {
 public:
  struct UpdateParticlesJob {
    Vec3 snoutPosition;
    Vec3 mechVelocity;  ///< The mech's move in this frame.
    float mechVelocityMag = 0.0f;
    Vec3 snoutForward = Vec3::Forward();
    float maxSpeed = 0.0f;
    float vacStrength = 2.0f;

    /// Answers the amount eaten.
    float Execute(std::span<Particle> particles) const;
  };

  Ref<ParticleSystem> ps;
  float maxParticleSpeed = 5.0f;

 private:
  VP_DESCRIBED(gooParticles);

  void WhenWoken() override { job.maxSpeed = maxParticleSpeed; }
  void EveryFrame() override;
  void WhenParticlesUpdated() override;
  void FeedMech(float amount);

  Ref<VPAudioEvent> gooVacOneshotsSFX;
  UpdateParticlesJob job;  // keeps its last values while goo cannot be vacuumed
  float nextEatNoiseTime = -99.0f;
};

}  // namespace vp
