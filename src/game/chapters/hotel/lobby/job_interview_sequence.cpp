/*
 * Runs the lobby's job interview, from the help-wanted sign to Ruzadideve's departure by elevator.
 * The initializers set up the sign, the desk trigger and their listeners; grabbing the sign or
 * spending enough time at the desk then calls TryStartSequence. SequenceBody plays the scene as
 * one coroutine, while helper routines started beside it glide the sign and carry held items. The
 * mug toss arrives from outside the body: a dialogue action calls TossMugAtMech, and the body
 * waits on _hasTossedMug. _hasStartedSequence keeps the desk and the sign from starting the scene
 * a second time.
 */
#include "game/chapters/hotel/lobby/job_interview_sequence.h"

#include "engine/base/log.h"
#include "engine/math/quat.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "engine/scene/time.h"
#include "game/chapters/hotel/lobby/answerable_phone.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/characters/minor/minor_bodies.h"
#include "game/core/components/resetters/reset_obj_helper.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/objects/breakables/smash_object.h"
#include "game/objects/doors/hotel_doors.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/elevators/new_elevator_controller.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"

namespace vp {

VP_DESCRIBE(IntroductionMergeHotelSequence, BaseMergeHotelSequence) {
  VP_FIELDS(_nearDeskTrigger, _ruzadideveStartPosition, _ruzadideveBehindDeskPosition,
            _ruzadidevePreboardingPosition, _computerMonitor, _helpWantedGoalPos, _helpWantedSign,
            _helpWantedSignResetter, _mug1, _mug2, _mugThrowSpeed, _ruzadideveHandPos,
            _allBookedBark, _startInterviewConversation, _caughtMugDialogue, _droppedMugDialogue,
            _interviewConversation, _pickUpPhoneHurryUp, _ravenOnThePhone,
            _ruzadidevePhoneConversation, _youGotTheJobConversation);
  VP_OPERATIONS(TossMugAtMech);
  VP_READOUT("hasStartedSequence", self.HasStartedSequence());
  VP_READOUT("hasTossedMug", self.HasTossedMug());
}

const VPCustomDialogueActionHandle IntroductionMergeHotelSequence::cda_TossHeldItem(
    "Ruzadideve_TossHeldItem", "Ruzadideve will toss held item at roro's eye");

namespace {

constexpr float kNearDeskBudget = 10.0f;
constexpr float kSignGlide = 0.3f;
constexpr float kMugMovedDistance = 0.3f;
constexpr float kDroppedMugTimeout = 5.0f;
constexpr float kFirstPhoneHurryUp = 3.0f;
constexpr float kPhoneHurryUpInterval = 5.0f;
// Rates per second, multiplied by the frame time in C_HoldItem to give the share of the remaining
// gap closed in that frame.
constexpr float kHoldFollowSpeed = 5.0f;
constexpr float kHoldTurnSpeed = 15.0f;
constexpr int kLobbyPort = 0;
constexpr int kLeavingPort = 1;

bool IsPlaying(const BeatInstancePtr& beat) { return beat && beat->IsPlaying(); }

Ref<SmashObject> SmashOf(const Ref<VPObject>& object) {
  return object ? object->GetSceneObject()->FindComponent<SmashObject>() : nullptr;
}

void SetShown(const Ref<Component>& component, bool shown) {
  if (component) component->GetSceneObject()->SetActive(shown);
}

}  // namespace

// The first mug's resting place is recorded here because SequenceBody later measures from it to
// tell whether the mug was moved. The spare stays hidden until it is chosen.
void IntroductionMergeHotelSequence::WhenWoken() {
  VPSequenceBigCoroutine::WhenWoken();
  if (_mug1) _mug1StartingPos = _mug1->GetTransform()->GetPosition();
  SetShown(_mug2, false);
}

// A null target clears her gaze instead of setting one, so an unassigned _computerMonitor simply
// leaves her looking at nothing in particular.
void IntroductionMergeHotelSequence::LookAt(Ref<Transform> target) {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  if (!ruzadideve || !ruzadideve->locomotion || !ruzadideve->locomotion->GetLookAt()) return;
  if (target) {
    ruzadideve->locomotion->GetLookAt()->SetTarget(VPSpatialTarget(target));
  } else {
    ruzadideve->locomotion->GetLookAt()->ClearTarget();
  }
}

void IntroductionMergeHotelSequence::LookAtPlayer() {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  if (ruzadideve && ruzadideve->locomotion && ruzadideve->locomotion->GetLookAt()) {
    ruzadideve->locomotion->GetLookAt()->SetLookAtMechEye();
  }
}

void IntroductionMergeHotelSequence::InitializeInactive() {
  SetShown(_nearDeskTrigger, false);
  SetShown(_helpWantedSign, false);
}

// Also called at the end of OnLoadedInitialize, so the listeners go in through AddUnique, which
// keeps one registration per handler.
void IntroductionMergeHotelSequence::OnQueuedInitialize() {
  if (_helpWantedSign) {
    _helpWantedSign->onBecomeGrabbed.AddUnique(
        *this, &IntroductionMergeHotelSequence::OnHelpWantedSignGrabbed);
  }
  SetShown(_helpWantedSign, true);
  SetShown(_nearDeskTrigger, true);
  if (_nearDeskTrigger) {
    _nearDeskTrigger->OnPlayerEnter.AddUnique(
        *this, &IntroductionMergeHotelSequence::OnPlayerApproachDesk);
    _nearDeskTrigger->OnPlayerExit.AddUnique(*this,
                                             &IntroductionMergeHotelSequence::OnPlayerLeaveDesk);
  }
  GlobalCoroutineContainer::AddThread(C_SetUpSign(), this);
}

// Puts everything straight into the state that C_SetUpSign reaches by walking and gliding. The
// queued setup still runs afterwards, but with the sign already on its goal the glide starts and
// ends at the same pose.
void IntroductionMergeHotelSequence::OnLoadedInitialize() {
  if (const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc()) {
    if (_ruzadideveStartPosition) ruzadideve->SetInPosition(_ruzadideveStartPosition);
    // The qualified name calls VPRuzadideveNpc's own SetActive, without virtual dispatch.
    ruzadideve->VPRuzadideveNpc::SetActive(true);
  }
  if (_helpWantedSign && _helpWantedGoalPos) {
    _helpWantedSign->GetTransform()->SetPose(_helpWantedGoalPos->GetPosition(),
                                             _helpWantedGoalPos->GetRotation());
  }
  SetShown(_helpWantedSign, true);
  if (_helpWantedSignResetter) {
    // The reset position is taken after the sign has been moved, so a reset brings it back to its
    // displayed place rather than to where it lay before.
    _helpWantedSignResetter->SetResetPosition();
    _helpWantedSignResetter->SetResetActive(true);
  }
  OnQueuedInitialize();
}

// The next sequence has to be queued before the lobby trigger is told to fire, since firing acts
// on what is queued.
void IntroductionMergeHotelSequence::MarkFinished() {
  BaseMergeHotelSequence::MarkFinished();
  LobbySequenceTrigger()->QueueNextSequence(true);
  LobbySequenceTrigger()->FireQueuedSequence(false);
}

void IntroductionMergeHotelSequence::OnPlayerApproachDesk() {
  LookAtPlayer();
  if (_allBookedBark) _allBookedBark->TryInterrupt(false, true);
  _isPlayerNearDesk = true;
  // A countdown already under way is kept: coming back to the desk continues with the time left
  // instead of starting a second routine.
  if (!_waitingNearDeskRoutine && !_hasStartedSequence) {
    _waitingNearDeskRoutine = GlobalCoroutineContainer::AddThread(C_WaitNearDesk(), this);
  }
}

void IntroductionMergeHotelSequence::OnPlayerLeaveDesk() {
  LookAt(_computerMonitor);
  _isPlayerNearDesk = false;
}

// The grab event alone is not enough; the sign must be in the player's grip. The resetter goes off
// first so that it does not pull the sign out of the mech's hand.
void IntroductionMergeHotelSequence::OnHelpWantedSignGrabbed() {
  if (!_helpWantedSign || !_helpWantedSign->IsGrabbedByPlayer() || _hasStartedSequence) return;
  if (_helpWantedSignResetter) _helpWantedSignResetter->SetResetActive(false);
  TryStartSequence(false);
  _helpWantedSign->onBecomeGrabbed.Remove(*this,
                                          &IntroductionMergeHotelSequence::OnHelpWantedSignGrabbed);
}

// She walks behind the desk first, and the sign starts to move only once that movement task has
// ended. Each missing reference skips its own step, and the rest still run.
Routine IntroductionMergeHotelSequence::C_SetUpSign() {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  if (ruzadideve && ruzadideve->locomotion && _ruzadideveBehindDeskPosition) {
    co_yield ruzadideve->locomotion->AssignAndAwaitMovementTask(
        VPSpatialTarget(_ruzadideveBehindDeskPosition), true);
  }
  if (_helpWantedSign) {
    LookAt(_helpWantedSign->GetTransform());
    if (_helpWantedGoalPos) {
      const Ref<Transform> sign = _helpWantedSign->GetTransform();
      const Vec3 fromPosition = sign->GetPosition();
      const Quat fromRotation = sign->GetRotation();
      // The blend runs from 0 towards 1 over the glide time: at t = 0.15 f is 0.5, halfway. The
      // loop ends before f reaches 1, so the exact goal pose is set after it.
      for (float t = 0.0f; t < kSignGlide; t += Time::Delta()) {
        const float f = t / kSignGlide;
        sign->SetPose(Lerp(fromPosition, _helpWantedGoalPos->GetPosition(), f),
                      Lerp(fromRotation, _helpWantedGoalPos->GetRotation(), f));
        co_yield Wait::NextFrame();
      }
      sign->SetPose(_helpWantedGoalPos->GetPosition(), _helpWantedGoalPos->GetRotation());
    }
  }
  if (_helpWantedSignResetter) {
    _helpWantedSignResetter->SetResetPosition();
    _helpWantedSignResetter->SetResetActive(true);
  }
  LookAt(_computerMonitor);
}

Routine IntroductionMergeHotelSequence::C_WaitNearDesk() {
  // Only the time spent at the desk counts; stepping away pauses it.
  float budget = kNearDeskBudget;
  while (budget > 0.0f) {
    // With a budget of 10 seconds, 4 seconds at the desk, any time away and 6 more at the desk use
    // it up.
    if (_nearDeskTrigger && _nearDeskTrigger->IsMechInside()) budget -= Time::Delta();
    co_yield Wait::NextFrame();
  }
  // The sign may have started the interview while this routine was still counting.
  if (!_hasStartedSequence) TryStartSequence(false);
}

// Moves the item a share of the remaining distance each frame, so it trails the hand smoothly. In
// a frame of 0.02 seconds it closes 0.1 of the position gap and 0.3 of the rotation gap. It has no
// end of its own while item and goal exist, so the caller must keep the handle and stop it.
Routine IntroductionMergeHotelSequence::C_HoldItem(Ref<VPObject> item, Ref<Transform> goal) {
  while (item && goal) {
    const Ref<Transform> held = item->GetTransform();
    held->SetPosition(
        Lerp(held->GetPosition(), goal->GetPosition(), Time::Delta() * kHoldFollowSpeed));
    held->SetRotation(
        Lerp(held->GetRotation(), goal->GetRotation(), Time::Delta() * kHoldTurnSpeed));
    co_yield Wait::NextFrame();
  }
}

// Called by the dialogue action that SequenceBody subscribes to. Every path sets _hasTossedMug,
// even with no mug or no hand, because the body waits on that flag before it can go on.
void IntroductionMergeHotelSequence::TossMugAtMech() {
  if (!_selectedMug) {
    Log::Error("No mug was selected to throw!");
    _hasTossedMug = true;
    return;
  }
  // The hold routine must stop before the hand takes over, or it would go on writing the mug's
  // pose every frame. Physics comes back on for the flight.
  _holdMugRoutine.StopIfActive();
  if (_selectedMug->rb) _selectedMug->rb->SetKinematic(false);
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  const Ref<NpcHand> hand = ruzadideve ? ruzadideve->GetMainHand() : nullptr;
  if (hand) hand->Grab(*_selectedMug);
  _hasTossedMug = true;
  // Breaking was switched off while she held the mug; from here a hit may smash it, which
  // SequenceBody reads as a dropped mug.
  if (const Ref<SmashObject> smash = SmashOf(_selectedMug)) smash->CanBreakNow(true);
  if (hand && VPPlayerGlobals::Mech && VPPlayerGlobals::Mech->eyeCenter) {
    hand->TossHeldItem(VPPlayerGlobals::Mech->eyeCenter->GetPosition(), _mugThrowSpeed);
  }
}

Routine IntroductionMergeHotelSequence::SequenceBody() {
  const Ref<VPRuzadideveNpc> ruzadideve = RuzadideveNpc();
  const Ref<NewElevatorController> elevator = Elevator();
  const Ref<AnswerablePhone> phone = LobbyPhone();

  // 1. The interview begins: the lobby closes and the desk stops listening.
  if (_helpWantedSign && _helpWantedSignResetter) _helpWantedSignResetter->SetResetActive(false);
  // Set before the first yield, so a sign grab or a desk countdown that ends later finds the
  // interview already begun.
  _hasStartedSequence = true;
  if (LobbyDoor()) LobbyDoor()->SetDoorState(true);
  if (ruzadideve && ruzadideve->dialogueSource) {
    // Subscribed before the opening conversation plays, since that conversation is what triggers
    // the toss.
    dgSubscriptions.AddSubscription(cda_TossHeldItem, ruzadideve->dialogueSource, true,
                                    [this](const VPDialogueAction&) { TossMugAtMech(); });
  }
  Questboard::SetFlag(MergeHotelQuestDiagram::CompletedInterview);
  if (_nearDeskTrigger) {
    // The listeners go before the trigger is hidden, so an exit event caused by hiding it cannot
    // turn her gaze back to the monitor.
    _nearDeskTrigger->OnPlayerEnter.Clear();
    _nearDeskTrigger->OnPlayerExit.Clear();
  }
  SetShown(_nearDeskTrigger, false);
  LookAtPlayer();

  // 2. A mug that is still where it was, else the spare one.
  const Ref<SmashObject> firstSmash = SmashOf(_mug1);
  // Moved by more than 0.3 units or broken counts as used. A mug nudged by 0.2 is still chosen;
  // one carried 0.5 away makes her take the spare, as does a missing first mug.
  const bool firstMugUsed = _mug1 && (Distance(_mug1->GetTransform()->GetPosition(),
                                               _mug1StartingPos) > kMugMovedDistance ||
                                      (firstSmash && firstSmash->IsBroken()));
  _selectedMug = firstMugUsed || !_mug1 ? _mug2 : _mug1;
  Ref<SmashObject> smash;
  if (_selectedMug) {
    SetShown(_selectedMug, true);
    smash = SmashOf(_selectedMug);
    if (!smash) Log::Error("Selected Mug needs to be SmashObject");
    // The mug is kept unbreakable and kinematic while C_HoldItem moves it by its transform;
    // TossMugAtMech undoes both.
    if (smash) smash->CanBreakNow(false);
    if (_selectedMug->rb) _selectedMug->rb->SetKinematic(true);
    _holdMugRoutine =
        GlobalCoroutineContainer::AddThread(C_HoldItem(_selectedMug, _ruzadideveHandPos), this);
  }

  // 3-5. The toss comes from the opening conversation; then the mug is caught or lost.
  const BeatInstancePtr opening =
      _startInterviewConversation ? _startInterviewConversation->Play(this) : nullptr;
  while (!_hasTossedMug) co_yield Wait::NextFrame();
  // Counted from the toss, in seconds.
  float timeout = kDroppedMugTimeout;
  while (true) {
    // The catch is tested before the timeout, so a grab in the very frame the time runs out still
    // counts as caught. With no mug or no SmashObject, the timeout is what ends the wait.
    if (_selectedMug && _selectedMug->IsGrabbedByPlayer()) {
      // The opening may still be playing when the mug's fate is decided; it is stopped so the two
      // dialogues do not overlap.
      if (IsPlaying(opening)) opening->Stop();
      if (_caughtMugDialogue) co_yield _caughtMugDialogue->PlayAndAwait();
      break;
    }
    timeout -= Time::Delta();
    if (timeout <= 0.0f || (smash && smash->IsBroken())) {
      if (IsPlaying(opening)) opening->Stop();
      if (_droppedMugDialogue) co_yield _droppedMugDialogue->PlayAndAwait();
      break;
    }
    co_yield Wait::NextFrame();
  }

  // 6. The interview.
  if (_interviewConversation) co_yield _interviewConversation->PlayAndAwait(this);

  // 7-8. The phone rings until the mech picks it up.
  if (elevator) elevator->GoToPortInstant(kLobbyPort);
  if (phone) phone->SetRinging(true);
  // The first reminder comes after about 3 seconds of ringing and the later ones every 5, so at
  // roughly 3, 8 and 13 seconds.
  float hurryUp = kFirstPhoneHurryUp;
  while (phone && phone->IsPhoneRinging()) {
    hurryUp -= Time::Delta();
    if (hurryUp <= 0.0f) {
      hurryUp = kPhoneHurryUpInterval;
      if (_pickUpPhoneHurryUp) _pickUpPhoneHurryUp->TryInterrupt();
    }
    co_yield Wait::NextFrame();
  }
  if (phone && _ravenOnThePhone) co_yield phone->PlayPhoneDialogue(_ravenOnThePhone);

  // 9-11. She takes the receiver and the call.
  co_yield Delay(1.0f);
  const Ref<VPObject> receiver = phone ? phone->PhoneReceiver() : nullptr;
  if (receiver) {
    // The receiver has to leave both the phone and the mech's grip before C_HoldItem can carry it.
    // Making it ungrabbable keeps the mech from taking it back during her call, and kinematic
    // keeps physics from pulling against the hold.
    phone->ForceDetach();
    receiver->DropMe();
    receiver->ungrabbable = true;
    if (receiver->rb) receiver->rb->SetKinematic(true);
    _holdPhoneRoutine =
        GlobalCoroutineContainer::AddThread(C_HoldItem(receiver, _ruzadideveHandPos), this);
  }
  if (_ruzadidevePhoneConversation) co_yield _ruzadidevePhoneConversation->PlayAndAwait(this);
  // The hold stops before physics is restored, and the receiver is free and grabbable again by the
  // time the phone is hung up.
  _holdPhoneRoutine.StopIfActive();
  if (receiver) {
    if (receiver->rb) receiver->rb->SetKinematic(false);
    receiver->ungrabbable = false;
  }
  if (phone) phone->ForceHangUp();
  co_yield Delay(1.0f);

  // 12-13. Hired.
  if (ruzadideve && ruzadideve->locomotion && _ruzadidevePreboardingPosition) {
    // Not awaited: she walks towards the elevator while the hiring conversation plays.
    ruzadideve->locomotion->AssignMovementTask(VPSpatialTarget(_ruzadidevePreboardingPosition),
                                               true);
  }
  if (_youGotTheJobConversation) co_yield _youGotTheJobConversation->PlayAndAwait(this);
  // The elevator is barred to the player before she boards and stays so until she has been hidden.
  if (elevator) elevator->SetCanPlayerEnter(false);
  co_yield Delay(1.0f);

  // 14-16. She leaves by the elevator, and the lobby opens again.
  if (ruzadideve && ruzadideve->locomotion && elevator && elevator->GetPassengerTargetA()) {
    // Awaited, unlike the walk before it, so the car does not leave without her.
    co_yield ruzadideve->locomotion->AssignAndAwaitMovementTask(
        VPSpatialTarget(elevator->GetPassengerTargetA()), true);
  }
  if (elevator) elevator->GoToPort(kLeavingPort);
  co_yield Delay(1.0f);
  // She is hidden a second after the car was sent off.
  if (ruzadideve) ruzadideve->VPRuzadideveNpc::SetActive(false);
  if (elevator) elevator->SetCanPlayerEnter(true);
  if (LobbyDoor()) LobbyDoor()->SetDoorState(false);
}

}  // namespace vp
