#pragma once

#include "game/story/looping/base_looping_sequence.h"

namespace vp {

class VPObject;

/// A croquet ball that talks, and that slips from the mech's grip two seconds after each grab.
class RLDCroquetBall final : public BaseLoopingSequence {
 public:
  static constexpr float kHoldSeconds = 2.0f;

 protected:
  /// In place of the sequence's own start.
  void WhenStarted() override;
  /// In place of the loop's own.
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(RLDCroquetBall);

  void OnGrabbed();
  Routine C_DropAfterHold();

  Ref<VPObject> vpO;
};

}  // namespace vp
