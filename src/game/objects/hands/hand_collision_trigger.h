#pragma once

#include "game/shell/input/vp_input.h"

namespace vp {

class MindHandTool;
class VPAudioEvent;

/// Watches one mind hand against the world bounds of its own collider.
class HandCollisionTrigger final : public Component {
 public:
  VPInput::Hand handSide = VPInput::Hand::left;
  Event<MindHandTool&> OnHandEnter;
  Event<MindHandTool&> OnHandExit;
  bool HandInside = false;

 private:
  VP_DESCRIBED(HandCollisionTrigger);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<VPAudioEvent> handEnterSFX;  // only while someone listens

  Ref<Collider> col;
  Ref<MindHandTool> mindHandTool;
};

}  // namespace vp
