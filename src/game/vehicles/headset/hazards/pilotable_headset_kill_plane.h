#pragma once

#include "engine/math/scalar.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class VPBarkContainer;

/// A ceiling for the headset: rising above its height resets it, and coming near warns by barks.
class PilotableHeadsetKillPlane final : public Component {
 public:
  /// Pause-friendly time of the last reset that it asked for.
  float TimeOfReset = -Math::kInfinity;

  static constexpr float kSecondsBetweenResets = 10.0f;  // of pause-friendly time

 private:
  VP_DESCRIBED(PilotableHeadsetKillPlane);

  void WhenWoken() override;
  void EveryFrame() override;

  Ref<VPBarkContainer> warningBarks;      // optional
  float timeBetweenBarks = 15.0f;         // seconds of game time
  float warningThreshold = 1.0f;          // metres below the plane that warn
  float timeLastBark = -Math::kInfinity;  // game time of the last try
  BarkInstancePtr barkInstance;
};

}  // namespace vp
