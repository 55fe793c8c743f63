#pragma once

#include "game/story/looping/base_looping_sequence.h"

namespace vp {

class VPNpc;

/// Davod and Ok Vodazo, who talk on in their alley, turn to the mech when it comes close, and pause
/// their talk when the player has heard all they have to say.
class BaseLoopingZozivoAlley final : public BaseLoopingSequence {
 public:
  void CloseByInterrupt() override;
  void ShouldPauseConversation() override;
  void ContinueLoopingAfterPausedBark() override;

 private:
  VP_DESCRIBED(BaseLoopingZozivoAlley);

  Ref<VPNpc> dustyNpc;
  Ref<VPNpc> okVodazoNpc;
};

}  // namespace vp
