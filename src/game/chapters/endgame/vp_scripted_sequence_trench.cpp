#include "game/chapters/endgame/vp_scripted_sequence_trench.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VPScriptedSequenceTrench, VPSequenceBigCoroutine) { VP_OPERATIONS(ResetChitChatTimer); }

// TODO(endgame): the search down the trench.
Routine VPScriptedSequenceTrench::SequenceBody() { co_return; }

}  // namespace vp
