#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class AudioListener;

/// Keeps the engine's listener at the camera.
class VPAudioListener final : public Component {
 public:
  /// Where the listener is, which distances are culled from; the origin without one.
  static Vec3 GetListenerPosition();

  Ref<AudioListener> listener;

 private:
  VP_DESCRIBED(VPAudioListener);

  static inline Ref<VPAudioListener> instance;

  void WhenWoken() override { instance = this; }
  void AfterFrame() override;
};

}  // namespace vp
