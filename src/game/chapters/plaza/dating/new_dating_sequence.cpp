/*
 * Runs the dating show at the bar as one long coroutine, from the intro talk through the search
 * for a table and the dates to one of two endings. Sequence moves datingSequenceProgress forward
 * and polls flags such as playerInBar and playerLockedToChair, which SetPlayerInBar and
 * LockPlayerToChair set from outside. During the dates it only waits, while SwapToNextDate closes
 * a date, turns the set and plays the next; after the last one it sets Wrapup, which releases
 * Sequence. What the player does reaches the date at currentIndex through the Forward methods.
 */
#include "game/chapters/plaza/dating/new_dating_sequence.h"

#include "engine/input/input.h"
#include "engine/math/random.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/dating/show_set.h"
#include "game/characters/bar/vude_npc.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/buttons/dating_button.h"
#include "game/objects/object/vp_object.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/wrist/notification_system.h"

namespace vp {

using ZoExtensions::zoTween;

namespace {

using State = NewDatingSequence::DatingSequenceState;
using PlaybackState = VPScriptedSequence::PlaybackState;
using BeatState = VPConversationBeatInstance::PlaybackState;

constexpr float kAfterEnteringBar = 0.5f;
constexpr float kAfterPickingUpDrink = 0.5f;
constexpr float kLeaveAfterHovering = 1.0f;
constexpr float kGoInsideReminder = 5.0f;
constexpr float kSpinSeconds = 1.0f;
constexpr float kButtonRiseSeconds = 0.5f;
constexpr float kSnackPause = 0.15f;
constexpr float kMusicFade = 1.0f;

Ref<Razoze> TheRazoze() { return Razoze::instance; }

// Takes only the first line of a list, and an empty list gives null. SayNow ignores a null line,
// so a bark list left empty in the scene simply stays silent.
Ref<VPDialogueData> FirstOf(const std::vector<Ref<VPDialogueData>>& lines) {
  return lines.empty() ? nullptr : lines.front();
}

// Both the source and the line may be empty, which lets callers pass scene fields and the result
// of RazozeVoice without testing them first.
void SayNow(const Ref<VPDialogueSource>& source, const Ref<VPDialogueData>& line,
            bool clearQueue = false) {
  if (source && line) source->PlayDialogueImmediately(line, nullptr, clearQueue);
}

Ref<VPDialogueSource> RazozeVoice() {
  const Ref<Razoze> razoze = TheRazoze();
  return razoze ? razoze->dialogue : nullptr;
}

// The player globals are tested before GetPlayer is called. With no player or no spot nothing
// moves, and the caller carries on.
void PlacePlayerOn(const Ref<Transform>& spot) {
  const Ref<VPPlayer> player = VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr;
  if (player && spot) player->SetPlayerTransform(*spot, true, false);
}

}  // namespace

VP_DESCRIBE(NewDatingSequence, RazozeSequence) {
  VP_FIELDS(introConversation, razozeAsksYouToScoreATable, razozeTropicalDrinkComment, derudEnd,
            razozeWalkAwayDuringIntroBark, razozeReturnBarks, vudeWalkAwayDuringIntroBark,
            vudeReturnBarks, vudeBarks, vudeSafetyBark, vudeDatingShowIntro, normalEnd, vude,
            allDatingSequences, drink, snacks, razozeGrabDrinkTarget, openTableRazozePosition,
            razozeDatingSequencePos, buttonRaiseTarget, chairLockTransform, derudEndPoint, spinRoot,
            dateButton, introLights, gameshowMusic, applauseSound, buzzerSound, popSound,
            rotationCurve, playDerudEndSequence);
  VP_OPERATIONS(TryPlaySequence, SetPlayerInBar, SetPlayerOutOfBar, SetPlayerOutside,
                SetPlayerInside, LockPlayerToChair, HandleButtonPressPlayer,
                HandleButtonPressRazoze, OnDatePressButton, HandleDatePressButton, SwapToNextDate,
                ForwardDateEndsDate, ForwardGrabFoodInterrupt, ForwardGrabDrinkInterrupt,
                ForwardThrowFoodInterrupt, ForwardTooCloseInterrupt, ForwardRazozeGossip,
                ForwardNotificationReaction, VudeSafetyBark, RandomVudeBark, RazozePressbutton,
                ResumeCurrentDatingSequenceController, LookAtPlayer, LookAtDateNpc, LookAtVude,
                PlayApplause, SpawnSnacs, PlayDatingShowIntroAnimation);
  VP_READOUT("datingSequenceProgress", self.datingSequenceProgress);
  VP_READOUT("dateIndex", self.dateIndex);
  VP_READOUT("sequencePlayed", self.sequencePlayed);
  VP_READOUT("playerInBar", self.playerInBar);
  VP_READOUT("playerLockedToChair", self.playerLockedToChair);
  VP_READOUT("timesSpun", self.timesSpun);
}

// Returns a pointer into allDatingSequences, so the vector must not grow or shrink while a caller
// holds it. The index is -1 until the show starts and stays on the last date after the final swap,
// so a non-null result does not prove that a date is running.
DatingSequenceContainer* NewDatingSequence::currentDatingSequence() {
  if (currentIndex < 0 || currentIndex >= static_cast<int>(allDatingSequences.size())) {
    return nullptr;
  }
  return &allDatingSequences[currentIndex];
}

// Takes this object out of the ability permissions and the show events, both of which were given a
// reference to it. Each call returns at once if there is nothing to undo.
void NewDatingSequence::WhenDestroyed() {
  SetRestricting(false);
  BindShowEvents(false);
}

void NewDatingSequence::EveryFrame() {
  if (Input::WasKeyPressed(Key::Space)) ResumeCurrentDatingSequenceController();
}

// --- Play, pause and clean-up ---

void NewDatingSequence::TryPlaySequence(bool force) {
  // Sequence sets this flag right after starting the intro, and nothing here clears it, so even a
  // forced call is turned down from then on.
  if (sequencePlayed) return;
  RazozeSequence::TryPlaySequence(force);
}

void NewDatingSequence::SetPaused(bool isPaused) {
  const PlaybackState before = playbackState;
  RazozeSequence::SetPaused(isPaused);
  // The rest is for a real resume only. If the base call left playbackState as it was, nothing had
  // been paused, and going on would cut Razoze off and play the return barks for no reason.
  if (isPaused || playbackState == before) return;
  playbackState = PlaybackState::Playing;
  const Ref<Razoze> razoze = TheRazoze();
  // Silences whatever Razoze is still saying before the halted dialogue, beat and date go on, so
  // that an old line does not run into them.
  if (razoze && razoze->dialogue) razoze->dialogue->StopCurrent();
  if (DatingSequenceContainer* date = currentDatingSequence()) date->Resume();
  if (currentPlaybackInstance &&
      currentPlaybackInstance->playbackState == VPDialoguePlaybackInstance::PlaybackState::Paused) {
    currentPlaybackInstance->Resume();
  }
  if (currentConversationBeat && currentConversationBeat->playbackState == BeatState::Paused) {
    currentConversationBeat->SetPaused(false);
  }
  // The greeting depends on the phase. With the show under way both Razoze and Vude speak, during
  // the table search Razoze repeats the request for a table, and in the other phases things resume
  // without an extra line.
  if (datingSequenceProgress == State::DatingGameIntro ||
      datingSequenceProgress == State::DatingGame) {
    SayNow(RazozeVoice(), FirstOf(razozeReturnBarks));
    if (vude) SayNow(vude->dialogueSource, FirstOf(vudeReturnBarks));
  } else if (datingSequenceProgress == State::LookingForTable) {
    SayNow(RazozeVoice(), razozeAsksYouToScoreATable, true);
  }
}

void NewDatingSequence::PlayPauseAudio() {
  SayNow(RazozeVoice(), FirstOf(razozeWalkAwayDuringIntroBark), true);
  // During the intro the show has not yet reached Vude, so only Razoze comments on the player
  // walking off.
  if (datingSequenceProgress != State::Intro && vude) {
    SayNow(vude->dialogueSource, FirstOf(vudeWalkAwayDuringIntroBark), true);
  }
}

void NewDatingSequence::CleanUpSequence() {
  RazozeSequence::CleanUpSequence();
  playerLockedToChair = false;
  SetRestricting(false);
}

void NewDatingSequence::SetRestricting(bool on) {
  // Registers or unregisters only on a change, so repeated calls, such as clean-up followed by
  // destruction, reach the permission system once.
  if (restricting == on) return;
  restricting = on;
  VPAbilityPermission::Instance().SetRestricter(this, on);
}

// Being registered does not block anything by itself. Sequence registers on entering the bar, but
// moving and teleporting are refused only while playerLockedToChair is set, so clearing that flag
// frees the player at once, before clean-up unregisters.
bool NewDatingSequence::IsPermitted(VPRestrictableAbility ability) const {
  if (!playerLockedToChair) return true;
  return ability != VPRestrictableAbility::DataJoystickMove &&
         ability != VPRestrictableAbility::DataTeleport;
}

void NewDatingSequence::BindShowEvents(bool bind) {
  if (showEventsBound == bind) return;
  showEventsBound = bind;
  const Ref<Razoze> razoze = TheRazoze();
  const Ref<NotificationSystem> wrist = NotificationSystem::instance;
  // Old handlers are removed before any are added, so one grab or notification never reaches a
  // date twice through this object.
  if (razoze) razoze->OnGrabEvent.RemoveAll(*this);
  if (wrist) wrist->onDisplay.RemoveAll(*this);
  if (!bind) return;
  if (razoze) razoze->OnGrabEvent.Add(*this, &NewDatingSequence::ForwardRazozeGossip);
  if (wrist) wrist->onDisplay.Add(*this, &NewDatingSequence::ForwardNotificationReaction);
}

// --- The bar and the seat ---

void NewDatingSequence::SetPlayerInBar() {
  playerInBar = true;
  playerFullyOutside = false;
  // Coming back in restarts the show only if it was paused. Otherwise setting the flag is enough,
  // because the loops in Sequence read it every frame.
  if (playbackState != PlaybackState::Paused) return;
  if (const Ref<Razoze> razoze = TheRazoze()) razoze->TryStartSequence(this, true);
}

void NewDatingSequence::SetPlayerOutOfBar() {
  playerInBar = false;
  // Before the wrap-up only the flag changes here; Sequence and GoToStop notice it and leave
  // through LeaveForPlayer.
  if (datingSequenceProgress != State::Wrapup) return;
  // Leaving during the wrap-up ends the show as finished.
  playbackState = PlaybackState::FinishedSuccess;
  if (currentConversationBeat) currentConversationBeat->Stop();
  canPlayerReturn = false;
  TryLeaveSequence();
}

void NewDatingSequence::LockPlayerToChair() {
  // Relies on the order of the phases: DatingGame (3) still lets the player be seated, Wrapup (4)
  // and Finished (5) do not. Without this test a late call could lock the player in again after
  // Sequence has let go.
  if (playbackState != PlaybackState::Playing || datingSequenceProgress >= State::Wrapup) return;
  const Ref<VPPlayer> player = VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr;
  // A teleport already begun is stopped before the player is placed, since IsPermitted only
  // answers for abilities once the lock is set.
  if (player && player->dataLocomotion) player->dataLocomotion->StopBallisticTeleport();
  playerLockedToChair = true;
  if (chairLockTransform) {
    chairLockTransform->SetRotation(Quat::Identity());
    PlacePlayerOn(chairLockTransform);
  }
}

// --- The body ---

Routine NewDatingSequence::LeaveForPlayer() {
  if (const Ref<Razoze> razoze = TheRazoze()) razoze->HoverNearPlayer();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLeaveAfterHovering, this);
  TryLeaveSequence();
}

// Asks Razoze to fly again every frame until GoToTransform reports arrival. With no Razoze or no
// stop it ends at once, so a missing scene reference skips the trip instead of holding up the
// show.
Routine NewDatingSequence::GoToStop(Ref<Transform> stop, float teleportAfter,
                                    bool leaveWhenPlayerOut) {
  const Ref<Razoze> razoze = TheRazoze();
  if (!razoze || !stop) co_return;
  float trying = 0.0f;
  while (!razoze->GoToTransform(stop)) {
    // Counts only the frames of this loop. Time spent inside LeaveForPlayer is not added, so with
    // a limit of 15 seconds the trip can last longer if the player steps out on the way.
    trying += Time::Delta();
    if (trying > teleportAfter) {
      razoze->Teleport(stop->GetPosition());
      break;
    }
    if (leaveWhenPlayerOut && !playerInBar) {
      co_yield GlobalCoroutineContainer::AddThread(LeaveForPlayer(), this);
    }
    co_yield Wait::NextFrame();
  }
}

Routine NewDatingSequence::Sequence() {
  lightMatInsts.clear();
  for (const Ref<Renderer>& light : introLights) {
    // Each light gets its own material instance for the length of the show; the loop at the end of
    // Sequence puts the base materials back.
    if (light) lightMatInsts.push_back(VPMaterialManagerExtensions::AssignMaterialInstance(light));
  }
  const Ref<Razoze> razoze = TheRazoze();
  const Ref<VPDialogueSource> voice = RazozeVoice();
  if (razoze) razoze->SwitchState(Razoze::State::sequence);
  datingSequenceProgress = State::Intro;
  currentPlaybackInstance = voice && introConversation
                                ? voice->PlayDialogueImmediately(introConversation, nullptr, true)
                                : nullptr;
  sequencePlayed = true;

  // Entering the bar cuts the intro short, and going fully outside leaves the sequence. A missing
  // voice or conversation leaves the instance null, and the loop is skipped.
  while (currentPlaybackInstance && !currentPlaybackInstance->IsNotPlaying()) {
    if (playerInBar) {
      currentPlaybackInstance->Stop();
    } else if (playerFullyOutside) {
      TryLeaveSequence();
    }
    co_yield Wait::NextFrame();
  }
  // The reminder to go inside is counted as given; it says nothing.
  float outside = 0.0f;
  bool remindedToGoInside = false;
  while (!playerInBar) {
    outside += Time::Delta();
    if (outside > kGoInsideReminder) {
      outside = 0.0f;
      remindedToGoInside = true;
    }
    co_yield Wait::NextFrame();
  }
  (void)remindedToGoInside;

  // Registered from here on, yet the player can still move freely, because playerLockedToChair is
  // not set until LockPlayerToChair runs.
  SetRestricting(true);
  datingSequenceProgress = State::LookingForTable;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterEnteringBar, this);
  if (voice && razozeAsksYouToScoreATable) {
    co_yield voice->PlayAndAwaitDialogue(razozeAsksYouToScoreATable);
  }

  co_yield GlobalCoroutineContainer::AddThread(
      GoToStop(razozeGrabDrinkTarget, kDrinkTeleportAfter, true), this);
  if (razoze && drink) razoze->PickUpObject(drink);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterPickingUpDrink, this);

  // Holds the show until LockPlayerToChair is called from outside. Each time the player is found
  // out of the bar, Razoze hovers near them and the sequence tries to leave.
  while (!playerLockedToChair) {
    if (!playerInBar) co_yield GlobalCoroutineContainer::AddThread(LeaveForPlayer(), this);
    co_yield Wait::NextFrame();
  }
  // From here the player is seated, so this trip and the next do not check whether they have left
  // the bar.
  co_yield GlobalCoroutineContainer::AddThread(
      GoToStop(openTableRazozePosition, kStopTeleportAfter, false), this);
  if (voice && razozeTropicalDrinkComment) {
    co_yield voice->PlayAndAwaitDialogue(razozeTropicalDrinkComment);
  }

  if (razoze && razoze->GetGrabbedObject()) razoze->DropObject();
  datingSequenceProgress = State::DatingGameIntro;
  LookAtVude();
  if (const Ref<VPMusicManager> manager = VPMusicManager::Find()) manager->StopMusic(kMusicFade);
  if (gameshowMusic) gameshowMusic->PlayEvent(GetTransform());
  // The beat starts before Razoze's flight and is waited for after it, so both run together and
  // the dates begin only when the later of the two is done.
  currentConversationBeat = vudeDatingShowIntro ? vudeDatingShowIntro->Play(this) : nullptr;

  co_yield GlobalCoroutineContainer::AddThread(
      GoToStop(razozeDatingSequencePos, kStopTeleportAfter, false), this);
  while (currentConversationBeat && currentConversationBeat->IsActive()) {
    co_yield Wait::NextFrame();
  }
  // Not awaited, so the button rises while the set turns: the rise takes 0.5 seconds of the 1
  // second turn.
  GlobalCoroutineContainer::AddThread(RaiseButton(), this);
  datingSequenceProgress = State::DatingGame;
  co_yield GlobalCoroutineContainer::AddThread(SpinSet(kSpinSeconds), this);

  // Setting the index is what makes currentDatingSequence return a date, so it comes before the
  // show events are bound and the first date is played.
  currentIndex = allDatingSequences.empty() ? -1 : 0;
  dateIndex = 0;
  BindShowEvents(true);
  if (DatingSequenceContainer* date = currentDatingSequence()) {
    // Only the first date is waited for by its handle. SwapRoutine starts the later ones, and the
    // loop below keeps Sequence here until the phase leaves DatingGame.
    const RoutineHandle first = date->PlayDate(this);
    if (first) co_yield first;
  } else {
    // With no dates there is no swap to end the game phase, so it is ended here; otherwise the
    // loop below would never finish.
    datingSequenceProgress = State::Wrapup;
  }
  while (datingSequenceProgress == State::DatingGame) co_yield Wait::NextFrame();

  BindShowEvents(false);
  if (gameshowMusic) gameshowMusic->Stop();
  // Lets the player move again before either ending. The phase becomes Wrapup right after, which
  // keeps LockPlayerToChair from seating them once more.
  playerLockedToChair = false;
  datingSequenceProgress = State::Wrapup;
  if (razoze) razoze->HoverNearPlayer();
  if (!playDerudEndSequence) {
    currentConversationBeat = normalEnd ? normalEnd->Play(this) : nullptr;
    while (currentConversationBeat && currentConversationBeat->IsActive()) {
      co_yield Wait::NextFrame();
    }
  } else {
    // The player is moved first and Razoze second, because Razoze is teleported to where the
    // player's body now stands.
    PlacePlayerOn(derudEndPoint);
    if (popSound && razoze) popSound->PlayEvent(razoze->GetTransform());
    const Ref<VPPlayer> player = VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr;
    if (razoze && player && player->dataBodyRoot) {
      razoze->Teleport(player->dataBodyRoot->GetPosition());
    }
    if (razoze) razoze->HoverNearPlayer();
    if (voice && derudEnd) co_yield voice->PlayAndAwaitDialogue(derudEnd);
  }

  if (dateButton) dateButton->GetSceneObject()->SetActive(false);
  playbackState = PlaybackState::FinishedSuccess;
  datingSequenceProgress = State::Finished;
  if (vude) vude->SetIdle();
  for (const Ref<Renderer>& light : introLights) {
    if (light) VPMaterialManagerExtensions::RevertToBaseMaterial(light);
  }
  lightMatInsts.clear();
}

// --- The set, the buzzer and the snacks ---

Routine NewDatingSequence::SpinSet(float duration) {
  // Tested before the count goes up, so it applies to the fourth turn. The turn before the first
  // date makes timesSpun 1, those after the first and second dates make it 2 and 3, and the one
  // after the third date finds 3 and brings out the last contestant.
  if (timesSpun == kLastDateShownAfterSpins && !allDatingSequences.empty()) {
    if (const Ref<VPNpc> last = allDatingSequences.back().npc) {
      last->GetSceneObject()->SetActive(true);
    }
  }
  ++timesSpun;
  co_yield GlobalCoroutineContainer::AddThread(
      GameShowTable::TurnASeat(spinRoot, rotationCurve, duration), this);
}

Routine NewDatingSequence::RaiseButton() {
  if (!dateButton) co_return;
  dateButton->GetSceneObject()->SetActive(true);
  const Ref<Transform> button = dateButton->GetTransform();
  const Vec3 from = button->GetPosition();
  // Without a target the button is shown and stays where it is, as both ends of the tween are then
  // the same point.
  const Vec3 to = buttonRaiseTarget ? buttonRaiseTarget->GetPosition() : from;
  co_yield zoTween(
      this, [button, from, to](float s) { button->SetPosition(Lerp(from, to, s)); },
      kButtonRiseSeconds);
}

void NewDatingSequence::SpawnSnacs() { GlobalCoroutineContainer::AddThread(SnacksRoutine(), this); }

// Brings the snacks out one by one, 0.15 seconds apart, so four snacks take about 0.6 seconds.
// Empty entries are passed over without a pause.
Routine NewDatingSequence::SnacksRoutine() {
  for (const Ref<SceneObject>& snack : snacks) {
    if (!snack) continue;
    snack->SetActive(true);
    if (popSound) popSound->PlayEvent(snack->GetTransform());
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSnackPause, this);
  }
  co_yield Wait::NextFrame();
}

void NewDatingSequence::PlayApplause() {
  if (applauseSound) applauseSound->PlayEvent(GetTransform());
}

void NewDatingSequence::HandleButtonPressPlayer() {
  if (DatingSequenceContainer* date = currentDatingSequence()) date->OnButtonPressPlayer();
}

void NewDatingSequence::HandleButtonPressRazoze() {
  if (DatingSequenceContainer* date = currentDatingSequence()) date->OnButtonPressRazoze();
  if (buzzerSound) buzzerSound->PlayEvent(GetTransform());
}

void NewDatingSequence::RazozePressbutton(bool playDialogue) {
  // A set handle means Razoze is already on the way. A second call is dropped along with its line,
  // until RazozeToButton clears the handle at the end of the trip.
  if (razozePressButtonCoroutine) return;
  razozePressButtonCoroutine =
      GlobalCoroutineContainer::AddThread(RazozeToButton(playDialogue), this);
}

Routine NewDatingSequence::RazozeToButton(bool playDialogue) {
  const DatingSequenceContainer* date = currentDatingSequence();
  const Ref<Razoze> razoze = TheRazoze();
  if (!date || !razoze) {
    // Without a date there is nothing to press for; later trips stay possible.
    razozePressButtonCoroutine = {};
    co_return;
  }
  // The date is only used here, before the first wait, so a swap to another date during the flight
  // does not affect the trip.
  if (playDialogue) SayNow(razoze->dialogue, FirstOf(date->razozePressedBuzzerDialogue));
  if (buttonRaiseTarget) {
    while (!razoze->GoToTransform(buttonRaiseTarget)) co_yield Wait::NextFrame();
  }
  if (razozeDatingSequencePos) {
    while (!razoze->GoToTransform(razozeDatingSequencePos)) co_yield Wait::NextFrame();
  }
  razozePressButtonCoroutine = {};
}

// --- Dates ---

void NewDatingSequence::SwapToNextDate(bool playerEnded) {
  // Several things can end a date at nearly the same time, such as two button presses. The first
  // one wins, and the others are ignored until SwapRoutine clears the handle.
  if (swappingToNextDateRoutine) return;
  swappingToNextDateRoutine = GlobalCoroutineContainer::AddThread(SwapRoutine(playerEnded), this);
}

Routine NewDatingSequence::SwapRoutine(bool playerEnded) {
  // Remembered before the waits below, so the check after the turn can compare the next index with
  // the date that has just ended.
  const int ended = currentIndex;
  if (DatingSequenceContainer* date = currentDatingSequence()) {
    const RoutineHandle closing = date->EndDate(playerEnded);
    if (closing) co_yield closing;
  }
  ++dateIndex;
  co_yield GlobalCoroutineContainer::AddThread(SpinSet(kSpinSeconds), this);
  const int count = static_cast<int>(allDatingSequences.size());
  if (dateIndex < count && dateIndex == ended) ++dateIndex;
  // With three dates, ending index 0 moves dateIndex to 1 and plays the second date, while ending
  // index 2 moves it to 3, which is no longer below the count.
  if (dateIndex < count) {
    currentIndex = dateIndex;
    allDatingSequences[currentIndex].PlayDate(this);
  } else {
    // Past the last date the show wraps up.
    datingSequenceProgress = State::Wrapup;
  }
  // The handle stays set for one more frame, so a second request in the frame of the swap cannot
  // end the new date straight away.
  co_yield Wait::NextFrame();
  swappingToNextDateRoutine = {};
}

void NewDatingSequence::ForwardDateEndsDate() {
  if (DatingSequenceContainer* date = currentDatingSequence()) date->DateEndsDate();
}

void NewDatingSequence::ForwardGrabFoodInterrupt() {
  DatingSequenceContainer* date = currentDatingSequence();
  // The phase is checked as well as the date, because currentIndex still points to the last date
  // during the wrap-up, when food can still be picked up.
  if (date && datingSequenceProgress == State::DatingGame) date->FoodOfferReaction();
}

void NewDatingSequence::ForwardGrabDrinkInterrupt() {
  DatingSequenceContainer* date = currentDatingSequence();
  if (date && datingSequenceProgress == State::DatingGame) date->GrabDrinkReaction();
}

void NewDatingSequence::ForwardThrowFoodInterrupt() {
  DatingSequenceContainer* date = currentDatingSequence();
  if (date && datingSequenceProgress == State::DatingGame) date->ThrowFoodReaction();
}

void NewDatingSequence::ForwardTooCloseInterrupt() {
  if (DatingSequenceContainer* date = currentDatingSequence()) date->UncomfortablyCloseReaction();
}

void NewDatingSequence::ForwardRazozeGossip() {
  if (DatingSequenceContainer* date = currentDatingSequence()) date->RazozeGossip();
}

void NewDatingSequence::ForwardNotificationReaction() {
  if (DatingSequenceContainer* date = currentDatingSequence()) date->VennportDmReaction();
}

void NewDatingSequence::VudeSafetyBark() {
  if (DatingSequenceContainer* date = currentDatingSequence()) {
    date->PlayGenericInterrupt(vudeSafetyBark);
  }
}

void NewDatingSequence::RandomVudeBark() {
  // The empty list is ruled out first, since there would be no valid index to draw from it.
  if (vudeBarks.empty() || !vude) return;
  SayNow(vude->dialogueSource, vudeBarks[Random::Index(vudeBarks.size())]);
}

void NewDatingSequence::ResumeCurrentDatingSequenceController() {
  if (DatingSequenceContainer* date = currentDatingSequence()) date->Resume();
}

void NewDatingSequence::LookAtPlayer() {
  if (const Ref<Razoze> razoze = TheRazoze()) razoze->LookAtPlayer();
}

void NewDatingSequence::LookAtDateNpc() {
  const DatingSequenceContainer* date = currentDatingSequence();
  const Ref<Razoze> razoze = TheRazoze();
  if (razoze && date && date->npc) razoze->SetLookTarget(date->npc->GetTransform());
}

void NewDatingSequence::LookAtVude() {
  const Ref<Razoze> razoze = TheRazoze();
  // Razoze looks at the place Vude's voice comes from, not at Vude's own transform, so the
  // dialogue source has to exist too.
  if (razoze && vude && vude->dialogueSource) {
    razoze->SetLookTarget(vude->dialogueSource->GetTransform());
  }
}

}  // namespace vp
