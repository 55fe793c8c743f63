/*
 * Shows a hologram while Vuzi's line plays and starts the roommates' conversation partway through,
 * so that the two can overlap; the body ends once both are over.
 */
#include "game/chapters/topiary/garden/first_hologram_sequence.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(FirstHologramSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(hologramObject, bushDialgoue, bushSource, responseConversation);
}

void FirstHologramSequence::AbortSequence() {
  // SequenceBody starts the response without awaiting it, so it is held in a member for an abort
  // to stop.
  if (responseInstance && responseInstance->IsActive()) responseInstance->Stop();
  VPSequenceBigCoroutine::AbortSequence();
}

Routine FirstHologramSequence::SequenceBody() {
  if (hologramObject) hologramObject->SetActive(true);
  DialogueInstancePtr line;
  if (bushSource && bushDialgoue) {
    line = bushSource->PlayDialogueImmediately(bushDialgoue);
    // A 10-second line gives a wait of 4.5 seconds. Without a source or a line there is no wait,
    // and the response starts at once.
    co_yield Delay(kResponseAt * bushDialgoue->GetLength());
  }
  if (responseConversation) responseInstance = responseConversation->Play(this);
  while (line && line->IsPlayingOrInterrupted()) co_yield Wait::NextFrame();
  if (hologramObject) hologramObject->SetActive(false);
  while (responseInstance && responseInstance->IsActive()) co_yield Wait::NextFrame();
}

}  // namespace vp
