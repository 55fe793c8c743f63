/*
 * Runs the last chapter as two coroutine chains joined by a start request. WhenStarted places the
 * player, selects the dark room and launches BIOSStart, which beeps, types both texts, fades in
 * the ambience and hands over to SequenceDelay through InitEpilogueSequence. SequenceDelay
 * switches to the cabin and, after a pause, requests the sequence whose content is SequenceBody.
 * Pause-menu events stop and restart the body's drips from the end of the boot texts until
 * clean-up. CleanUpSequence loads the next milestone only after a successful finish, while
 * WhenDestroyed releases the hands and the movement restrictions in any case.
 */
#include "game/chapters/endgame/epilogue/epilogue_sequence.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/epilogue/ik_body_controller.h"
#include "game/chapters/endgame/epilogue/maine_answer_endings.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/hands/mind_hand_animator.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/wearable/cabin_headset_sequence.h"

namespace vp {

namespace {

constexpr int kBeeps = 3;
constexpr float kBeepHalfPeriod = 0.5f;  // seconds the red light is on, then off
constexpr float kFirstTextHold = 3.0f;
constexpr float kFirstTextTyping = 1.5f;
constexpr float kAfterFirstText = 2.0f;
constexpr float kBetweenTexts = 1.0f;
constexpr float kSecondTextTyping = 6.0f;
// Waited twice: once with the finished text still showing and once after it is hidden, so 4
// seconds pass between the end of typing and the switch to the cabin.
constexpr float kAfterSecondText = 2.0f;
constexpr float kBeforeSequence = 2.0f;
// The closing conversation is not awaited, so this is all the time it gets before SequenceBody
// returns.
constexpr float kClosingHold = 25.0f;

void SetRoomOverride(Ref<VPRoom> room) {
  if (const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance()) {
    rooms->overrideOutsideRoom = room;
  }
}

void Play(const Ref<VPAudioEvent>& sound, float fadeIn = 0.0f) {
  if (sound) sound->PlayOnSelf(fadeIn);
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetShown(const Ref<Text>& text, bool shown) {
  if (text) text->GetSceneObject()->SetActive(shown);
}

}  // namespace

VP_DESCRIBE(EpilogueSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(sFXTankWater, sFXCabinRoom, sFXCabinComputers, rebootSound, beepSound, fadeInDuration,
            darkRoom, cabinRoom, textSequence1, textSequence2, sequence1String, sequence2String,
            redLight, initialPos, firstImpression, mainebars, headset, secondsIfNoTrigger,
            vudavBody, _controller, _abilities, endigActive, _loadMilestoneAction);
  VP_OPERATIONS(IsLookingTrigger, InMenuNow, NoInMenu, RenderHands, MovementRestriction,
                FadeInInitialAmbient);
  VP_READOUT("isLooking", self._isLooking);
}

// The share is clamped, so a frame that overshoots the duration still yields exactly the whole
// text. With 10 characters and a duration of 1.5, an elapsed time of 0.75 gives a share of 0.5 and
// 5 characters. A duration of zero or less counts as finished, which also avoids the division.
std::string EpilogueSequence::TypedPart(const std::string& text, float elapsed, float duration) {
  if (text.empty()) return {};
  const float share = duration > 0.0f ? Math::Clamp01(elapsed / duration) : 1.0f;
  // All of it by the end, where the boot screen's last line stopped at "DON" and its first at "O".
  const auto count = static_cast<size_t>(std::floor(static_cast<float>(text.size()) * share));
  return text.substr(0, count);
}

void EpilogueSequence::WhenStarted() {
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player && initialPos) {
    player->SetPlayerTransform(initialPos->GetPosition(), initialPos->GetRotation(), true, false);
  }
  SetRoomOverride(darkRoom);
  GlobalCoroutineContainer::AddThread(BIOSStart(), this);
  VPSequenceBigCoroutine::WhenStarted();
}

// Timeline: three one-second beeps, 3 s of hold, 1.5 s of typing, 2 s with the first text
// complete, a 1 s gap, 6 s of typing and twice 2 s, about 20.5 seconds in all. SequenceDelay adds
// 2 more before the sequence is requested.
Routine EpilogueSequence::BIOSStart() {
  RenderHands(false);
  for (int beep = 0; beep < kBeeps; ++beep) {
    Play(beepSound);
    SetShown(redLight, true);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeepHalfPeriod, this);
    SetShown(redLight, false);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeepHalfPeriod, this);
  }
  Play(rebootSound);
  SetShown(textSequence1, true);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFirstTextHold, this);
  co_yield C_Type(textSequence1, sequence1String, kFirstTextTyping);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterFirstText, this);
  SetShown(textSequence1, false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBetweenTexts, this);
  co_yield C_Type(textSequence2, sequence2String, kSecondTextTyping);
  // The ambience starts as soon as typing ends. Its default fade of 3 seconds therefore completes
  // within the 4 seconds left before the cabin room replaces the dark one.
  FadeInInitialAmbient();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterSecondText, this);
  SetShown(textSequence2, false);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterSecondText, this);
  InitEpilogueSequence();
}

// The text is taken by value because the coroutine outlives the call that creates it and needs its
// own copy across the yields.
Routine EpilogueSequence::C_Type(Ref<Text> target, std::string text, float duration) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // Time is added before the text is set, so the last pass has an elapsed time at or past the
    // duration and writes the complete text.
    elapsed += Time::Delta();
    if (target) target->SetText(TypedPart(text, elapsed, duration));
    co_yield Wait::NextFrame();
  }
}

// Subscribing waits until the boot texts are over because NoInMenu starts the drips without
// checking the stage: a resume during the boot screen would otherwise start them early.
void EpilogueSequence::InitEpilogueSequence() {
  Vennport::Menus::VPPauseMenuController::onEnteredPauseMenu.Add(*this,
                                                                 &EpilogueSequence::InMenuNow);
  Vennport::Menus::VPPauseMenuController::onResumeFromPauseMenu.Add(*this,
                                                                    &EpilogueSequence::NoInMenu);
  GlobalCoroutineContainer::AddThread(SequenceDelay(), this);
}

Routine EpilogueSequence::SequenceDelay() {
  SetRoomOverride(cabinRoom);
  if (headset) {
    headset->GetSceneObject()->SetActive(true);
    headset->PlayOnSequence();
    headset->PlayHeadsetSFX();
  }
  if (endigActive) endigActive->ActivateEnding();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeSequence, this);
  OvelEventTryStartSequence();
}

// The look trigger may fire while the first conversation is still playing; the flag stays set and
// the wait below is then skipped. The countdown in secondsIfNoTrigger begins only after that
// conversation, and running out counts as having looked, so a player who never turns cannot stall
// the ending.
Routine EpilogueSequence::SequenceBody() {
  if (vudavBody) vudavBody->DripNow();
  if (firstImpression) co_yield firstImpression->PlayAndAwait(this);
  while (!_isLooking) {
    secondsIfNoTrigger -= Time::Delta();
    if (secondsIfNoTrigger < 0.0f) _isLooking = true;
    co_yield Wait::NextFrame();
  }
  if (mainebars) mainebars->Play(this);
  co_yield Delay(kClosingHold);
}

void EpilogueSequence::InMenuNow() {
  if (vudavBody) vudavBody->StopDrips();
}

void EpilogueSequence::NoInMenu() {
  if (vudavBody) vudavBody->DripNow();
}

// Hides or shows the bracelet and both hands, but applies the movement restriction for either
// value of canSee. Without a player, the bracelet and the restriction are still handled and only
// the hands are skipped.
void EpilogueSequence::RenderHands(bool canSee) {
  if (NotificationSystem::instance) NotificationSystem::instance->ShowBraceletRenderers(canSee);
  // Held for the whole chapter, whichever way the hands go.
  MovementRestriction(true);
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (!player) return;
  for (const Ref<IGrabber> grabber : player->AllDataHands) {
    const Ref<MindHandTool> hand = grabber.As<MindHandTool>();
    if (!hand || !hand->handAnimator) continue;
    if (canSee) {
      // The restricter is keyed by this object, so the removal must come from the same sequence
      // that added it.
      hand->handAnimator->RemoveVisibilityRestricter(this);
    } else {
      hand->handAnimator->AddVisibilityRestricter(this);
    }
  }
}

void EpilogueSequence::MovementRestriction(bool restricted) {
  if (!_controller) return;
  if (restricted) {
    _controller->SetRestrictions(_abilities);
  } else {
    _controller->RemoveRestrictions(_abilities);
  }
}

void EpilogueSequence::FadeInInitialAmbient() {
  Play(sFXCabinComputers, fadeInDuration);
  Play(sFXCabinRoom, fadeInDuration);
  Play(sFXTankWater, fadeInDuration);
}

// The events are static and can outlive this object, so the handlers must be gone before it is.
// Both clean-up and destruction call this, so it also runs when the subscriptions are already
// removed or were never made.
void EpilogueSequence::EndPauseMenuSubscriptions() {
  Vennport::Menus::VPPauseMenuController::onEnteredPauseMenu.RemoveAll(*this);
  Vennport::Menus::VPPauseMenuController::onResumeFromPauseMenu.RemoveAll(*this);
}

void EpilogueSequence::CleanUpSequence() {
  if (vudavBody) vudavBody->StopDrips();
  EndPauseMenuSubscriptions();
  // A clean-up also follows an abort, and leaving the level from the menu aborts the beat: only
  // the ending played out ends the game.
  if (playbackState == PlaybackState::FinishedSuccess) {
    Log::Info("GameEnded");
    // Lifted before the load is requested. After an abort the restriction stays in place until
    // WhenDestroyed.
    MovementRestriction(false);
    if (_loadMilestoneAction) _loadMilestoneAction->LoadMilestone();
  }
  VPSequenceBigCoroutine::CleanUpSequence();
}

void EpilogueSequence::WhenDestroyed() {
  if (vudavBody) vudavBody->StopDrips();
  EndPauseMenuSubscriptions();
  // This order matters: RenderHands applies the movement restriction even when it shows the hands,
  // so the release must follow it or the player would stay restricted after the chapter.
  RenderHands(true);
  MovementRestriction(false);
  VPSequenceBigCoroutine::WhenDestroyed();
}

}  // namespace vp
