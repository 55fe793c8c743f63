#pragma once

#include "engine/scene/component.h"

namespace vp {

/// A place that the headset resets to, once activated.
class HeadsetCheckpoint final : public Component {
 public:
  void ActivateCheckpoint();

 private:
  VP_DESCRIBED(HeadsetCheckpoint);
};

/// Asks for a headset reset when the headset enters its collision trigger.
class HeadsetDeathTrigger final : public Component {
 public:
  void KillHeadset();

 private:
  VP_DESCRIBED(HeadsetDeathTrigger);

  void WhenStarted() override;

  Ref<class HeadsetCollisionTrigger> hct;
};

}  // namespace vp
