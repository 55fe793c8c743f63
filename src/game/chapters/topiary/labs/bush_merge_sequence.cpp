#include "game/chapters/topiary/labs/bush_merge_sequence.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(BushMergeSequence, VPSequenceBigCoroutine) {}

Routine BushMergeSequence::SequenceBody() {
  // TODO(topiary): the confrontation, the larvae in the vents, the chase and the merge.
  co_return;
}

}  // namespace vp
