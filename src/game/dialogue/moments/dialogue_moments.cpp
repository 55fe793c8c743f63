/*
 * Runs spoken lines as steps of a story sequence. Both moments look up a source through
 * GetDialogSource, start the line on it and then poll the line each frame until it is over.
 * StopMoment uses the same lookup to silence the source before the base class stops the moment.
 */
#include "game/dialogue/moments/dialogue_moments.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/interrupt_sources.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

constexpr float kLengthWithoutClip = 2.0f;

}  // namespace

VP_DESCRIBE(DialogueSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(dialogueData, delay, useEarlyOut, earlyOutT, dialogSource, npcIdentity);
}

bool DialogueSequenceMoment::GetDialogSource(Ref<VPDialogueSource>& source) {
  // Whatever is found stays in dialogSource, so later calls, such as the one in StopMoment, reach
  // the same source without a new search.
  if (!dialogSource) dialogSource = VPDialogueSource::OfCharacter(dialogueData->character);
  if (!dialogSource) dialogSource = VPDialogueSource::OfCharacter(npcIdentity);
  source = dialogSource;
  return static_cast<bool>(source);
}

void DialogueSequenceMoment::StopMoment() {
  Ref<VPDialogueSource> source;
  if (GetDialogSource(source)) source->StopCurrent();
  BaseSequenceMoment::StopMoment();
}

Routine DialogueSequenceMoment::C_RunMoment() {
  if (delay > 0.0f) co_yield GlobalCoroutineContainer::SafeWaitForSeconds(delay, this);
  Ref<VPDialogueSource> source;
  if (!GetDialogSource(source)) {
    // With no speaker in the scene, the data plays itself, and neither the early out nor the
    // length limit applies.
    co_yield dialogueData->PlayAndAwait(false);
    co_return;
  }
  DialogueInstancePtr line;
  source->PlayAndAwaitDialogue(dialogueData, line, false);
  const float length = dialogueData->GetClip() ? dialogueData->GetLength() : kLengthWithoutClip;
  if (useEarlyOut) {
    // A clip of 4 seconds with earlyOutT at 0.5 ends the moment after 2 seconds.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(length * earlyOutT, this);
    co_return;
  }
  float elapsed = 0.0f;
  // Time spent interrupted counts too, so a held-up line cannot keep the sequence beyond the
  // length.
  while (line->IsPlayingOrInterrupted() && (elapsed += Time::Delta()) <= length) {
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(DialogueWithInterruptsSequenceMoment, DialogueSequenceMoment) {
  VP_FIELDS(interruptSources);
}

InterruptDataPtr DialogueWithInterruptsSequenceMoment::PollInterruptSources() {
  InterruptDataPtr reaction;
  for (const auto interruptSource : interruptSources) {
    // The first source in the list that fires wins, and those after it are not asked in that poll.
    if (interruptSource->CheckForInterrupt(reaction)) break;
  }
  return reaction;
}

Routine DialogueWithInterruptsSequenceMoment::C_RunMoment() {
  Ref<VPDialogueSource> source;
  if (!GetDialogSource(source)) co_return;
  DialogueInstancePtr line;
  source->PlayAndAwaitDialogue(GetDialogData(), line, false);
  while (line->IsPlayingOrInterrupted()) {
    const InterruptDataPtr reaction = PollInterruptSources();
    // The body runs at least once, so a frame passes even without a reaction. While a reaction
    // plays, no source is polled, so reactions do not overlap.
    do {
      co_yield Wait::NextFrame();
    } while (reaction && reaction->IsPlaying());
  }
}

}  // namespace vp
