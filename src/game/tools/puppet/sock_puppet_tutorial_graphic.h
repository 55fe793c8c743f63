#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Moves a tutorial graphic in a figure of eight about its parent's origin.
class SockPuppetTutorialGraphic final : public Component {
 private:
  VP_DESCRIBED(SockPuppetTutorialGraphic);

  void EveryFrame() override;

  float _oscillateSpeed = 5.0f;  // radians per second, up and down
  float magnitude = 0.0f;
};

}  // namespace vp
