#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPDialogueData;

/// A short hologram message of Vuzi's, and the roommates' response to it.
class FirstHologramSequence final : public VPSequenceBigCoroutine {
 public:
  /// Share of Vuzi's line that plays before the roommates respond.
  static constexpr float kResponseAt = 0.45f;

  void AbortSequence() override;

 private:
  VP_DESCRIBED(FirstHologramSequence);

  Routine SequenceBody() override;

  Ref<SceneObject> hologramObject;
  Ref<VPDialogueData> bushDialgoue;
  Ref<VPDialogueSource> bushSource;
  Ref<VPConversationBeatData> responseConversation;
  BeatInstancePtr responseInstance;
};

}  // namespace vp
