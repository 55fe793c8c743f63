/*
 * Plays the gloops' conversations around the compound, each as a sequence coroutine. The welcome
 * is the long one: it starts from a trigger event or from a check each frame, then moves in step
 * with the mech, waiting for it inside the gate and again at the top of the stairs. It and the
 * climbing sequence keep the playing conversation in a member, so that code outside the body can
 * stop it when the mech leaves. The remaining sequences each play a single conversation.
 */
#include "game/chapters/redlight/compound/gloop_sequences.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/compound/gloops.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_controller.h"
#include "game/chapters/redlight/compound/rld_zodida_compound_sequence.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/mech/triggers/mech_collision_zone.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(GloopsWelcomeSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_controller, _targetAnimator, _startSequenceTrigger, _mechInsideGateTrigger,
            _mechAtTheTopOfTheStairsTrigger, _outsideGatesConversation, _insideGatesConversation,
            _goingUpTheStairsConversation, _atTopOfStairsConversation, _insideTubeConversation);
  VP_FIELDS(_playerEscapeBlocker, stairsSFX);
  VP_OPERATIONS(OnMechLeave);
}

VP_DESCRIBE(ClimbingBuildingsToZodidaSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_climbingBuildingsConversation, _sequenceTrigger);
}

VP_DESCRIBE(GloopPostAcolyteSequence, VPSequenceBigCoroutine) { VP_FIELDS(zodidaCompoundLoby); }

VP_DESCRIBE(GloopsWheresThePackSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_wheresThePackConversation);
}

VP_DESCRIBE(GloopsAfterMetZodidaSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_afterMetZodidaConversation, _controller);
}

namespace {

// A missing trigger counts as not inside, so a wait on one never passes.
bool IsInside(const Ref<MechCollisionTrigger>& trigger) {
  return trigger && trigger->IsMechInside();
}

// A missing beat gives an empty coroutine, so the callers can yield the result without a check of
// their own.
RoutineHandle PlayAndAwait(const Ref<VPConversationBeatData>& beat, VPScriptedSequence& owner) {
  return beat ? beat->PlayAndAwait(&owner) : GlobalCoroutineContainer::EmptyCoroutine();
}

}  // namespace

// --- The welcome ---

bool GloopsWelcomeSequence::MetZodida() const { return _controller && _controller->HasMetZodida(); }

void GloopsWelcomeSequence::WhenEnabled() {
  VPSequenceBigCoroutine::WhenEnabled();
  // Once Zodida has been met the welcome is not armed at all. AddUnique matters because
  // AbortSequence may add the same listener.
  if (!MetZodida() && _startSequenceTrigger) {
    _startSequenceTrigger->OnPlayerEnter.AddUnique(*this, &GloopsWelcomeSequence::OnStartTrigger);
  }
  if (_playerEscapeBlocker) _playerEscapeBlocker->SetActive(false);
}

void GloopsWelcomeSequence::WhenDisabled() {
  if (_startSequenceTrigger) _startSequenceTrigger->OnPlayerEnter.RemoveAll(*this);
  VPSequenceBigCoroutine::WhenDisabled();
}

void GloopsWelcomeSequence::EveryFrame() {
  // The enter event fires only on the way in. This check catches a mech that was already standing
  // in the trigger when an earlier start was refused.
  if (playbackState != PlaybackState::NotPlaying || MetZodida()) return;
  if (IsInside(_startSequenceTrigger)) TryStartSequence(false);
}

void GloopsWelcomeSequence::OnStartTrigger() {
  if (!MetZodida()) TryStartSequence(false);
}

bool GloopsWelcomeSequence::TryStartSequence(bool force) {
  return VPSequenceBigCoroutine::TryStartSequence(force);
}

void GloopsWelcomeSequence::OnMechLeave() {
  // The exit also fires when no welcome is running; aborting then would reset the state and add
  // the listener again for nothing.
  if (playbackState == PlaybackState::Playing) AbortSequence();
}

void GloopsWelcomeSequence::StopConversation() {
  if (conversationInstance && conversationInstance->IsPlaying()) conversationInstance->Stop();
}

void GloopsWelcomeSequence::AbortSequence() {
  // The base call goes first, so that the NotPlaying set below is the state that remains.
  // EveryFrame depends on it to offer the welcome again.
  VPSequenceBigCoroutine::AbortSequence();
  StopConversation();
  if (_playerEscapeBlocker) _playerEscapeBlocker->SetActive(false);
  // A walk-out is not the end of the welcome: the next arrival plays it again.
  playbackState = PlaybackState::NotPlaying;
  if (!MetZodida() && _startSequenceTrigger) {
    _startSequenceTrigger->OnPlayerEnter.AddUnique(*this, &GloopsWelcomeSequence::OnStartTrigger);
  }
}

Routine GloopsWelcomeSequence::SequenceBody() {
  // Removed for the length of the welcome; AbortSequence puts it back if the welcome is broken
  // off.
  if (_startSequenceTrigger) _startSequenceTrigger->OnPlayerEnter.RemoveAll(*this);
  TaskSystem::TaskWasCompleted(AllTaksEnum::RLD_Sneak_into_the_Compound, Time::Now());
  if (_playerEscapeBlocker) _playerEscapeBlocker->SetActive(true);
  if (_targetAnimator) _targetAnimator->TakeNextPathSequence();
  if (_outsideGatesConversation) {
    conversationInstance = _outsideGatesConversation->Play(this);
    while (conversationInstance->IsActive()) co_yield Wait::NextFrame();
  }

  while (!IsInside(_mechInsideGateTrigger)) co_yield Wait::NextFrame();
  // The wait above tests where the mech is, not an event, so a mech that went through the gate
  // during the first conversation is not held up. The stairs drop only now that it is inside.
  if (_controller) {
    for (const Ref<ZodidaCompoundStairs>& stairs : _controller->CompoundStairs()) {
      if (stairs) stairs->DropStairs(true);
    }
  }
  if (stairsSFX) stairsSFX->PlayOnSelf();
  if (_insideGatesConversation) {
    conversationInstance = _insideGatesConversation->Play(this);
    while (conversationInstance->IsActive()) co_yield Wait::NextFrame();
  }

  if (_targetAnimator) _targetAnimator->TakeNextPathSequence();
  // Not awaited: the gloops talk while the mech climbs, and the next wait is for the mech to reach
  // the top.
  if (_goingUpTheStairsConversation)
    conversationInstance = _goingUpTheStairsConversation->Play(this);

  while (!IsInside(_mechAtTheTopOfTheStairsTrigger)) co_yield Wait::NextFrame();
  // A quick climber arrives before the talk is over, so it is cut here to keep it from running
  // into the next one.
  StopConversation();
  if (_atTopOfStairsConversation) {
    conversationInstance = _atTopOfStairsConversation->Play(this);
    while (conversationInstance->IsPlaying()) co_yield Wait::NextFrame();
  }
  if (_insideTubeConversation) {
    conversationInstance = _insideTubeConversation->Play(this);
    while (conversationInstance->IsPlaying()) co_yield Wait::NextFrame();
  }
}

// --- On the way ---

void ClimbingBuildingsToZodidaSequence::WhenWoken() {
  VPSequenceBigCoroutine::WhenWoken();
  if (!_sequenceTrigger) return;
  _sequenceTrigger->OnZoneEntered.Add(*this, &ClimbingBuildingsToZodidaSequence::OnZoneEntered);
  _sequenceTrigger->OnZoneExited.Add(*this, &ClimbingBuildingsToZodidaSequence::OnZoneExited);
}

bool ClimbingBuildingsToZodidaSequence::TryStartSequence(bool force) {
  return VPSequenceBigCoroutine::TryStartSequence(force);
}

void ClimbingBuildingsToZodidaSequence::OnZoneEntered() {
  // The instance is never cleared, so after one conversation has started, coming back into the
  // zone starts no other. A refused start leaves it null, and the next entry tries again.
  if (!conversationInstance) TryStartSequence(false);
}

void ClimbingBuildingsToZodidaSequence::OnZoneExited() {
  // Stops the talk but keeps the instance, which is what stops it from replaying on the next
  // entry.
  if (conversationInstance && conversationInstance->IsPlaying()) conversationInstance->Stop();
}

Routine ClimbingBuildingsToZodidaSequence::SequenceBody() {
  if (_climbingBuildingsConversation) {
    conversationInstance = _climbingBuildingsConversation->Play(this);
  }
  // The sequence ends after one frame while the conversation plays on; OnZoneExited still holds
  // the instance and can stop it.
  co_yield Wait::NextFrame();
}

// --- One conversation each ---

Routine GloopPostAcolyteSequence::SequenceBody() {
  co_yield PlayAndAwait(zodidaCompoundLoby, *this);
}

Routine GloopsWheresThePackSequence::SequenceBody() {
  co_yield PlayAndAwait(_wheresThePackConversation, *this);
}

Routine GloopsAfterMetZodidaSequence::SequenceBody() {
  // Ends without playing a word if the meeting has not happened or no controller is set.
  if (!_controller || !_controller->HasMetZodida()) co_return;
  if (_afterMetZodidaConversation) _afterMetZodidaConversation->Play(this);
  // Unlike the two sequences above, this one does not wait for its conversation to finish.
  co_yield Wait::NextFrame();
}

}  // namespace vp
