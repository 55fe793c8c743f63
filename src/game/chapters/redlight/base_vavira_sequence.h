#pragma once

#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

/// What a clerk of the red light district says.
// TODO(redlight): the clerks' conversations.
class BaseVaviraSequence : public VPSequenceBigCoroutine {
 public:
  /// Null before the first.
  BeatInstancePtr mainConvoInstance;

 private:
  VP_DESCRIBED(BaseVaviraSequence);
};

}  // namespace vp
