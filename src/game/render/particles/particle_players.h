#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/render/particles/particle_types.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class ParticleFXInstance;

/// Plays one pooled effect whenever it is enabled, or from an animation event.
class VPParticleForAnimations final : public Component {
 public:
  void PlayParticles();

 private:
  VP_DESCRIBED(VPParticleForAnimations);

  void WhenEnabled() override;

  ParticleTypes particleToUse = ParticleTypes::FireFlame;
  Ref<Transform> defaultTransformParticle;  // its own transform when empty
  bool playOnEnable = true;
  VPSpaces EmissionSpace = VPSpaces::MechInterior;
};

/// Keeps Vuzi's head burning while it is enabled.
class BushParticlePlayer final : public Component {
 private:
  VP_DESCRIBED(BushParticlePlayer);

  void WhenEnabled() override;
  void WhenDisabled() override;

  ParticleTypes pType = ParticleTypes::BushFire;
  std::shared_ptr<ParticleFXInstance> particleInstance;
};

}  // namespace vp
