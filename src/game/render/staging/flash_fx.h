#pragma once

#include "engine/scene/component.h"

namespace vp {

class ParticleSystem;

/// A single flash: a glow card, turned the way the mech looks, grows and shrinks in 0.2 s while
/// particles burst.
class FlashFx final : public Component {
 public:
  /// A flash under way runs on beside the new one.
  void StartFlash();

 private:
  VP_DESCRIBED(FlashFx);

  void WhenStarted() override;

  Routine C_Flash();

  Ref<Transform> glowCard;
  Ref<ParticleSystem> flashParticles;
  RoutineHandle flashRoutine;
};

}  // namespace vp
