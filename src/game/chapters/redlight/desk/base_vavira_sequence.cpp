/*
 * Runs one talk with Vavira from trigger to clean-up. Crossing the enter trigger schedules a
 * delayed check, which either starts the sequence or tries again later while other talk is busy.
 * The body then subscribes to dialogue actions, plays the main conversation and waits for it to
 * end. The conversation drives the rest: its actions set animator triggers, blackouts, the stop
 * point and the rat's visits to the vents. The triggers and the stop point share walkedOut, so a
 * talk is held only once the player has left, and playbackState keeps a late check from starting
 * it twice.
 */
#include "game/chapters/redlight/desk/base_vavira_sequence.h"

#include <limits>

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/interior/zozivo/roro_rat.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/cda_arg.h"
#include "game/dialogue/actions/custom_dialogue_action_subscription.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/crowd/npc_animation_controllers.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/looping/looping_sequences_manager.h"

namespace vp {

VP_DESCRIBE(BaseVaviraSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(loopingManager, vavira, vaviraController, waitToTryAgainSeconds, bark_walkOut,
            mainConversation, turnOffEnter, turnOffExit, ConvoEnded, canStart, enterTrigger,
            exitTrigger);
  VP_OPERATIONS(OnEnterTrigger, OnExitTrigger, CheckIfSequenceCanBePlayed,
                TryPlayingAgainInSeconds);
  VP_READOUT("walkedOut", self.HasWalkedOut());
  VP_READOUT("hasReachedStopPoint", self.HasReachedStopPoint());
}

VP_DESCRIBE(VaviraContoller, Component) {
  VP_FIELDS(animationController);
  VP_OPERATIONS(SetAnimation);
  VP_READOUT("currState", self.GetCurrState());
}

const VPCustomDialogueActionHandle BaseVaviraSequence::cda_VaviraPointNumber(
    "Vavira_VaviraNumber", "Vavira Point At Number");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_VaviraPointExit("Vavira_VaviraPointExit",
                                                                           "Vavira PointExit");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_VaviraCocksHead(
    "Vavira_VaviraCocksHead", "Vavira cocks their head");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_VaviraIdle("Vavira_VaviraTyping",
                                                                      "Vavira Typing");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_VaviraAnnoyed("Vavira_VaviraAnnoyed",
                                                                         "Vavira Annoyed");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_VaviraShoo("Vavira_VaviraShoo",
                                                                      "Vavira Shoo");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_NPCBlackout(
    "RLDNPC_Blackout", "This activates blackOuts When Needed");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_NPCBlackoutEnd(
    "RLDNPC_BlackoutEnd", "This deactivates blackOuts When Needed");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_StopPointSquence(
    "Vavira_StopPoinSequence", "Vavira sequence stop point");
const VPCustomDialogueActionHandle BaseVaviraSequence::cda_ZozivoInterrupt(
    "RLDNPC_ZozivoInterrupt_Security", "Zozivo Bark/Interrupt From Vent",
    FloatCdaArg("Seconds To Hold in Vent"));

namespace {

// SetAnimation hands these to SetTrigger, so they have to match the trigger names in Vavira's
// animator. Some differ from the enum: ReadingScreen fires "Reading" and RertunType fires
// "ReturnToType".
constexpr NameHash vavira_Idle = "Idle";
constexpr NameHash vavira_PointExit = "PointExit";
constexpr NameHash vavira_ReturnToType = "ReturnToType";
constexpr NameHash vavira_PointNumber = "PointNumber";
constexpr NameHash vavira_Annoyed = "Annoyed";
constexpr NameHash vavira_Shoo = "Shoo";
constexpr NameHash vavira_ReadingScreen = "Reading";
constexpr NameHash vavira_CocksHead = "CocksHead";

/// Before the first retry, after the mech comes near.
constexpr float kFirstRetrySeconds = 3.0f;

/// The Zozivo listener of whichever Vavira talk subscribed last; empty once its talk cleaned up.
std::weak_ptr<CustomDialogueActionSubscription>& ZozivoListener() {
  // One slot for all Vavira talks. It is weak so that it never keeps a finished talk's
  // subscription alive, and it is returned by reference so that the next talk can put its own in.
  static std::weak_ptr<CustomDialogueActionSubscription> listener;
  return listener;
}

}  // namespace

void VaviraContoller::SetAnimation(VaviraState state) {
  NameHash trigger = vavira_Idle;
  switch (state) {
    case VaviraState::Idle:
      trigger = vavira_Idle;
      break;
    case VaviraState::PointExit:
      trigger = vavira_PointExit;
      break;
    case VaviraState::PointNumber:
      trigger = vavira_PointNumber;
      break;
    case VaviraState::Annoyed:
      trigger = vavira_Annoyed;
      break;
    case VaviraState::Shoo:
      trigger = vavira_Shoo;
      break;
    case VaviraState::ReadingScreen:
      trigger = vavira_ReadingScreen;
      break;
    case VaviraState::CockHead:
      trigger = vavira_CocksHead;
      break;
    case VaviraState::RertunType:
      trigger = vavira_ReturnToType;
      break;
    case VaviraState::None:
      // None leaves before the trigger and before currState, so it cannot be used to reset the
      // state; the last real state stays.
      return;
  }
  if (animationController && animationController->GetAnimator()) {
    animationController->GetAnimator()->SetTrigger(trigger);
  }
  // Recorded even when there is no animator to receive the trigger, so currState tells what was
  // asked for, not what is shown.
  currState = state;
}

// Both triggers are optional. Without an enter trigger the talk can still be started through
// TryPlayingAgainInSeconds.
void BaseVaviraSequence::WhenStarted() {
  if (enterTrigger) {
    enterTrigger->SubscribeToPrimaryEvent(*this, &BaseVaviraSequence::OnEnterTrigger);
  }
  if (exitTrigger) exitTrigger->SubscribeToPrimaryEvent(*this, &BaseVaviraSequence::OnExitTrigger);
}

void BaseVaviraSequence::OnEnterTrigger() {
  // Coming back to a talk that was held at its stop point lets it go on.
  if (walkedOut && IsPlayingOrPaused()) {
    SetMainConvoPaused(false);
    walkedOut = false;
  }
  // A talk just resumed also gets here, but its check ends at once because playbackState is no
  // longer NotPlaying. If the talk ended while the player was away, walkedOut is still set and no
  // retry is scheduled.
  if (!walkedOut) TryPlayingAgainInSeconds(kFirstRetrySeconds);
}

void BaseVaviraSequence::OnExitTrigger() {
  // Only leaving the talk counts; crossing the exit before it began must not keep it from starting.
  if (IsPlayingOrPaused()) walkedOut = true;
  // Played on every exit, whether or not a talk was running.
  if (bark_walkOut) TryBark(bark_walkOut);
}

void BaseVaviraSequence::TryBark(Ref<VPBarkContainer> bark) {
  bark->MakeInstance()->TryInterrupt();
}

// The routine is added with this sequence as its owner. Calls are not merged: entering twice
// starts two independent waits, and CheckIfSequenceCanBePlayed sorts out the later one.
void BaseVaviraSequence::TryPlayingAgainInSeconds(float seconds) {
  GlobalCoroutineContainer::AddThread(C_TryPlayingAgain(seconds), this);
}

Routine BaseVaviraSequence::C_TryPlayingAgain(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  CheckIfSequenceCanBePlayed();
}

// The gate for every delayed start. A talk that is playing, paused or already finished drops out
// here, which also ends its chain of retries; SecurityDeskManager relies on this when it marks
// heard talks as finished.
void BaseVaviraSequence::CheckIfSequenceCanBePlayed() {
  if (playbackState != PlaybackState::NotPlaying) return;
  if (loopingManager && loopingManager->ActiveInterruptsOrSequences()) {
    // Schedules this same check again. With the default 25 seconds and a first wait of 3, a busy
    // district is asked at about 3, 28 and 53 seconds after the mech came near.
    TryPlayingAgainInSeconds(waitToTryAgainSeconds);
    return;
  }
  OvelEventTryStartSequence();
}

Routine BaseVaviraSequence::SequenceBody() {
  // Subscriptions and vents have to be ready before Play, or actions fired by the first lines
  // would find no handler and no rat.
  SubscribeVaviraActions();
  SetupRat();
  // If no instance comes back, the loop below ends at once and so does the body. A talk held at
  // its stop point has to stay active, since SetMainConvoPaused resumes only an active one.
  mainConvoInstance = mainConversation->Play(this);
  while (mainConvoInstance && mainConvoInstance->IsActive()) co_yield Wait::NextFrame();
}

// Ties Vavira's own actions to her dialogue source, so vavira has to be set. The Zozivo action is
// global instead and needs the hand-over further down.
void BaseVaviraSequence::SubscribeVaviraActions() {
  const Ref<VPDialogueSource> source = vavira->dialogueSource;
  const auto on = [&](const VPCustomDialogueActionHandle& action,
                      void (BaseVaviraSequence::*handler)()) {
    // The call goes through a member pointer to a virtual method, so an override in a derived talk
    // is the one that runs.
    dgSubscriptions.AddSubscription(
        action, source, false, [this, handler](const VPDialogueAction&) { (this->*handler)(); });
  };
  on(cda_VaviraPointNumber, &BaseVaviraSequence::BugPointingNumber);
  on(cda_VaviraAnnoyed, &BaseVaviraSequence::VaviraAnnoyed);
  on(cda_VaviraIdle, &BaseVaviraSequence::VaviraIdle);
  on(cda_VaviraPointExit, &BaseVaviraSequence::VaviraPointExit);
  on(cda_VaviraShoo, &BaseVaviraSequence::VaviraShoo);
  on(cda_VaviraCocksHead, &BaseVaviraSequence::VaviraCockHead);
  on(cda_StopPointSquence, &BaseVaviraSequence::StopPointBugSequence);
  on(cda_NPCBlackout, &BaseVaviraSequence::BlackoutEffectStart);
  on(cda_NPCBlackoutEnd, &BaseVaviraSequence::BlackoutEffectEnd);
  // The dialogue layer holds one global listener per action, and of several the newest would
  // consume it: the talk subscribing now takes the listener over from any other Vavira talk, such
  // as the take-a-number talk whose ticket routine subscribed after its clean-up.
  if (zozivoSubscription && ZozivoListener().lock() == zozivoSubscription) return;
  // The old listener goes before the new one is added, so the two never compete for the action.
  // The early return above keeps a repeated call from replacing this talk's own listener.
  if (const auto previous = ZozivoListener().lock()) previous->Unsubscribe();
  zozivoSubscription = dgSubscriptions.AddGlobalSubscription(
      cda_ZozivoInterrupt, false,
      [this](const VPDialogueAction& action) { ZozivoStartsBark(action); });
  ZozivoListener() = zozivoSubscription;
}

// Holds the talk only if the player has already left, and only once. Leaving before the stop point
// pauses it here; leaving after it lets the talk run on, and a later stop point in the same talk
// is ignored once one has held it.
void BaseVaviraSequence::StopPointBugSequence() {
  if (!walkedOut || _hasReachedStopPoint) return;
  SetMainConvoPaused(true);
  _hasReachedStopPoint = true;
}

// Does nothing before the first conversation or after it has ended, so callers need not check.
void BaseVaviraSequence::SetMainConvoPaused(bool paused) {
  if (mainConvoInstance && mainConvoInstance->IsActive()) mainConvoInstance->SetPaused(paused);
}

void BaseVaviraSequence::BugPointingNumber() {
  vaviraController->SetAnimation(VaviraContoller::VaviraState::PointNumber);
}
void BaseVaviraSequence::VaviraPointExit() {
  vaviraController->SetAnimation(VaviraContoller::VaviraState::PointExit);
}
void BaseVaviraSequence::VaviraCockHead() {
  vaviraController->SetAnimation(VaviraContoller::VaviraState::CockHead);
}
void BaseVaviraSequence::VaviraIdle() {
  vaviraController->SetAnimation(VaviraContoller::VaviraState::Idle);
}
void BaseVaviraSequence::VaviraAnnoyed() {
  vaviraController->SetAnimation(VaviraContoller::VaviraState::Annoyed);
}
void BaseVaviraSequence::VaviraShoo() {
  vaviraController->SetAnimation(VaviraContoller::VaviraState::Shoo);
}

void BaseVaviraSequence::BlackoutEffectStart() {
  // Remembered so that CleanUpSequence can end a blackout whose end action was never reached.
  _isInBlackoutEffect = true;
  VPBlackoutEffectController::StartBlackout();
}

void BaseVaviraSequence::BlackoutEffectEnd() {
  _isInBlackoutEffect = false;
  VPBlackoutEffectController::EndBlackout();
}

// Fills _hangoutVents and gives the rat, which may be null; C_ZozivoFromVent checks for that.
void BaseVaviraSequence::SetupRat() { _roroRat = RoroRat::TakeToHangoutVents(_hangoutVents); }

void BaseVaviraSequence::ZozivoStartsBark(const VPDialogueAction& action) {
  // float1 is the action's "Seconds To Hold in Vent". The visit runs in its own routine, so the
  // conversation does not wait for it.
  GlobalCoroutineContainer::AddThread(C_ZozivoFromVent(action.float1), this);
}

// Sends the rat to the vent nearest the player's head, holds it there for the given seconds and
// hides it again. With no player the distances are measured from the origin.
Routine BaseVaviraSequence::C_ZozivoFromVent(float hold) {
  if (!_roroRat) co_return;
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  const Vec3 head = player ? player->GetInteriorSpaceHeadPosition() : Vec3::Zero();
  Ref<RatVent> closest;
  // Starting at infinity lets the first usable vent win. For distances 4, 2.5 and 6, best goes to
  // 4, then 2.5, and the third is passed over; on a tie the earlier vent stays.
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<RatVent>& vent : _hangoutVents) {
    if (!vent) continue;
    const float distance = Distance(vent->EndPoint(), head);
    if (distance < best) {
      best = distance;
      closest = vent;
    }
  }
  if (closest) {
    // The rat is hidden before the vent changes, so it does not jump from one to another in sight.
    co_yield _roroRat->TryToHide();
    _currentVent = closest;
  }
  // When no vent was found this time, the one from an earlier visit is used again; with neither,
  // nothing happens.
  if (!_currentVent) co_return;
  co_yield _roroRat->AppearInVent(_currentVent);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(hold, this);
  co_yield _roroRat->TryToHide();
}

void BaseVaviraSequence::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  TriggersUnsubs();
}

// Each trigger is let go only if its flag asks for it. One that stays on still calls its handler,
// and its retries then stop at the playbackState check.
void BaseVaviraSequence::TriggersUnsubs() {
  if (enterTrigger && turnOffEnter) {
    enterTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseVaviraSequence::OnEnterTrigger);
    enterTrigger->GetSceneObject()->SetActive(false);
  }
  if (exitTrigger && turnOffExit) {
    exitTrigger->UnsubscribeFromPrimaryEvent(*this, &BaseVaviraSequence::OnExitTrigger);
    exitTrigger->GetSceneObject()->SetActive(false);
  }
}

// Silences the conversation and lifts the blackout before ConvoEnded is raised, so listeners find
// both settled; the base clean-up follows them.
void BaseVaviraSequence::CleanUpSequence() {
  if (mainConvoInstance && mainConvoInstance->IsPlaying()) mainConvoInstance->Stop();
  if (_isInBlackoutEffect) BlackoutEffectEnd();
  ConvoEnded.Raise();
  VPSequenceBigCoroutine::CleanUpSequence();
  // Gives up this talk's hold on the listener, so that the weak slot in ZozivoListener can empty.
  zozivoSubscription = nullptr;
}

}  // namespace vp
