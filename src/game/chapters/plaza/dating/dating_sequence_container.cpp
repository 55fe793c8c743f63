/*
 * Plays one date of the second show and handles everything that can cut into or close it. PlayDate
 * stores the show and starts RunDate; reactions and generic interrupts go through Interruption,
 * which holds off others while it plays and stamps the time when it ends. A date closes by
 * ContestantClosingDate, when its conversation runs out, or by ClosingDate, which marks it done.
 * Routines find the date by its place in the show's list and look it up again after waiting. The
 * handles and flags on the date keep these routines from running twice or against each other.
 */
#include "game/chapters/plaza/dating/dating_sequence_container.h"

#include <memory>

#include "engine/scene/prelude.h"
#include "game/audio/audio_source_loudness.h"
#include "game/chapters/plaza/dating/new_dating_sequence.h"
#include "game/characters/bar/vude_npc.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/beat_interrupt_decider.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

namespace {

// A date lives in its show's list, so its routines find it there by its place.
DatingSequenceContainer* DateAt(const Ref<NewDatingSequence>& owner, size_t index) {
  return owner && index < owner->allDatingSequences.size() ? &owner->allDatingSequences[index]
                                                           : nullptr;
}

Ref<VPDialogueSource> SourceOf(const DatingSequenceContainer& date) {
  return date.npc ? date.npc->dialogueSource : nullptr;
}

// The contestant's own component is preferred; otherwise its children are searched, inactive ones
// too.
Ref<AudioSourceLoudness> MouthOf(const DatingSequenceContainer& date) {
  if (!date.npc) return nullptr;
  if (const Ref<AudioSourceLoudness> mouth = date.npc->FindComponent<AudioSourceLoudness>()) {
    return mouth;
  }
  return date.npc->GetSceneObject()->FindInChildren<AudioSourceLoudness>(Search::IncludeInactive);
}

void SetMouth(const DatingSequenceContainer& date, bool on) {
  if (const Ref<AudioSourceLoudness> mouth = MouthOf(date)) mouth->SetEnabled(on);
}

Ref<VPDialogueSource> RazozeSource() {
  const Ref<Razoze> razoze = Razoze::instance;
  return razoze ? razoze->dialogue : nullptr;
}

// The comparison is strict. With an interruption that ended at 10.0 s, a reaction at 11.5 s is
// dropped and one at 12.0 s is taken.
bool TooSoon(const DatingSequenceContainer& date) {
  return VPTimeInfo::Now() - date.lastInterruptTime < DatingSequenceContainer::kInterruptSpacing;
}

bool IsContestantLine(const DatingSequenceContainer& date, const VPDialogueData& line) {
  return date.npc && line.character == date.npc->identity;
}

// Turns Razoze to the contestant, plays the main conversation and, if it runs to its end, lets the
// contestant close the date.
Routine RunDate(Ref<NewDatingSequence> owner, size_t index) {
  DatingSequenceContainer* date = DateAt(owner, index);
  if (!date) co_return;
  if (const Ref<Razoze> razoze = Razoze::instance; razoze && date->npc) {
    razoze->LookAtPoint(date->npc->GetTransform()->GetPosition());
  }
  date->currentBeatInstance = date->mainConversationBeat
                                  ? date->mainConversationBeat->Play(
                                        owner, std::make_shared<BeatInterruptDeciderAlwaysAllow>())
                                  : nullptr;
  const BeatInstancePtr beat = date->currentBeatInstance;
  // A missing beat counts as finished, so a date without a conversation goes straight to its
  // ending.
  const auto finished = [&beat] {
    return !beat || beat->playbackState == VPConversationBeatInstance::PlaybackState::Finished;
  };
  // With this flag the routine tests once and does not wait: CleanEnding runs only if the beat is
  // missing or already finished, and otherwise the beat is left playing.
  if (owner->playDerudEndSequence) {
    if (finished()) {
      // CleanEnding stops sequenceCoroutine, which would be this very routine, so the handle is
      // cleared first.
      date->sequenceCoroutine = {};  // this routine ends here by itself
      date->CleanEnding();
    }
    co_return;
  }
  while (beat && beat->IsActive()) co_yield Wait::NextFrame();
  if (!finished()) co_return;  // stopped from outside: whoever stopped it closes the date
  date = DateAt(owner, index);
  if (date) date->DateEndsDate();
}

// Plays one line over the contestant's conversation and waits until it is over. Both tracked and
// untracked interruptions come through here, so spacing and isDone are checked again at the start.
Routine Interruption(Ref<NewDatingSequence> owner, size_t index, Ref<VPDialogueData> line) {
  DatingSequenceContainer* date = DateAt(owner, index);
  if (!date) co_return;
  if (TooSoon(*date) || date->isDone) {
    // Forgets its handle, so that the date takes further interruptions.
    date->interruptCoroutine = {};
    co_return;
  }
  // React and PlayGenericInterrupt refuse while this is set, so it must be cleared on the way out.
  date->isPlayingInterruption = true;
  const Ref<VPDialogueSource> contestant = SourceOf(*date);
  const Ref<VudeNPC> vude = owner->vude;
  InterruptDataPtr interrupt;
  bool otherVoice = false;
  if (line && contestant) {
    if (IsContestantLine(*date, *line)) {
      interrupt = contestant->TryInterruptWith(line, false);
    } else if (line->character == NpcIdentity::Razoze) {
      if (const Ref<VPDialogueSource> razoze = RazozeSource()) {
        // Another character speaks from its own source, and the contestant's source is interrupted
        // with that playback, so the contestant's talk gives way to it.
        interrupt = contestant->TryInterruptWith(razoze->PlayDialogueImmediately(line), false);
        otherVoice = true;
      }
    } else if (line->character == NpcIdentity::Vude && vude && vude->dialogueSource) {
      vude->LookAtPlayer();
      interrupt =
          contestant->TryInterruptWith(vude->dialogueSource->PlayDialogueImmediately(line), false);
      otherVoice = true;
    }
  }
  date->lastInterruptInstance = interrupt;
  // The contestant's loudness component is off while someone else speaks, and is switched on again
  // after the wait.
  if (otherVoice) SetMouth(*date, false);
  while (interrupt && interrupt->IsPlayingOrScheduled()) co_yield Wait::NextFrame();
  date = DateAt(owner, index);
  if (!date) co_return;
  if (otherVoice) SetMouth(*date, true);
  if (vude) vude->SetIdle();
  date->isPlayingInterruption = false;
  date->interruptCoroutine = {};
  // The spacing counts from the end of the line, not its start. It is stamped even when no line
  // could be played, so an empty interruption also holds off reactions for two seconds.
  date->lastInterruptTime = VPTimeInfo::Now();
}

// Waits a frame before asking the show to move on, so the swap does not run inside the call that
// reported the press.
Routine PressedBuzzer(Ref<NewDatingSequence> owner) {
  co_yield Wait::NextFrame();
  if (owner) owner->SwapToNextDate(true);
}

// Closes the date for good: stops the conversation, plays the buzzer lines if they apply, then
// silences the contestant and marks the date done.
Routine ClosingDate(Ref<NewDatingSequence> owner, size_t index) {
  DatingSequenceContainer* date = DateAt(owner, index);
  if (!date) co_return;
  // Set first, so PlayDate refuses this date while the closing lines are still playing.
  date->endingDate = true;
  date->sequenceCoroutine.StopIfActive();
  if (date->currentBeatInstance) date->currentBeatInstance->Stop();
  // Every line still queued on the contestant is stopped: a paused one would hold its emitter
  // for good.
  if (const Ref<VPDialogueSource> contestant = SourceOf(*date)) {
    // A copy, because RemoveFromQueue works on the list that would otherwise be walked here.
    const std::vector<DialogueInstancePtr> queued = contestant->dialogueQueue;
    for (const DialogueInstancePtr& instance : queued) {
      if (!instance) continue;
      instance->Stop();
      contestant->RemoveFromQueue(instance);
    }
  }
  // Skipped when the contestant ended the date itself, since ContestantClosingDate has its own
  // lines for that.
  if (!date->dateEndedDate && !date->dateEndDateCoroutine) {
    // Copied because the loop waits between lines, and the list inside the date may have moved by
    // then.
    const std::vector<Ref<VPDialogueData>> lines = date->playerPressedButtonEnding;
    for (const Ref<VPDialogueData>& line : lines) {
      date = DateAt(owner, index);
      if (!date || !line) continue;
      // Any line that is not the contestant's is given to Razoze, whatever character it names.
      const Ref<VPDialogueSource> source =
          IsContestantLine(*date, *line) ? SourceOf(*date) : RazozeSource();
      if (source) co_yield source->PlayAndAwaitDialogue(line);
    }
  }
  date = DateAt(owner, index);
  if (!date) co_return;
  date->interruptCoroutine.StopIfActive();
  SetMouth(*date, false);
  if (const Ref<VPDialogueSource> contestant = SourceOf(*date)) contestant->SetEnabled(false);
  // Set only after the closing lines. From here on Interruption turns new lines away and PlayDate
  // returns no handle.
  date->isDone = true;
  co_yield Wait::NextFrame();
}

// The contestant's own ending: cuts the conversation and plays its lines in order. It does not
// mark the date done; ClosingDate does that.
Routine ContestantClosingDate(Ref<NewDatingSequence> owner, size_t index) {
  DatingSequenceContainer* date = DateAt(owner, index);
  if (!date) co_return;
  // Tells ClosingDate to leave out the buzzer lines.
  date->dateEndedDate = true;
  if (date->currentBeatInstance) date->currentBeatInstance->Stop();
  if (const Ref<VPDialogueSource> contestant = SourceOf(*date)) {
    contestant->StopAndRemoveAllDialogueFromQueue();
  }
  const std::vector<Ref<VPDialogueData>> lines = date->datePressedButtonDialogue;
  for (const Ref<VPDialogueData>& line : lines) {
    date = DateAt(owner, index);
    if (!date || !line) continue;
    // Stays empty for a character other than Razoze or the contestant, and such a line is skipped.
    Ref<VPDialogueSource> source;
    if (line->character == NpcIdentity::Razoze) {
      source = RazozeSource();
    } else if (IsContestantLine(*date, *line)) {
      source = SourceOf(*date);
    }
    if (source) co_yield source->PlayAndAwaitDialogue(line, true);
  }
}

}  // namespace

// Only the contestant and the dialogue content are listed; the indices, handles and flags are
// run-time state and are not.
VP_DESCRIBE(DatingSequenceContainer) {
  VP_FIELDS(npc, mainConversationBeat, foodOfferInterrupts, grabDrinkInterrupts,
            throwFoodInterrupts, screechInterrupts, vennportDmInterrupts,
            uncomfortablyCloseInterrupts, razozeGossipDialogue, razozePressedBuzzerDialogue,
            playerPressedButtonEnding, datePressedButtonDialogue);
}

// Holds only for an element of the show's own list; a copied date would give a meaningless index.
size_t DatingSequenceContainer::IndexIn(const NewDatingSequence& show) const {
  return static_cast<size_t>(this - show.allDatingSequences.data());
}

RoutineHandle DatingSequenceContainer::PlayDate(Ref<NewDatingSequence> owner) {
  if (endingDate || isDone || !owner) return {};
  // The reactions, the buzzer and both closings do nothing until this is set, so PlayDate has to
  // come before them.
  o = owner;
  if (npc) npc->GetSceneObject()->SetActive(true);
  sequenceCoroutine = GlobalCoroutineContainer::AddThread(RunDate(owner, IndexIn(*owner)), owner);
  return sequenceCoroutine;
}

// Holds the beat and the routine that waits on it together. The beat is paused only while active,
// the routine only while running.
void DatingSequenceContainer::Pause() {
  if (currentBeatInstance && currentBeatInstance->IsActive()) currentBeatInstance->SetPaused(true);
  if (sequenceCoroutine.IsRunning()) sequenceCoroutine.Pause();
}

void DatingSequenceContainer::Resume() {
  if (currentBeatInstance && currentBeatInstance->IsActive()) {
    currentBeatInstance->SetPaused(false);
  }
  if (sequenceCoroutine.IsPaused()) sequenceCoroutine.Resume();
}

void DatingSequenceContainer::StartInterruption(Ref<VPDialogueData> line) {
  if (!o) return;
  // The handle is not kept, so interruptCoroutine does not track reactions; isPlayingInterruption
  // is what keeps others out.
  GlobalCoroutineContainer::AddThread(Interruption(o, IndexIn(*o), std::move(line)), o);
}

void DatingSequenceContainer::React(const std::vector<Ref<VPDialogueData>>& lines, int& index) {
  if (TooSoon(*this) || isPlayingInterruption) return;
  // With two lines, the first two accepted calls play entries 0 and 1, and the third plays
  // nothing. A dropped call leaves the index alone.
  if (index < static_cast<int>(lines.size())) StartInterruption(lines[index]);
  ++index;
}

void DatingSequenceContainer::FoodOfferReaction() {
  if (TooSoon(*this)) return;
  // During an interruption the offer still uses up its line.
  if (isPlayingInterruption) {
    ++foodOfferInterruptIndex;
    return;
  }
  React(foodOfferInterrupts, foodOfferInterruptIndex);
}

void DatingSequenceContainer::GrabDrinkReaction() {
  React(grabDrinkInterrupts, grabDrinkInterruptIndex);
}

void DatingSequenceContainer::ThrowFoodReaction() {
  React(throwFoodInterrupts, throwFoodInterruptIndex);
}

void DatingSequenceContainer::ScreechReaction() {
  if (TooSoon(*this) || isPlayingInterruption) return;
  // Unlike React, an empty entry starts no interruption here, so it uses up its turn without
  // starting the two-second spacing.
  const int index = screechInterruptIndex++;
  if (index < static_cast<int>(screechInterrupts.size()) && screechInterrupts[index]) {
    StartInterruption(screechInterrupts[index]);
  }
}

void DatingSequenceContainer::VennportDmReaction() {
  React(vennportDmInterrupts, vennportDmInterruptIndex);
}

void DatingSequenceContainer::UncomfortablyCloseReaction() {
  React(uncomfortablyCloseInterrupts, uncomfortablyCloseInterruptIndex);
}

void DatingSequenceContainer::PlayGenericInterrupt(Ref<VPDialogueData> line) {
  // The handle also covers the time before Interruption has set its flag. Spacing is not tested
  // here: Interruption does that and clears the handle when it refuses.
  if (isPlayingInterruption || interruptCoroutine || !o) return;
  interruptCoroutine =
      GlobalCoroutineContainer::AddThread(Interruption(o, IndexIn(*o), std::move(line)), o);
}

// Plays the next gossip line, but never over something Razoze is already saying; such a call does
// not use up a line.
void DatingSequenceContainer::RazozeGossip() {
  const Ref<VPDialogueSource> razoze = RazozeSource();
  if (!razoze || razoze->IsPlaying()) return;
  if (razozeGossipDialogueIndex < static_cast<int>(razozeGossipDialogue.size()) &&
      razozeGossipDialogue[razozeGossipDialogueIndex]) {
    razoze->PlayDialogueImmediately(razozeGossipDialogue[razozeGossipDialogueIndex]);
  }
  // Advances past an empty entry too, so a gap in the list costs one silent call instead of
  // blocking the lines after it.
  ++razozeGossipDialogueIndex;
}

void DatingSequenceContainer::OnButtonPressPlayer() {
  // The press does not close the date itself; it only leads to SwapToNextDate on the show.
  if (o) GlobalCoroutineContainer::AddThread(PressedBuzzer(o), o);
}

void DatingSequenceContainer::OnButtonPressRazoze() {
  if (o) GlobalCoroutineContainer::AddThread(PressedBuzzer(o), o);
}

RoutineHandle DatingSequenceContainer::EndDate(bool /*playerEnded*/) {
  // The kept handle makes sure the closing runs once. Before PlayDate there is no show, and the
  // empty handle is returned.
  if (endingDateCoroutine || !o) return endingDateCoroutine;
  endingDateCoroutine = GlobalCoroutineContainer::AddThread(ClosingDate(o, IndexIn(*o)), o);
  return endingDateCoroutine;
}

RoutineHandle DatingSequenceContainer::DateEndsDate() {
  // Guarded by its own handle, which ClosingDate also checks, so the buzzer lines are left out as
  // soon as this has been started.
  if (dateEndDateCoroutine || !o) return dateEndDateCoroutine;
  dateEndDateCoroutine =
      GlobalCoroutineContainer::AddThread(ContestantClosingDate(o, IndexIn(*o)), o);
  return dateEndDateCoroutine;
}

// Stops at once, with no closing lines, and leaves endingDate and isDone as they are.
void DatingSequenceContainer::CleanEnding() {
  sequenceCoroutine.StopIfActive();
  if (currentBeatInstance) currentBeatInstance->Stop();
  if (const Ref<VPDialogueSource> contestant = SourceOf(*this)) {
    contestant->StopCurrent();
    contestant->StopAndRemoveAllDialogueFromQueue();
  }
}

}  // namespace vp
