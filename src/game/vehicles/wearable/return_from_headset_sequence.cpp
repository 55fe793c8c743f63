/*
 * Plays a dialogue when the pilotable headset docks, chosen by whether another sequence has been
 * seen. The trigger subscribes to the dock event, and its handler starts the sequence and then
 * unsubscribes. sequenceQueued mirrors that subscription, which keeps it from being added twice.
 */
#include "game/vehicles/wearable/return_from_headset_sequence.h"

#include "engine/scene/prelude.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(ReturnFromHeadsetSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(longConversation, smallConverstaion, rezovudovSecretSpotSequence);
}

Routine ReturnFromHeadsetSequence::SequenceBody() {
  MarkSeen();
  // An unassigned secret spot sequence counts as not seen, which selects the long conversation.
  if (!rezovudovSecretSpotSequence || !rezovudovSecretSpotSequence->IsSeen()) {
    // If the directory has no speaker for the character, nothing is played and the sequence still
    // finishes.
    co_yield longConversation->PlayAndAwait(this);
  } else if (Ref<VPNpc> speaker; VPDirectory::GetReference(smallConverstaion->character, speaker)) {
    co_yield speaker->dialogueSource->PlayAndAwaitDialogue(smallConverstaion);
  }
  MarkFinished();
}

VP_DESCRIBE(ReturnFromHeadsetSequenceTrigger, Component) {
  VP_FIELDS(sequence);
  VP_OPERATIONS(QueueSequence, PlaySequence, UnqueueSequence);
}

void ReturnFromHeadsetSequenceTrigger::QueueSequence() {
  if (sequenceQueued) return;
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  // The flag is still false here, so a later call can try again.
  if (!headset) return;
  sequenceQueued = true;
  headset->OnDock.Add(*this, &ReturnFromHeadsetSequenceTrigger::PlaySequence);
}

void ReturnFromHeadsetSequenceTrigger::PlaySequence() {
  sequence->TryStartSequence(false);
  UnqueueSequence();
}

void ReturnFromHeadsetSequenceTrigger::UnqueueSequence() {
  // Clearing the flag first makes a second call do nothing, as when WhenDisabled follows
  // PlaySequence.
  if (!std::exchange(sequenceQueued, false)) return;
  if (VPPlayerGlobals::I && VPPlayerGlobals::I->pilotableHeadset) {
    VPPlayerGlobals::I->pilotableHeadset->OnDock.Remove(
        *this, &ReturnFromHeadsetSequenceTrigger::PlaySequence);
  }
}

}  // namespace vp
