/*
 * Carries a Razoze beat from request to clean-up. `TryPlaySequence` clears away competing chats
 * and beats and offers the sequence to Razoze, whose call to `ExecutePlaySequence` starts `C_Body`
 * on the global runner. Finishing, aborting and leaving all work through `playbackState`, which
 * also decides whether a later request is accepted. The music override and Razoze's state are
 * taken at the start and handed back at clean-up.
 */
#include "game/chapters/plaza/razoze_sequence.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/chapters/plaza/razoze_intro_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

VP_DESCRIBE(RazozeSequence, VPScriptedSequence) {
  VP_FIELDS(music, shouldPlayAfterSequence, canPlayerLeave, canPlayerReturn);
  VP_OPERATIONS(TryPlaySequence, TryLeaveSequence, StopSequence, SetRestartSequence);
}

namespace {

// Aborts nothing that is not under way, so a beat that is waiting or finished keeps its state.
void AbortIfPlaying(const Ref<RazozeSequence>& sequence) {
  if (sequence && sequence->playbackState == VPScriptedSequence::PlaybackState::Playing) {
    sequence->AbortSequence();
  }
}

}  // namespace

Ref<Razoze> RazozeSequence::GetRazoze() { return Razoze::instance; }

void RazozeSequence::WhenStarted() { OnSequenceStarted(); }

void RazozeSequence::OnSequenceStarted() { playbackState = PlaybackState::NotPlaying; }

void RazozeSequence::TryPlaySequence(bool /*force*/) {
  // A beat already playing or successfully finished ignores the request. One that was left goes
  // back to `NotPlaying`, so it passes.
  if (playbackState == PlaybackState::Playing) return;
  if (playbackState == PlaybackState::FinishedSuccess) return;
  Log::Info("Trying to play sequence in {}", GetSceneObject()->GetName());
  if (const Ref<TutorialController> controller = TutorialController::instance) {
    controller->AbortAllSmallConvo();
    const Ref<NewRazozeConversationSequence> stillActive = controller->currSmallConvoActive();
    if (stillActive) stillActive->AbortSequence();
  }
  if (const Ref<TutorialController> controller = TutorialController::instance) {
    // This cannot abort the sequence being requested, even if it is one of these two: it would be
    // `Playing`, and the check above has already returned.
    AbortIfPlaying(controller->intro);
    AbortIfPlaying(controller->GetDating());
  }
  const Ref<Razoze> razoze = GetRazoze();
  if (!razoze) return;
  razoze->dialogue->conversationBeatOwner = nullptr;
  // Remembered before the switch, so that a refusal can put her back as she was.
  const Razoze::State stateBefore = razoze->state;
  razoze->SwitchState(Razoze::State::sequence);
  Log::Info("Trying to set razoze state to sequence on eiter tinas or croquet");
  razoze->TryStartSequence(this, true);
  // Razoze passes over a sequence that has been aborted; she must not be left waiting on it.
  if (playbackState != PlaybackState::Playing) razoze->SwitchState(stateBefore);
}

void RazozeSequence::SendPopup(const VPDialogueAction& action) {
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(action.string1, static_cast<Notification::Avatar>(action.enum1),
                           action.bool1);
  }
}

void RazozeSequence::ExecutePlaySequence() {
  SetMusicOverride(true);
  // A paused routine is not resumed where it stopped: `SetPaused` stops it and starts a new body.
  if (sequenceRoutine.IsPaused()) {
    SetPaused(false);
  } else {
    sequenceRoutine = GlobalCoroutineContainer::AddThread(C_Body(), this);
  }
  playbackState = PlaybackState::Playing;
}

Routine RazozeSequence::C_Body() {
  if (const Ref<Razoze> razoze = GetRazoze()) razoze->LookAtPlayer();
  ExecuteSequenceStart();
  // Waits for the whole beat, so a subclass need only return from `Sequence` to be marked
  // finished.
  co_yield GlobalCoroutineContainer::AddThread(Sequence(), this);
  MarkFinished();
}

Routine RazozeSequence::Sequence() { co_yield Wait::NextFrame(); }

void RazozeSequence::MarkFinished() {
  // A beat the player may return to records its success and cleans up here, without going through
  // the base's finish.
  if (!canPlayerReturn) {
    VPScriptedSequence::MarkFinished();
    return;
  }
  playbackState = PlaybackState::FinishedSuccess;
  CleanUpSequence();
}

void RazozeSequence::AbortSequence() { VPScriptedSequence::AbortSequence(); }

void RazozeSequence::SetRestartSequence() {
  // The abort must come first: the state set after it is what lets `TryPlaySequence` accept the
  // sequence again.
  AbortSequence();
  playbackState = PlaybackState::NotPlaying;
}

void RazozeSequence::CleanUpSequence() {
  VPScriptedSequence::CleanUpSequence();
  sequenceRoutine.StopIfActive();
  PlayPauseAudio();
  // With `shouldPlayAfterSequence` off, the override stays in place and this beat's music outlives
  // it.
  if (shouldPlayAfterSequence) SetMusicOverride(false);
  if (const Ref<Razoze> razoze = GetRazoze()) razoze->SwitchState(Razoze::State::idle);
}

void RazozeSequence::SetPaused(bool isPaused) {
  const PlaybackState before = playbackState;
  VPScriptedSequence::SetPaused(isPaused);
  // The base decides whether the change applies; if the state did not move, routine and music are
  // left alone.
  if (playbackState == before) return;
  if (isPaused) {
    // Pausing drops the running body altogether. `NotPlaying` is set after the abort, so the beat
    // can be requested again and start from the top.
    if (sequenceRoutine.IsActive()) {
      AbortSequence();
      playbackState = PlaybackState::NotPlaying;
    }
    SetMusicOverride(false);
    return;
  }
  sequenceRoutine.StopIfActive();
  sequenceRoutine = GlobalCoroutineContainer::AddThread(C_Body(), this);
  SetMusicOverride(true);
}

void RazozeSequence::TryLeaveSequence() {
  if (const Ref<Razoze> razoze = GetRazoze()) {
    // Cleared before the checks below, so she gives up the conversation even when the beat itself
    // cannot be left.
    razoze->dialogue->conversationBeatOwner = nullptr;
  }
  if (!canPlayerLeave || playbackState != PlaybackState::Playing) return;
  if (canPlayerReturn) {
    SetPaused(true);
  } else {
    AbortSequence();
  }
  // She lets go of it, so that it can be asked for again once it is ready to play.
  const Ref<Razoze> razoze = GetRazoze();
  // Another sequence may have taken her over already; only the one she still holds is released.
  if (razoze && razoze->activeSequence == this) razoze->HandleSequenceLeft(this);
}

void RazozeSequence::SetMusicOverride(bool on) {
  // A beat with no music of its own never touches the override, neither to set nor to clear it.
  if (!music) return;
  if (const Ref<TutorialController> controller = TutorialController::instance) {
    controller->SetPlazaMusicOverride(on ? music : nullptr);
  }
}

}  // namespace vp
