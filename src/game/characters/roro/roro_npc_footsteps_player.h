#pragma once

#include "engine/scene/component.h"

namespace vp {

class MechCCMotionController;
class VPAudioEvent;

/// Steps of the mech seen from outside, faster the faster it walks. At 1 m/s or slower no step
/// sounds.
class RoroNpcFootstepsPlayer final : public Component {
 public:
  Ref<MechCCMotionController> _controller;
  float _minimumSpeed = 0.2f;  ///< m/s
  float _maximumSpeed = 4.0f;  ///< m/s
  float _stepTime = 0.3f;
  Ref<VPAudioEvent> _footstepSfx;
  float timer = 0.0f;

  /// For animation events.
  void PlayFootStep();

 private:
  VP_DESCRIBED(RoroNpcFootstepsPlayer);

  void EveryFrame() override;
};

}  // namespace vp
