#pragma once

#include <array>

#include "engine/scene/component.h"

namespace vp {

class Collider;
class ParticleSystem;
class VPAudioEvent;

/// A bomb that counts down and bursts, damaging the mech and killing the headset within reach.
class BushBomb final : public Component {
 public:
  static constexpr int kMaxHits = 64;

  RoutineHandle StartCountdownToExplosion();

 private:
  VP_DESCRIBED(BushBomb);

  Routine C_CountdownToExplosion();
  void Explode();

  float timeToDetonate = 3.0f;    // seconds
  float explosionRadius = 10.0f;  // metres
  float mechDamage = 15.0f;
  Ref<VPAudioEvent> timerSFX;
  Ref<ParticleSystem> explosionParticles;
  std::array<Ref<Collider>, kMaxHits> hits;
};

}  // namespace vp
