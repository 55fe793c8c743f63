#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Sets another object's active flag in every frame once it has itself been enabled long enough.
class SetActiveOnDelay final : public Component {
 public:
  bool setActive = true;
  bool useFrames = true;
  int frameDelay = 0;
  float secondsDelay = 0.0f;
  Ref<SceneObject> toActivate;

 private:
  VP_DESCRIBED(SetActiveOnDelay);

  void EveryFrame() override;
  void WhenDisabled() override;

  int frameCounter = 0;
  float timer = 0.0f;
};

}  // namespace vp
