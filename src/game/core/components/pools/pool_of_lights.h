#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;

/// Switches a row of lights on one after another, each with a sound. It never switches them off.
class PoolOfLights final : public Component {
 public:
  std::vector<Ref<SceneObject>> poolOfLights;
  float secPerLigh = 0.5f;
  Ref<VPAudioEvent> switchAudio;

  void StartPoolOfLights();
  /// Waits `sec` after each light, the last too.
  Routine WaitAndOn(float sec);

 private:
  VP_DESCRIBED(PoolOfLights);
};

}  // namespace vp
