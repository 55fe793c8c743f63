#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

/// The confrontation in Vuzi's lair, the chase through the labs and the merge with Vuzi.
class BushMergeSequence final : public VPSequenceBigCoroutine {
 public:
  enum class SequenceState { Intro, LarvaeFight, ChaseSequence };

 private:
  VP_DESCRIBED(BushMergeSequence);

  Routine SequenceBody() override;
};
VP_ENUM(BushMergeSequence::SequenceState, Intro, LarvaeFight, ChaseSequence);

}  // namespace vp
