#pragma once

#include "engine/scene/component.h"

namespace vp {

/// A trigger volume for the pilotable headset. It puts itself on the layer that the headset sets
/// off.
class HeadsetCollisionTrigger final : public Component {
 public:
  Event<> OnPlayerEnter;
  Event<> OnPlayerExit;
  bool headsetInside = false;

 private:
  VP_DESCRIBED(HeadsetCollisionTrigger);

  void WhenWoken() override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
};

}  // namespace vp
