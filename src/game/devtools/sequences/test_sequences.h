#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPBarkContainer;
class VPConversationBeatData;
class VPHurryUpDialogueUnit;

/// A conversation started by the G key.
class Sequence_A_Test final : public VPSequenceBigCoroutine {
 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(Sequence_A_Test);

  void EveryFrame() override;

  Ref<VPConversationBeatData> myConvo;
  Ref<VPHurryUpDialogueUnit> doTheThing;
  Ref<VPBarkContainer> myBark;
};

}  // namespace vp
