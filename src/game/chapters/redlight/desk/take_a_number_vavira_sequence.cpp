/*
 * Runs the first talk at the desk, in which the player has to take a ticket before the door opens.
 * SequenceBody plays the main talk, and the ticket talk then comes from one of two routines:
 * GrabbedTicket, started by a grab or by entering the trigger, or WaitingForTicketInfrontOfBeetle,
 * started once the main talk has been heard. Both share grabbedTicketRoutine, so callers check
 * that none is running before they start one. The flags playerTookNumber, heardMainConvo and
 * hasSwitchedConvo only ever go from false to true and decide what a grab or a visit to the
 * trigger does.
 */
#include "game/chapters/redlight/desk/take_a_number_vavira_sequence.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/redlight/desk/now_serving.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/behaviors/vp_ticker_dispenser.h"
#include "game/objects/doors/sliding_door.h"
#include "game/objects/object/vp_object.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"

namespace vp {

VP_DESCRIBE(TakeANumberVaviraSequence, BaseVaviraSequence) {
  VP_FIELDS(exitEarly, grabbedTicket, bark_SomeInteraction, bark_TooManyTickets, bark_RoroBlackOut,
            bark_TakeANumber, bark_RespectSystem, hurryTakeNumber, ticketDisp, door, nowServing,
            shotDown, FistInternalSequence, SecondInternalSequence, nozodidaSequence,
            CompletedTicket);
  VP_OPERATIONS(BugBotherBark, TooManyTicketsBarlk, PlayerTookNumber);
  VP_READOUT("playerTookNumber", self.HasTakenNumber());
  VP_READOUT("heardMainConvo", self.HasHeardMainConvo());
  VP_READOUT("hasSwitchedConvo", self.HasSwitchedConvo());
  VP_READOUT("numbersTaker", self.GetNumbersTaken());
}

namespace {

using Tasks = AllTaksEnum;
using State = VaviraContoller::VaviraState;

/// The frame's retry, for this talk, comes this soon whatever it is asked.
constexpr float kRetrySeconds = 0.2f;
// Seconds from the end of the main talk to the first internal sequence, and also from the ticket
// talk to the second one when the waiting routine played that talk.
constexpr float kFirstInternalDelay = 20.0f;
constexpr float kSecondInternalAfterTicketDelay = 15.0f;

void AddTask(Tasks task) { TaskSystem::AddTask(task, Time::Now(), TaskSystem::kAppend); }

void SendRoommatesToControlPanel() {
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
}

// False for a missing sequence as well, so callers may use the reference right after a true
// result.
bool IsNotPlaying(const Ref<BaseVaviraSequence>& sequence) {
  return sequence && sequence->playbackState == VPScriptedSequence::PlaybackState::NotPlaying;
}

}  // namespace

void TakeANumberVaviraSequence::WhenStarted() {
  BaseVaviraSequence::WhenStarted();
  if (bark_SomeInteraction) bugBotherInstance = bark_SomeInteraction->MakeInstance();
  // Inactive children are included so that tickets still hidden in the dispenser are subscribed
  // too. The list is built once, at the start.
  allTickets = ticketDisp ? ticketDisp->FindAllInChildren<VPObject>(Search::IncludeInactive)
                          : std::vector<Ref<VPObject>>{};
  for (const Ref<VPObject>& ticket : allTickets) {
    ticket->onBecomeGrabbed.Add(*this, &TakeANumberVaviraSequence::PlayerTookNumber);
  }
}

Routine TakeANumberVaviraSequence::SequenceBody() {
  SubscribeVaviraActions();
  if (hurryTakeNumber) takeNumberInstance = hurryTakeNumber->MakeInstance();
  nowServing->StartCounting();
  TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Talk_to_beetle, Time::Now());
  Questboard::SetFlag(LarvaArenaQuestDiagram::MetBouglas);
  // Tickets can be taken before the talk begins, so a number may be grabbed in the middle of it.
  // PlayerTookNumber then starts GrabbedTicket, which cuts the talk short.
  ticketDisp->CanGrabNow();
  if (bark_RoroBlackOut) bark_RoroBlackOutInstance = bark_RoroBlackOut->MakeInstance();
  co_yield BaseVaviraSequence::SequenceBody();
  // Comes before the test for walking out, so the first internal sequence is scheduled in either
  // case.
  if (IsNotPlaying(FistInternalSequence)) {
    FistInternalSequence->TryPlayingAgainInSeconds(kFirstInternalDelay);
  }
  // Leaving early keeps heardMainConvo false and gives no task. The next entry can then play the
  // short talk, which makes up for both.
  if (walkedOut) co_return;
  heardMainConvo = true;
  AddTask(Tasks::PlazaDestroyed_Grab_a_number);
  // A ticket taken during the talk may already have started GrabbedTicket, and a second routine
  // would play the ticket talk twice.
  if (!IsTicketRoutineRunning()) StartTicketRoutine(WaitingForTicketInfrontOfBeetle());
}

// A paused routine counts as running, since it will still go on to play its talk.
bool TakeANumberVaviraSequence::IsTicketRoutineRunning() const {
  return ZoExtensions::IsNonNullAndRunningOrPaused(grabbedTicketRoutine);
}

// Overwrites the stored handle without stopping an earlier routine, so IsTicketRoutineRunning must
// be asked first.
void TakeANumberVaviraSequence::StartTicketRoutine(Routine routine) {
  grabbedTicketRoutine = GlobalCoroutineContainer::AddThread(std::move(routine), this);
}

// Counts grabs and not different tickets. The test for equality lets the bark be tried at the
// fifth grab only, not at the sixth. Everything after the early return happens for the first
// number alone.
void TakeANumberVaviraSequence::PlayerTookNumber() {
  ++numbersTaker;
  if (numbersTaker == kTicketsForRespectBark && bark_RespectSystem) TryBark(bark_RespectSystem);
  if (playerTookNumber) return;
  playerTookNumber = true;
  TaskSystem::TaskWasCompleted(Tasks::PlazaDestroyed_Grab_a_number, Time::Now());
  // If the waiting routine is running, nothing is started here: it sees playerTookNumber on a
  // later frame and plays the ticket talk itself.
  if (!IsTicketRoutineRunning() && !hasSwitchedConvo) StartTicketRoutine(GrabbedTicket());
}

void TakeANumberVaviraSequence::OnEnterTrigger() {
  BaseVaviraSequence::OnEnterTrigger();
  if (playerTookNumber || heardMainConvo) {
    // hasSwitchedConvo is set when the ticket talk starts, so coming back later doesn't play it
    // again.
    if (!IsTicketRoutineRunning() && !hasSwitchedConvo) StartTicketRoutine(GrabbedTicket());
    return;
  }
  if (_hasReachedStopPoint) {
    GlobalCoroutineContainer::AddThread(GrabANumberSmallConvo(), this);
  } else if (takeNumberBarkInstance) {
    // This instance is made by GrabANumberSmallConvo, so the bark is heard only after that short
    // talk has been started once.
    takeNumberBarkInstance->TryInterrupt();
  }
}

void TakeANumberVaviraSequence::OnExitTrigger() {
  // A door already open is a number taken, on this visit or on the one that a saved game recalls:
  // Vavira asks for none.
  if (canPointExit || (door && !door->IsLocked())) {
    vaviraController->SetAnimation(State::RertunType);
  } else {
    BaseVaviraSequence::OnExitTrigger();
  }
  if (door && !door->IsLocked() && nozodidaSequence && !nozodidaSequence->IsActiveSelf()) {
    GlobalCoroutineContainer::AddThread(TurnOnLastSequenceIfInternalFail(), this);
  }
}

// The sequence is checked again after the wait, as it may have become active meanwhile. Leaving
// twice within 40 seconds starts two of these routines, and the second then finds nothing to do.
Routine TakeANumberVaviraSequence::TurnOnLastSequenceIfInternalFail() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kNoZodidaDelay, this);
  if (!nozodidaSequence->IsActiveSelf()) nozodidaSequence->SetActive(true);
}

void TakeANumberVaviraSequence::AbortInternal(const Ref<BaseVaviraSequence>& sequence) {
  if (sequence && sequence->playbackState == PlaybackState::Playing) sequence->AbortSequence();
}

Routine TakeANumberVaviraSequence::GrabANumberSmallConvo() {
  // Needs a main talk that has existed and is no longer playing; the short one takes its place in
  // mainConvoInstance.
  if (!mainConvoInstance || mainConvoInstance->IsPlaying()) co_return;
  AbortInternal(FistInternalSequence);
  AbortInternal(SecondInternalSequence);
  if (bark_TakeANumber) takeNumberBarkInstance = bark_TakeANumber->MakeInstance();
  mainConvoInstance = exitEarly->Play(this);
  while (mainConvoInstance && mainConvoInstance->IsPlaying()) co_yield Wait::NextFrame();
  AddTask(Tasks::PlazaDestroyed_Grab_a_number);
  // The short talk counts as the main one from here on, so later entries take the ticket branch of
  // OnEnterTrigger.
  heardMainConvo = true;
}

// Setting canPointExit also changes OnExitTrigger, which from now on uses the returning animation
// and skips the base class's handling.
void TakeANumberVaviraSequence::OpenDoorAndPointOut() {
  Questboard::SetFlag(LarvaArenaQuestDiagram::BouglasToldAboutZodida);
  door->SetShouldOpen(true);
  door->SetLocked(false);
  canPointExit = true;
  vaviraController->SetAnimation(State::PointExit);
}

// Plays the ticket talk and then opens the way out. The internal sequences are aborted first so
// that they don't speak over it.
Routine TakeANumberVaviraSequence::GrabbedTicket() {
  SubscribeVaviraActions();
  AbortInternal(FistInternalSequence);
  AbortInternal(SecondInternalSequence);
  SendRoommatesToControlPanel();
  // Unlocked three seconds before the talk, so a player who leaves during the wait is already
  // treated by OnExitTrigger as having a number.
  door->SetLocked(false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTicketTalkDelay, this);
  // Only a main talk that was not heard to its end is stopped. The wait above gives it three more
  // seconds to speak.
  if (!heardMainConvo && mainConvoInstance && mainConvoInstance->IsPlaying()) {
    mainConvoInstance->Stop();
  }
  mainConvoInstance = grabbedTicket->Play(this);
  hasSwitchedConvo = true;
  while (mainConvoInstance && mainConvoInstance->IsPlaying()) co_yield Wait::NextFrame();
  OpenDoorAndPointOut();
  if (IsNotPlaying(SecondInternalSequence)) {
    SecondInternalSequence->TryPlayingAgainInSeconds(kSecondInternalAfterTicketDelay);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTicketTalkDelay, this);
  // The door is given three seconds after being told to open before its updates are switched off.
  door->shouldUpdate = false;
  CompletedTicket.Raise();
}

// Polls once a frame until the ticket talk has been played. Nothing happens unless the main talk
// has finished and the mech is in the trigger: with a number the talk starts, without one the
// reminder gets time. If the mech leaves, the reminder pauses and the routine keeps waiting.
Routine TakeANumberVaviraSequence::WaitingForTicketInfrontOfBeetle() {
  using BeatState = VPConversationBeatInstance::PlaybackState;
  while (!hasSwitchedConvo) {
    const bool talkOver =
        mainConvoInstance && mainConvoInstance->playbackState == BeatState::Finished;
    if (talkOver && enterTrigger && enterTrigger->IsMechInside()) {
      if (playerTookNumber) {
        // The talk has ended and its clean-up dropped Vavira's actions, which this one fires too.
        SubscribeVaviraActions();
        AbortInternal(SecondInternalSequence);
        AbortInternal(FistInternalSequence);
        SendRoommatesToControlPanel();
        door->SetLocked(false);
        co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTicketTalkDelay, this);
        mainConvoInstance = grabbedTicket->Play(this);
        // Ends the outer loop, but only after the talk below is over and one more frame has
        // passed.
        hasSwitchedConvo = true;
        while (mainConvoInstance && mainConvoInstance->IsPlaying()) co_yield Wait::NextFrame();
        if (IsNotPlaying(SecondInternalSequence)) {
          SecondInternalSequence->TryPlayingAgainInSeconds(kFirstInternalDelay);
        }
      } else if (takeNumberInstance) {
        takeNumberInstance->Tick(Time::Delta(), vavira->dialogueSource);
      }
    }
    co_yield Wait::NextFrame();
  }
  while (mainConvoInstance && mainConvoInstance->IsActive()) co_yield Wait::NextFrame();
  if (!playerTookNumber) co_return;
  OpenDoorAndPointOut();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kTicketTalkDelay, this);
  door->shouldUpdate = false;
}

// A request for 20 seconds still becomes 0.2, and one made in any state other than NotPlaying is
// dropped.
void TakeANumberVaviraSequence::TryPlayingAgainInSeconds(float /*seconds*/) {
  if (playbackState == PlaybackState::NotPlaying) {
    BaseVaviraSequence::TryPlayingAgainInSeconds(kRetrySeconds);
  }
}

void TakeANumberVaviraSequence::SetMainConvoPaused(bool paused) {
  if (paused && mainConvoInstance && mainConvoInstance->IsActive()) mainConvoInstance->Stop();
}

// Points to the exit and gives the next task without touching the door, which is the work of
// OpenDoorAndPointOut.
void TakeANumberVaviraSequence::VaviraPointExit() {
  canPointExit = true;
  vaviraController->SetAnimation(State::PointExit);
  AddTask(Tasks::PlazaDestroyed_Go_to_Vude);
}

void TakeANumberVaviraSequence::BlackoutEffectStart() {
  if (shotDown) shotDown->PlayOnSelf();
  // The instance is made in SequenceBody, so a blackout before the talk has begun plays no bark.
  if (bark_RoroBlackOutInstance) bark_RoroBlackOutInstance->TryInterrupt();
  BaseVaviraSequence::BlackoutEffectStart();
}

// Reuses the one instance made at the start, so repeated bothering goes through the same bark and
// not a fresh copy each time.
void TakeANumberVaviraSequence::BugBotherBark() {
  if (bugBotherInstance) bugBotherInstance->TryInterrupt();
}

}  // namespace vp
