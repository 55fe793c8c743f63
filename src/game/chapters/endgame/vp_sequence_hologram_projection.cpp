#include "game/chapters/endgame/vp_sequence_hologram_projection.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"

namespace vp {

VP_DESCRIBE(VPSequenceHologramProjection, VPSequenceBigCoroutine) {
  VP_FIELDS(sequenceConversation);
}

Routine VPSequenceHologramProjection::SequenceBody() {
  // TODO(endgame): the recorder area, the hologram scene and its timeline, and pausing the
  // conversation with the sequence.
  if (!sequenceConversation) co_return;
  const BeatInstancePtr recording =
      VPConversationBeatInstance::PlayNewBeat(sequenceConversation, this);
  if (recording) co_yield Wait::While([recording] { return recording->IsActive(); });
}

}  // namespace vp
