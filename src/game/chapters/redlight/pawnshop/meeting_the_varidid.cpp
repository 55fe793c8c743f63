/*
 * Stages the Varidid's meetings with the player and keeps their count in step with the oar quest.
 * The nearby trigger starts and stops a polling routine, which starts the next meeting once the
 * mech looks at him and enough time has passed; the finish event then raises the count, saves it
 * and hands out the task. MeetingTheVarididSequence is the body of one such meeting.
 * OarsBeforeZodidaSequence covers the time before Zodida is met, when the controller refuses to
 * start meetings.
 */
#include "game/chapters/redlight/pawnshop/meeting_the_varidid.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/characters/district/varidid.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/mech/triggers/mech_nearby_and_looking_trigger.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(MeetingTheVarididController, Component) {
  VP_FIELDS(_isNearbyTrigger, _meetingVarididSequences);
  VP_READOUT("numSeenSequences", self.NumSeenSequences());
}

VP_DESCRIBE(MeetingTheVarididSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_varididBrain, _conversation, _abortSequenceTrigger);
  VP_OPERATIONS(EndSequence);
}

VP_DESCRIBE(OarsBeforeZodidaSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_proximityTrigger, _meetingConversation, _rezovudovHelpConversation,
            _walkAwayConversation, _whileStandingAroundBarks, _barkRange, _barksCounter);
}

namespace {

// How long the polling routine sleeps between checks while a meeting runs.
constexpr float kWhileInSequence = 3.0f;  // seconds
constexpr float kFirstBark = 2.0f;        // seconds

// Lets callers skip the check for a missing save manager; they get null and treat the quest flags
// as false.
Ref<RLDQuestlineController> Quests(const Ref<PlazaDestroyedSaveManager>& saves) {
  return saves ? saves->GetQuestlineController() : nullptr;
}

}  // namespace

// --- The controller ---

void MeetingTheVarididController::WhenStarted() {
  _saveManager = VPSceneSaveManagerBase::Get<PlazaDestroyedSaveManager>();
  if (const Ref<RLDQuestlineController> quests = Quests(_saveManager)) {
    _numSeenSequences = quests->GetNumMeetVarididSequences();
    // The count and the quest flag must agree, and the flag wins. A count of 2 without a started
    // quest goes back to 0, so the first meeting plays again; a started quest with a count of 0
    // becomes 1, so the first meeting is skipped.
    if (_numSeenSequences >= 1 && !quests->GetHasStartedOarQuest()) {
      Log::Warning("Hasn't Started Oar Quest But Seen Seq?");
      _numSeenSequences = 0;
    } else if (quests->GetHasStartedOarQuest() && _numSeenSequences == 0) {
      Log::Warning("Has Started Oar Quest But Not Seen Seq?");
      _numSeenSequences = 1;
    }
  }
  // The trigger is switched on and listened to only while there are meetings left.
  if (AllSeen() || !_isNearbyTrigger) return;
  _isNearbyTrigger->GetSceneObject()->SetActive(true);
  _isNearbyTrigger->OnPlayerEnter.AddUnique(*this, &MeetingTheVarididController::OnMechNear);
  _isNearbyTrigger->OnPlayerExit.AddUnique(*this, &MeetingTheVarididController::OnMechAway);
}

bool MeetingTheVarididController::AllSeen() const {
  // Also true for an empty list, as 0 >= 0. While it is false, the count is a valid index into the
  // list.
  return _numSeenSequences >= static_cast<int>(_meetingVarididSequences.size());
}

bool MeetingTheVarididController::PlayerHasOar() const {
  const Ref<RLDQuestlineController> quests = Quests(_saveManager);
  return quests && quests->GetPlayerHasOar();
}

bool MeetingTheVarididController::HasStartedOarQuest() const {
  const Ref<RLDQuestlineController> quests = Quests(_saveManager);
  return quests && quests->GetHasStartedOarQuest();
}

bool MeetingTheVarididController::HasMetZodida() const {
  const Ref<RLDQuestlineController> quests = Quests(_saveManager);
  return quests && quests->GetHasMetWithZodida();
}

void MeetingTheVarididController::OnMechNear() {
  // With the oar in hand or no meeting left, the trigger switches itself off instead of starting
  // to poll.
  if ((_saveManager && PlayerHasOar()) || AllSeen()) {
    _isNearbyTrigger->GetSceneObject()->SetActive(false);
    return;
  }
  // Stopping the old routine first leaves a single poller, even if two enter events come in a row.
  _playSequencesRoutine.StopIfActive();
  _playSequencesRoutine = GlobalCoroutineContainer::AddThread(C_TryPlaying(), this);
}

// Ends the polling alone. A meeting already playing goes on, and OnSequenceFinished still closes
// it.
void MeetingTheVarididController::OnMechAway() { _playSequencesRoutine.StopIfActive(); }

// The wait is measured from the end of the last meeting. That time starts at -100, so the first
// meeting is not held back: at time 0 the difference is 100, more than the 15 required.
Routine MeetingTheVarididController::C_TryPlaying() {
  for (;;) {
    if (_isInSequence) {
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kWhileInSequence, this);
    } else if (Time::Now() - _lastSequencedCompletedTime > _minTimeBetweenSequences &&
               _isNearbyTrigger->IsMechNearbyAndLooking()) {
      TryStartSequence();
    }
    co_yield Wait::NextFrame();
  }
}

void MeetingTheVarididController::TryStartSequence() {
  // Reached after the last meeting, when polling finds the mech still there and looking.
  if (AllSeen()) {
    _isNearbyTrigger->GetSceneObject()->SetActive(false);
    _playSequencesRoutine.StopIfActive();
    return;
  }
  // The meetings wait until Zodida has been met. Without a save manager this check is skipped, so
  // the meetings can play in a scene that has none.
  if (_saveManager && !HasMetZodida()) return;
  if (Time::Now() - _lastSequencedCompletedTime < _minTimeBetweenSequences) return;
  if (_activeSequence && _activeSequence->IsPlayingOrPaused()) return;
  const Ref<VPScriptedSequence> next =
      _meetingVarididSequences[static_cast<size_t>(_numSeenSequences)];
  // A refusal changes no state, so the polling simply tries again on the next frame.
  if (!next || !next->TryStartSequence(false)) return;
  _activeSequence = next;
  _isInSequence = true;
  next->onFinishPlaying.AddUnique(*this, &MeetingTheVarididController::OnSequenceFinished);
}

void MeetingTheVarididController::OnSequenceFinished(VPScriptedSequence& sequence,
                                                     VPScriptedSequence::PlaybackState /*state*/) {
  // The end state is not looked at, so a meeting that was aborted counts as seen too. The handler
  // removes itself here and is added again with the next meeting.
  sequence.onFinishPlaying.Remove(*this, &MeetingTheVarididController::OnSequenceFinished);
  _isInSequence = false;
  _lastSequencedCompletedTime = Time::Now();
  _activeSequence = nullptr;
  ++_numSeenSequences;
  const Ref<RLDQuestlineController> quests = Quests(_saveManager);
  if (!quests) return;
  quests->SetNumMeetVarididSequences(_numSeenSequences);
  // The first meeting over sends the player to reunite the Varidid with his oar, whoever started
  // the quest.
  if (_numSeenSequences == 1) {
    TaskSystem::AddTask(AllTaksEnum::RLD_Reunite_Varidid, TaskSystem::kRestored,
                        TaskSystem::kAppend);
  }
  // The meeting's own EndSequence may have set the flag already, which is why the task above
  // depends on the count and not on the flag.
  if (!quests->GetHasStartedOarQuest()) quests->SetHasStartedOarQuest(true);
}

// --- A meeting ---

Routine MeetingTheVarididSequence::SequenceBody() {
  // Subscribed before the talk starts, so that walking off can end the meeting from its first line
  // on; EndSequence takes the subscription away again.
  if (_abortSequenceTrigger) {
    _abortSequenceTrigger->SubscribeToPrimaryEvent(
        *this, &MeetingTheVarididSequence::OnAbortSequenceTrigger);
  }
  if (_varididBrain) _varididBrain->SetTalkingToPlayer();
  if (_conversation) co_yield _conversation->PlayAndAwait(this);
  EndSequence();
}

// Runs at the natural end of the talk and from the abort trigger alike. The quest therefore starts
// even when the player leaves before the talk is over.
void MeetingTheVarididSequence::EndSequence() {
  if (_varididBrain) _varididBrain->ClearTalkingToPlayer();
  if (const Ref<RLDQuestlineController> quests =
          Quests(VPSceneSaveManagerBase::Get<PlazaDestroyedSaveManager>())) {
    quests->SetHasStartedOarQuest(true);
  }
  if (_abortSequenceTrigger) {
    _abortSequenceTrigger->UnsubscribeFromPrimaryEvent(
        *this, &MeetingTheVarididSequence::OnAbortSequenceTrigger);
  }
}

// --- Before Zodida ---

bool OarsBeforeZodidaSequence::ArePrerequisitesMet() {
  // Needs a save manager. With a manager but no questline controller, Zodida counts as not yet met
  // and the base class decides.
  const Ref<PlazaDestroyedSaveManager> saves =
      VPSceneSaveManagerBase::Get<PlazaDestroyedSaveManager>();
  const Ref<RLDQuestlineController> quests = Quests(saves);
  return saves && !(quests && quests->GetHasMetWithZodida()) &&
         VPSequenceBigCoroutine::ArePrerequisitesMet();
}

Routine OarsBeforeZodidaSequence::SequenceBody() {
  if (_meetingConversation) co_yield _meetingConversation->PlayAndAwait(this);
  // The first bark comes after 2 seconds, later ones 1 to 4 seconds after the previous bark has
  // ended by default, because the timer stands still while a bark plays.
  float timer = kFirstBark;
  BeatInstancePtr help;
  DialogueInstancePtr bark;
  for (;;) {
    if (!_proximityTrigger || !_proximityTrigger->IsMechInside()) {
      // Rezovudov's talk is cut off first, so that it does not run over the parting talk. A
      // missing proximity trigger counts as the mech having left.
      if (help && help->IsPlaying()) help->Stop();
      if (_walkAwayConversation) co_yield _walkAwayConversation->PlayAndAwait(this);
      co_return;
    }
    if (!(bark && bark->IsPlayingOrInterrupted())) {
      timer -= Time::Delta();
      if (timer <= 0.0f) {
        if (_whileStandingAroundBarks) bark = _whileStandingAroundBarks->PlayAndClearQueue(false);
        timer = Random::Range(_barkRange.x, _barkRange.y);
        // Starts at 2, so the second bark brings it to 0 and starts the help talk. It then goes on
        // below 0, which keeps that talk from starting twice.
        --_barksCounter;
        if (_barksCounter == 0 && _rezovudovHelpConversation) {
          help = _rezovudovHelpConversation->Play(this);
        }
      }
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
