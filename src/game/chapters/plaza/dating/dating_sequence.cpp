/*
 * Runs one date of the show as routines: the main conversation, bark interruptions, gossip and the
 * exit conversation. PlayAndAwateSequence must come first, since it stores the owner and builds
 * the bark instances that the later calls use. The routines hold the show and the date's index,
 * not a pointer to the date, and look the date up again after a wait. Once ExitDate sets
 * isExiting, barks and further exits are refused.
 */
#include "game/chapters/plaza/dating/dating_sequence.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/characters/bar/vp_dating_game_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/beat_interrupt_decider.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

namespace {

// Handed to BeatInterruptDecider along with the line when it judges whether the gossip fits before
// the conversation's next clip.
constexpr float kGossipTolerance = 0.25f;  // seconds before Razoze's next line

// A date lives in its show's list, so its routines find it there by its place.
DatingSequence* DateAt(const Ref<VudeSequence>& owner, size_t index) {
  // The pointer holds only while the list keeps its storage, so it must be fetched anew after a
  // co_yield. An index past the end, or no owner, gives null.
  return owner && index < owner->dates.size() ? &owner->dates[index] : nullptr;
}

// Plays the main conversation and lasts as long as it is active. A date without a beat ends the
// routine at once.
Routine RunDate(Ref<VudeSequence> owner, size_t index) {
  DatingSequence* date = DateAt(owner, index);
  if (!date || !date->conversationBeat) co_return;
  date->conversationInstance = date->conversationBeat->Play(owner);
  // The wait uses its own handle to the beat, so it never touches the date pointer after a frame
  // has passed.
  const BeatInstancePtr beat = date->conversationInstance;
  while (beat && beat->IsActive()) co_yield Wait::NextFrame();
}

// Stops the main conversation, plays the exit conversation that belongs to the type, then silences
// the contestant.
Routine ExitDate(Ref<VudeSequence> owner, size_t index, DatingSequence::ExitType type) {
  using ExitType = DatingSequence::ExitType;
  DatingSequence* date = DateAt(owner, index);
  if (!date) co_return;
  // Set before anything is stopped or played, so that no bark can cut into the exit conversation
  // and no second exit can start during it.
  date->isExiting = true;
  date->StopAll();
  Ref<VPConversationBeatData> exit;
  switch (type) {
    case ExitType::Razoze:
      exit = date->endConversationRazoze;
      break;
    case ExitType::Player:
      exit = date->endConversationPlayer;
      break;
    case ExitType::Date:
      exit = date->endConversationDate;
      break;
    // Silent leaves exit empty, so the routine goes straight on to silencing the contestant.
    case ExitType::Silent:
      break;
  }
  if (exit) co_yield exit->PlayAndAwait(owner);
  // The exit conversation may have taken many frames, in which the list could have changed, so the
  // earlier pointer is not reused.
  date = DateAt(owner, index);
  if (date && date->npc && date->npc->dialogueSource) {
    date->npc->dialogueSource->StopCurrent();
    date->npc->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  }
}

}  // namespace

// Pointer distance from the start of the list: the third date gives 2. Valid only for a date that
// is an element of show.dates, not for a copy of one.
size_t DatingSequence::IndexIn(const VudeSequence& show) const {
  return static_cast<size_t>(this - show.dates.data());
}

VP_DESCRIBE(DatingSequence) {
  VP_FIELDS(npc, conversationBeat, interruptBarks, razozeGossipDialogue, endConversationRazoze,
            endConversationPlayer, endConversationDate);
}

// --- A line or a beat ---

void DatingSequence::ConversationDialogueInstance::SetDialogue(DialogueInstancePtr instance) {
  // Setting one kind clears the other, so at most one of the two is held. The replaced one is let
  // go without being stopped here.
  dialogueInstance = std::move(instance);
  conversationInstance = nullptr;
}

void DatingSequence::ConversationDialogueInstance::SetConversation(BeatInstancePtr instance) {
  conversationInstance = std::move(instance);
  dialogueInstance = nullptr;
}

bool DatingSequence::ConversationDialogueInstance::IsPlaying() const {
  // A held line decides alone, and an interrupted line still counts as playing.
  if (dialogueInstance) return dialogueInstance->IsPlayingOrInterrupted();
  return conversationInstance && conversationInstance->IsActive();
}

void DatingSequence::ConversationDialogueInstance::Stop() {
  if (dialogueInstance) dialogueInstance->Stop();
  if (conversationInstance) conversationInstance->Stop();
}

// --- The date ---

RoutineHandle DatingSequence::PlayAndAwateSequence(Ref<VudeSequence> sequenceOwner) {
  owner = sequenceOwner;
  // One slot per type, all empty at first. With three barks in the content, slots 0 to 2 are
  // filled and 3 to 6 stay null, so Screech (3) has no bark. Barks beyond Count are ignored.
  interruptBarkInstance.assign(static_cast<size_t>(InterruptType::Count), nullptr);
  for (size_t i = 0; i < interruptBarks.size() && i < interruptBarkInstance.size(); ++i) {
    if (interruptBarks[i]) interruptBarkInstance[i] = interruptBarks[i]->MakeInstance();
  }
  // The owner is dereferenced here, so it must not be null, and this date must lie in its list.
  return GlobalCoroutineContainer::AddThread(RunDate(owner, IndexIn(*owner)), owner);
}

BarkInstancePtr DatingSequence::TryInterruptWithBark(InterruptType type) {
  if (isExiting) return nullptr;
  const auto index = static_cast<size_t>(type);
  // A type that the date has no bark for interrupts with nothing.
  if (index >= interruptBarkInstance.size() || !interruptBarkInstance[index]) return nullptr;
  const BarkInstancePtr bark = interruptBarkInstance[index];
  // The result of the attempt is not looked at; the caller gets the instance either way.
  bark->TryInterrupt(false, false, false);
  return bark;
}

// Offers the next gossip line, in order, while the conversation has room for it.
void DatingSequence::PlayNextRazozeGossip() {
  if (razozeGossipDialogueIndex >= static_cast<int>(razozeGossipDialogue.size())) return;
  const Ref<VPDialogueData> line = razozeGossipDialogue[razozeGossipDialogueIndex];
  if (!line || !conversationInstance) return;
  // A line that does not fit keeps its place, and the next call tries the same one again.
  if (!BeatInterruptDecider::DoesDialogueFitBeforeNextClip(*conversationInstance, *line,
                                                           kGossipTolerance)) {
    return;
  }
  if (const Ref<VPDialogueSource> razoze = VPDialogueSource::OfCharacter(NpcIdentity::Razoze)) {
    razoze->TryInterruptWith(line, false);
  }
  // Moves on even when no source for Razoze was found, so that line is then skipped.
  ++razozeGossipDialogueIndex;
}

RoutineHandle DatingSequence::PlayAndAwaitExitLine(ExitType type) {
  if (isExiting) return {};
  return GlobalCoroutineContainer::AddThread(PlayExitLineCoroutine(type), owner);
}

// Not a coroutine itself: the index is worked out at the call, and ExitDate does the waiting.
// Needs the owner that PlayAndAwateSequence stored.
Routine DatingSequence::PlayExitLineCoroutine(ExitType type) {
  return ExitDate(owner, IndexIn(*owner), type);
}

void DatingSequence::StopAll() {
  // Stops the main conversation only; barks, gossip and the exit conversation are not touched.
  if (conversationInstance && conversationInstance->IsActive()) conversationInstance->Stop();
}

}  // namespace vp
