#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "game/render/particles/particle_types.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class PunchCollider;

/// Plays a list of pooled effects on request, each attached to a transform.
class VPParticleEmitter final : public Component {
 public:
  struct Emission {
    ParticleTypes ParticleType = ParticleTypes::FireFlame;
    Ref<Transform> OverrideEmissionSource;
    bool UseEmissionMultipler = false;
    float EmissionMultiplier = 0.0f;
    bool UseVelocityMultiplier = false;
    float VelocityMultiplier = 0.0f;
    bool UseColorOverride = false;
    Color OverrideColor;
    bool UseEmitterScale = false;  ///< Scales the effect by its source's local scale.

    VP_DESCRIBED(Emission);
  };

  Ref<Transform> DefaultEmissionSource;  ///< Its own transform when empty.
  std::vector<Emission> ParticleEmissions;
  VPSpaces EmissionSpace = VPSpaces::World;

  void EmitParticles();

 private:
  VP_DESCRIBED(VPParticleEmitter);

  void WhenWoken() override;
};

/// Moves an emitter to wherever the boxing glove hits, and fires it.
class VPParticleAtCollisionPoint final : public Component {
 private:
  VP_DESCRIBED(VPParticleAtCollisionPoint);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void OnGloveCollision(const Collision& collision);

  Ref<VPParticleEmitter> _emitter;
  Ref<PunchCollider> _collider;
  bool _alignWithPunch = false;  // turns the emitter's up axis along the contact normal
};

}  // namespace vp
