#pragma once

#include <limits>

#include "engine/scene/component.h"

namespace vp {

class Animator;
class MechCollisionTrigger;
class VPAudioEvent;

/// The district's flamingo boat, which honks at the mech when it comes close, at most once in ten
/// seconds of pause-friendly time.
class FlamingoBoatTrigger final : public Component {
 public:
  static constexpr float _timeBetweenHonks = 10.0f;

  void OnMechApproach();

 private:
  VP_DESCRIBED(FlamingoBoatTrigger);

  void WhenWoken() override;
  void WhenDestroyed() override;
  Routine C_Honk();

  Ref<MechCollisionTrigger> _trigger;
  Ref<Animator> _flamingoAnimator;
  Ref<VPAudioEvent> _honkSfx;
  float _honkSfxDelay = 0.4f;
  float _lastHonkTime = std::numeric_limits<float>::lowest();
};

}  // namespace vp
