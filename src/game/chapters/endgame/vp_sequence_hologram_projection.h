#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class VPConversationBeatData;

/// A recording that a recorder projects as a hologram. Pausing it holds the recording until it is
/// resumed.
class VPSequenceHologramProjection : public VPSequenceBigCoroutine {
 private:
  VP_DESCRIBED(VPSequenceHologramProjection);

  Routine SequenceBody() override;

  Ref<VPConversationBeatData> sequenceConversation;  // used when there is no timeline
};

}  // namespace vp
