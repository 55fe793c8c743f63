/*
 * Points a loudness that has no dialogue source at a character's, keeps a source already set, and
 * only logs when the character has none.
 */
#include "game/dialogue/talkers/talker_support.h"

#include "game/dialogue/vp_dialogue_source.h"

namespace vp::Talkers {

void ListenByDefaultTo(NpcIdentity identity, AudioSourceLoudness& loudness) {
  if (loudness.dialogueSource) return;
  loudness.dialogueSource = VPDialogueSource::OfCharacter(identity);
  if (!loudness.dialogueSource) Log::Info("Couldn't Find NPC: {0}", identity);
}

}  // namespace vp::Talkers
