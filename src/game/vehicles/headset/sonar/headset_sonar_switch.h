#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Lets a level's trigger switch the sonar of the player's pilotable headset on or off, as that
/// headset lives with the player rather than in the level.
class HeadsetSonarSwitch final : public Component {
 public:
  void ToggleSonar(bool s);

 private:
  VP_DESCRIBED(HeadsetSonarSwitch);

  bool shaderFXHardDisabled = false;
};

}  // namespace vp
