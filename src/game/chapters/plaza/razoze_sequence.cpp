#include "game/chapters/plaza/razoze_sequence.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {

VP_DESCRIBE(RazozeSequence, VPScriptedSequence) {
  VP_FIELDS(music, shouldPlayAfterSequence, canPlayerLeave, canPlayerReturn);
  VP_OPERATIONS(TryPlaySequence, TryLeaveSequence, StopSequence, SetRestartSequence);
}

Ref<Razoze> RazozeSequence::GetRazoze() { return Razoze::instance; }

void RazozeSequence::WhenStarted() { OnSequenceStarted(); }

void RazozeSequence::OnSequenceStarted() { playbackState = PlaybackState::NotPlaying; }

void RazozeSequence::TryPlaySequence(bool /*force*/) {
  if (playbackState == PlaybackState::Playing) return;
  if (playbackState == PlaybackState::FinishedSuccess) return;
  Log::Info("Trying to play sequence in {}", GetSceneObject()->GetName());
  if (const Ref<TutorialController> controller = TutorialController::instance) {
    controller->AbortAllSmallConvo();
    const Ref<NewRazozeConversationSequence> stillActive = controller->currSmallConvoActive();
    if (stillActive) stillActive->AbortSequence();
  }
  // TODO(plaza): abort the controller's intro and then its dating show when either is playing.
  const Ref<Razoze> razoze = GetRazoze();
  if (!razoze) return;
  razoze->dialogue->conversationBeatOwner = nullptr;
  razoze->SwitchState(Razoze::State::sequence);
  Log::Info("Trying to set razoze state to sequence on eiter tinas or croquet");
  razoze->TryStartSequence(this, true);
}

void RazozeSequence::ExecutePlaySequence() {
  SetMusicOverride(true);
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
  co_yield GlobalCoroutineContainer::AddThread(Sequence(), this);
  MarkFinished();
}

Routine RazozeSequence::Sequence() { co_yield Wait::NextFrame(); }

void RazozeSequence::MarkFinished() {
  if (!canPlayerReturn) {
    VPScriptedSequence::MarkFinished();
    return;
  }
  playbackState = PlaybackState::FinishedSuccess;
  CleanUpSequence();
}

void RazozeSequence::AbortSequence() { VPScriptedSequence::AbortSequence(); }

void RazozeSequence::SetRestartSequence() {
  AbortSequence();
  playbackState = PlaybackState::NotPlaying;
}

void RazozeSequence::CleanUpSequence() {
  VPScriptedSequence::CleanUpSequence();
  sequenceRoutine.StopIfActive();
  PlayPauseAudio();
  if (shouldPlayAfterSequence) SetMusicOverride(false);
  if (const Ref<Razoze> razoze = GetRazoze()) razoze->SwitchState(Razoze::State::idle);
}

void RazozeSequence::SetPaused(bool isPaused) {
  const PlaybackState before = playbackState;
  VPScriptedSequence::SetPaused(isPaused);
  if (playbackState == before) return;
  if (isPaused) {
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
    razoze->dialogue->conversationBeatOwner = nullptr;
  }
  if (!canPlayerLeave || playbackState != PlaybackState::Playing) return;
  if (canPlayerReturn) {
    SetPaused(true);
  } else {
    AbortSequence();
  }
}

void RazozeSequence::SetMusicOverride(bool on) {
  if (!music) return;
  // TODO(plaza): the plaza's music override, with `music` when on and with none when off.
  (void)on;
}

}  // namespace vp
