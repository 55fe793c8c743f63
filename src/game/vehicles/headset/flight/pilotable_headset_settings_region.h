#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/vehicles/headset/flight/pilotable_headset_settings_wrapper.h"

namespace vp {

class Collider;

/// A volume that scales the headset's flight while the headset is inside it. Of nested regions,
/// the one entered last that still holds the headset governs.
class PilotableHeadsetSettingsRegion final : public Component {
 public:
  PilotableHeadsetSettingsWrapper settings;
  /// Entering puts the throttle lever back to neutral.
  bool stopOnEnter = false;

 private:
  VP_DESCRIBED(PilotableHeadsetSettingsRegion);

  void WhenWoken() override;
  void WhenDisabled() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;

  std::vector<Ref<Collider>> colliders;  // the active ones under it, made triggers
};

}  // namespace vp
