/*
 * Plays one dialogue line at a time, with `isTalking` deciding what a new request does: start at
 * once, or try to interrupt the current instance. The flag is cleared by `EveryFrame`, not by the
 * line's end itself, so a request made between the two still takes the interrupting path.
 */
#include "game/characters/razoze/razoze_dialogue_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/prelude.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(RazozeDialogueManager, Component) {
  VP_FIELDS(dialogueSource, loudnessTarget, sampleDataLength, step, volumeReader, audio, source);
  VP_OPERATIONS(Play);
  VP_READOUT("isTalking", self.isTalking);
}

void RazozeDialogueManager::WhenStarted() {
  // A negative length becomes zero first, as the cast to `size_t` would turn it into a huge size.
  clipSampleData.assign(static_cast<size_t>(std::max(sampleDataLength, 0)), 0.0f);
}

void RazozeDialogueManager::EveryFrame() {
  if (isTalking && !(dialogueInstance && dialogueInstance->IsPlayingOrInterrupted())) {
    isTalking = false;
  }
  loudness = loudnessTarget;
}

void RazozeDialogueManager::Play(Ref<VPDialogueData> line) {
  if (!isTalking) {
    PlayDialogue(line);
    isTalking = true;
    return;
  }
  if (!dialogueInstance->CanInterrupt()) return;
  // The interrupting line goes through the same instance, so `EveryFrame` goes on watching that
  // one.
  if (!dialogueInstance->TryInterrupt(line, false, false)) return;
  curClip = line->GetClip();
  length = curClip ? curClip->GetLength() : 0.0f;
}

DialogueInstancePtr RazozeDialogueManager::PlayDialogue(Ref<VPDialogueData> line) {
  dialogueInstance = dialogueSource->PlayDialogueImmediately(line, nullptr, false, 0.0f);
  return dialogueInstance;
}

}  // namespace vp
