/*
 * Collects the loops and clerks below it once, at the start, and then switches them as a group.
 * Starting runs as a routine that spreads the loops over time, whereas stopping happens within the
 * call. Loops ask ActiveInterruptsOrSequences before they let an approach in. Members may
 * disappear at any time, so each use checks them first.
 */
#include "game/story/looping/looping_sequences_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/desk/base_vavira_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/looping/base_looping_sequence.h"

namespace vp {
namespace {

constexpr float kSecondsBetweenStarts = 0.5f;

// The sequence is aborted first, and the conversation is stopped only if it outlasts that.
// Sequences that are not speaking are left untouched.
void AbortIfSpeaking(VPScriptedSequence& sequence, BeatInstancePtr conversation) {
  if (!conversation || !conversation->IsPlaying()) return;
  sequence.AbortSequence();
  if (conversation->IsActive()) conversation->Stop();
}

// An interrupted conversation still counts, so a clerk keeps the turn while someone cuts in.
bool IsSpeaking(Ref<BaseVaviraSequence> clerk) {
  using BeatState = VPConversationBeatInstance::PlaybackState;
  if (!clerk || !clerk->mainConvoInstance) return false;
  const BeatState state = clerk->mainConvoInstance->playbackState;
  return state == BeatState::Playing || state == BeatState::Interrupted;
}

}  // namespace

VP_DESCRIBE(LoopingSequencesManager, Component) {
  VP_FIELDS(_hasVavira, SecurityDeskTrigger);
  VP_OPERATIONS(SetAllLoopingSequencesActive, ExitTrigger);
}

void LoopingSequencesManager::WhenStarted() {
  baseLoopings = FindAllInChildren<BaseLoopingSequence>();
  // Without the flag the list stays empty, and the passes over clerks do nothing.
  if (_hasVavira) vaviraSequences = FindAllInChildren<BaseVaviraSequence>();
  if (SecurityDeskTrigger) {
    SecurityDeskTrigger->OnPlayerExit.Add(*this, &LoopingSequencesManager::ExitTrigger);
  }
}

void LoopingSequencesManager::SetAllLoopingSequencesActive(bool setActive) {
  if (setActive) {
    GlobalCoroutineContainer::AddThread(C_StartInTurn(), this);
  } else {
    StopAll();
  }
}

Routine LoopingSequencesManager::C_StartInTurn() {
  // Goes over a copy, since the routine waits between entries. Three idle loops start after about
  // 0.5, 1 and 1.5 seconds; one that has already started is only unpaused and costs no wait.
  for (const Ref<BaseLoopingSequence> loop : std::vector(baseLoopings)) {
    if (!loop) continue;
    loop->SetEnabled(true);
    if (loop->playbackState != VPScriptedSequence::PlaybackState::NotPlaying) {
      loop->SetPaused(false);
      continue;
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSecondsBetweenStarts, this);
    // The loop may have been destroyed during the wait.
    if (loop) loop->InitializeLoopingSequence();
  }
}

void LoopingSequencesManager::StopAll() {
  for (const Ref<BaseLoopingSequence> loop : baseLoopings) {
    if (loop) AbortIfSpeaking(*loop, loop->mainConversationInstance);
  }
  for (const Ref<BaseVaviraSequence> clerk : vaviraSequences) {
    if (clerk) AbortIfSpeaking(*clerk, clerk->mainConvoInstance);
  }
}

// IsInterrupt also holds during the bump, so the whole group stays closed to approaches until that
// ends.
bool LoopingSequencesManager::ActiveInterruptsOrSequences() const {
  return std::ranges::any_of(baseLoopings, [](auto loop) { return loop && loop->IsInterrupt(); }) ||
         std::ranges::any_of(vaviraSequences, IsSpeaking);
}

}  // namespace vp
