/*
 * Runs a staged dating show as a chain of coroutines: Sequence waits in turn for the walk into the
 * bar, the show's intro, the dates and the ending. The stages meet through shared state:
 * currentState says which stage runs, while flags such as playerInsideBarInterior and
 * attachedToChair, set by calls from the scene, release the waits. NextDateRoutine advances
 * dateIndex and starts each date; the routines that end a date for Razoze, the contestant or the
 * player all lead back to it, until the index passes kLastDate. Dialogue actions, speech,
 * notifications and grabs come in as callbacks, so most methods check the state before they act.
 */
#include "game/chapters/plaza/dating/vude_sequence.h"

#include <array>
#include <set>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/plaza/dating/show_set.h"
#include "game/chapters/plaza/dating/vude_vp_head.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/bar/npc_animation_controller.h"
#include "game/characters/bar/vp_dating_game_npc.h"
#include "game/characters/bar/vude_npc.h"
#include "game/characters/bar/vude_npc_emotion_manager.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/data_body/data_body_locomotion.h"
#include "game/mech/eyes/draw_electricity.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/buttons/new_vude_button.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "game/vehicles/headset/entry/razoze_scan_lines.h"

namespace vp {

namespace {

using State = VudeSequence::VudeSequenceState;
using Interrupt = DatingSequence::InterruptType;
using ExitType = DatingSequence::ExitType;
using PlaybackState = VPScriptedSequence::PlaybackState;
using NPCAnimations = NPCAnimationController_::NPCAnimations;

// This is an index, not a count: dates 0 to 7 are played, and the step to index 8 ends the show.
constexpr int kLastDate = 7;
constexpr int kDerudAppearsAfter = 3;  // the date index past which Derud is shown
constexpr int kSleepDate = 6;
// A count, so the intro brings on the contestants at indices 0 to 6.
constexpr int kSpawnedByShowIntro = 7;  // Derud comes later
constexpr float kGoInsideReminder = 5.0f;
constexpr float kTableReminder = 4.0f;
constexpr float kTurnSeconds = 1.0f;
constexpr float kAfterDateStarts = 0.8f;
constexpr float kZapSeconds = 1.0f;
constexpr float kInterruptDelay = 0.1f;
// VudeScanRoutine adds 200 degrees each 1.2 seconds and stops above 360, so the angle goes 0, 200,
// 400 and a scan lasts about 2.4 seconds.
constexpr float kScanStep = 1.2f;
constexpr float kScanStepDegrees = 200.0f;
constexpr float kScanEnd = 360.0f;
constexpr float kMusicFade = 1.0f;
constexpr int kPropRespawn = 4;
constexpr float kPropRadius = 0.5f;
constexpr float kPropWalkPause = 0.5f;
constexpr float kPropDrawPause = 0.2f;
constexpr float kSnackPause = 0.15f;
constexpr float kNpcMinPause = 0.3f;
constexpr float kNpcMaxPause = 0.8f;
// The most colliders VPOCheckAround can look at in one call. Its result can't exceed this, so a
// prop amount tested against it has to stay within eight.
constexpr int kOverlapBuffer = 8;

const NameHash kIdle("Idle");
const NameHash kRead("Read");
const NameHash kSleep("Sleep");
const NameHash kScanNow("ScanNow");
const NameHash kUnHide("UnHide");

// The size is fixed by kZorMessages, and literals next to each other without a comma join into one
// message. Leaving out a comma between two messages would merge them and leave the last entry
// empty.
constexpr std::string_view kZorTexts[VudeSequence::kZorMessages] = {
    "SOOOO nervous!! Working on something MAJOR for all my fans.",
    "Im not SAYING its anything big but im not-not-not saying it isnt absolutely EVERYTHING",
    "Sealing the DEAL, AHH omg! Should I spill??? ",
    "Totally undulating right now you guys, you are SOOO Hype! Okay, okay",
    "M E R G I N G. Its Happening. Can you believe? ",
    "My other half, OMG Drip is sooo cute?? They’re Very, you dont even KNOW",
    "Supes mysterious. Can you handle a more mysterious me? Like, in a smouldering way. Should I "
    "get into sunglasses?",
    "LoL Noo @Redoviviv, they’re totally already mine haha theyre MYyyy PREY haha get your own "
    "babe!",
    "UGH we are TOO CUTE?? Are you guys ready for this new collab to drop?? No wig glue can save "
    "you now sweaties ;)",
    "We’re keeping my body of course!",
};

Ref<Razoze> TheRazoze() { return Razoze::instance; }

// Null until the player's globals exist, and also for a player without a speech controller, so
// callers have to check the result.
Ref<PlayerSpeech> VoiceBox() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayerGlobals() ? VPGlobals::GetPlayer() : nullptr;
  return player ? player->speechController : nullptr;
}

void SetContestantTurn(const DatingSequence& date, NPCAnimations animation) {
  if (!date.npc || !date.npc->emotionManagerVudeNPC) return;
  if (const Ref<NPCAnimationController_> controller =
          date.npc->emotionManagerVudeNPC->npcController) {
    controller->SetAnimation(animation);
  }
}

// Lets the line run on to its next interrupt point instead of cutting it, then waits until the
// queued stop has been carried out. The source is tested again on each frame because it may be
// destroyed during the wait; a null source finishes at once.
Routine StopLineOf(Ref<VPDialogueSource> source) {
  if (!source) co_return;
  if (source->IsPlaying()) source->StopCurrentAtNextInterruptPoint();
  while (source && source->IsStopOrInterruptQueued()) co_yield Wait::NextFrame();
}

}  // namespace

const VPCustomDialogueActionHandle VudeSequence::cda_EndInterrupt("DATE_EndInterrupt", "");
const VPCustomDialogueActionHandle VudeSequence::cda_Applause("DATE_Applause", "");
const VPCustomDialogueActionHandle VudeSequence::cda_Snac("DATE_Snac", "");
const VPCustomDialogueActionHandle VudeSequence::cda_RazozeEndNoDialogue("DATE_RazozeEndNoDialogue",
                                                                         "");
const VPCustomDialogueActionHandle VudeSequence::cda_RazozeEnd("DATE_RazozeEnd", "");
const VPCustomDialogueActionHandle VudeSequence::cda_DateEnd("DATE_DateEnd", "");
const VPCustomDialogueActionHandle VudeSequence::cda_RazozeLookAtPlayer("DATE_RazozeLookAtPlayer",
                                                                        "");
const VPCustomDialogueActionHandle VudeSequence::cda_RazozeLookAtDate("DATE_RazozeLookAtDate", "");
const VPCustomDialogueActionHandle VudeSequence::cda_PlayDerudFullEnd("DATE_PlayDerudFullEnd", "");
const VPCustomDialogueActionHandle VudeSequence::cda_RazozeLookAtVude("Date_RazozeLookAtVude", "");
const VPCustomDialogueActionHandle VudeSequence::cda_PlayVudeBark("Date_PlayVudeBark", "");
const VPCustomDialogueActionHandle VudeSequence::cda_PlayVudeSafety("Date_PlayVudeSafety", "");
const VPCustomDialogueActionHandle VudeSequence::cda_VudeScanNow("Date_VudeScanNow", "");
const VPCustomDialogueActionHandle VudeSequence::cda_CanInterrupt("Date_CanInterrupt", "");
const VPCustomDialogueActionHandle VudeSequence::cda_ZorSendsVenn("Date_ZorSendsVenn", "");
const VPCustomDialogueActionHandle VudeSequence::cda_DerudNotOkay("Date_DerudNotOkay", "");
const VPCustomDialogueActionHandle VudeSequence::cda_DerudLookingForMe("Date_DerudLookingForMe",
                                                                       "");
const VPCustomDialogueActionHandle VudeSequence::cda_DerudDoYouKnow("Date_DerudDoYouKnow", "");
const VPCustomDialogueActionHandle VudeSequence::cda_DerudTentacleChew("Date_DerudTentacleChew",
                                                                       "");
const VPCustomDialogueActionHandle VudeSequence::cda_DerudSus("Date_DerudSus", "");
const VPCustomDialogueActionHandle VudeSequence::cda_pattyParticle("Date_pattyParticle", "");

VP_DESCRIBE(VudeSequence, RazozeSequence) {
  VP_FIELDS(vude, vudeShouldUseTimeline, datingShowIntroConversation, endConversation,
            scoreATableDialogue, getTableReminderDialogue, tropicalDrinkDialogue,
            walkAwayDialogueRazoze, vudeBarks, vudeSafetyBark, postVudeBark, dates, button,
            electricity, zap, chairLockPosition, movePosGrabDrink, movePosDropDrink, drinkToGrab,
            vudeArrow, barManager, rotateTable, propVPOs, areaOfSpawning, snacksToSpawn, popSound,
            audienceApplause, scanLines, scanLook, scanAnimations, glowCard, timelineSkelly,
            idleDatingController, tinasHead, derudRoot, particlesForPatty, pattyNPC);
  VP_OPERATIONS(EnterBarInterior, LeaveBarInterior, FullyExitBar, LockPlayerToChair, GoToNextDate,
                NormalEnd, RazozeEndDate, DateEndDate, PlayerEndDate, StartDerudEndSequence,
                SpawnNewPropFromPool, SpawnSnacks, SpawnNpcs, PlayApplause, DropObjHeld,
                EndDateInterrupt, SetBarksVudeEnded, ForwardGrabFoodInterrupt,
                ForwardGrabDrinkInterrupt, ForwardThrowFoodInterrupt, ForwardScreechInterrupt,
                ForwardNotificationReaction, ForwardTooCloseInterrupt, FowardRazozeGossip,
                CanInterruptNow, PlayVudeBark, PlayVudeSafetyMessage, VudeScanNow, ZorSendsVenns,
                SendZorSP, DerudAnimation, PattyChangeParticle, RazozeLookAtPlayer,
                RazozeLookAtDate, RazozeLookAtVude, DateAnimationButton);
  VP_READOUT("currentState", self.currentState);
  VP_READOUT("dateIndex", self.dateIndex);
  VP_READOUT("attachedToChair", self.attachedToChair);
  VP_READOUT("completedDatesConvo", self.completedDatesConvo);
  VP_READOUT("playerInsideBarInterior", self.playerInsideBarInterior);
  VP_READOUT("derudSpawned", self.derudSpawned);
  VP_READOUT("busyInterrupt", self.busyInterrupt);
  VP_READOUT("msgIndex", self.msgIndex);
}

// Null before the first date, while the index is negative, and after the last: with eight dates,
// index 8 gives null. The pointer leads into the dates vector, so fetch it again after a wait
// instead of keeping it, since dateIndex may have moved on.
DatingSequence* VudeSequence::currentDatingSequence() {
  if (dateIndex < 0 || dateIndex >= static_cast<int>(dates.size())) return nullptr;
  return &dates[dateIndex];
}

// True when `index` is still the date being played and nobody has begun to end it. It also proves
// that the index is in range, which is why the ending routines can use dates[index] straight after
// it.
bool VudeSequence::IsCurrentAndStaying(int index) {
  const DatingSequence* date = currentDatingSequence();
  return date && index == dateIndex && !date->isExiting;
}

// --- Start, pause and clean-up ---

void VudeSequence::OnSequenceStarted() {
  RazozeSequence::OnSequenceStarted();
  if (vudeArrow) vudeArrow->SetActive(false);
  if (button) button->GetSceneObject()->SetActive(false);
  if (derudRoot) {
    // Derud may still be inactive at this point, as NextDateRoutine activates the object later, so
    // the search through the children has to include inactive ones.
    derudNPC = derudRoot->FindComponent<VPDatingGameNPC>();
    if (!derudNPC) derudNPC = derudRoot->FindInChildren<VPDatingGameNPC>(Search::IncludeInactive);
    derudController = derudRoot->FindInChildren<NPCAnimationController_>(Search::IncludeInactive);
  }
  postVudeBarkInstance = postVudeBark ? postVudeBark->MakeInstance() : nullptr;
  // Cleared first so that a second start doesn't keep old props, also when propVPOs is unset. With
  // an empty list SpawnRoutine moves nothing.
  allProps.clear();
  if (propVPOs) allProps = propVPOs->FindAllInChildren<VPObject>(Search::IncludeInactive);
}

// The ability permissions, the player's speech and the notification system hold a registration of
// this object and can outlive it, so each is withdrawn here.
void VudeSequence::WhenDestroyed() {
  SetRestricting(false);
  ListenToVoiceBox(false);
  ListenToNotifications(false);
}

void VudeSequence::SetPaused(bool isPaused) {
  const PlaybackState before = playbackState;
  if (!isPaused) {
    // Coming back plays the body again from its first step, with the show's music.
    if (before != PlaybackState::Playing) RazozeSequence::SetPaused(false);
    return;
  }
  // The state is set before the early return, and the old value in `before` decides whether there
  // is anything left to stop. A second pause in a row therefore changes nothing.
  playbackState = PlaybackState::Paused;
  if (before == PlaybackState::Paused) return;
  if (sequenceRoutine.IsActive()) sequenceRoutine.Stop();
  if (music) {
    if (const Ref<TutorialController> controller = TutorialController::instance) {
      controller->SetPlazaMusicOverride(nullptr);
    }
  }
  const Ref<Razoze> razoze = TheRazoze();
  // Razoze is released only while this sequence is the active one; otherwise the call would
  // disturb whichever sequence has taken over.
  if (razoze && razoze->activeSequence == this) razoze->HandleSequenceLeft(this);
}

void VudeSequence::CleanUpSequence() {
  ListenToVoiceBox(false);
  dgSubscriptions.UnsubscribeAll();
  if (const Ref<VPMusicManager> manager = VPMusicManager::Find()) manager->StopMusic(kMusicFade);
  const Ref<Razoze> razoze = TheRazoze();
  if (razoze) razoze->SwitchState(Razoze::State::idle);
  SetRestricting(false);
  // The routines that add these listeners may have been stopped halfway, so the clean-up removes
  // them itself instead of relying on the routines to reach their own removal.
  if (razoze) razoze->OnGrabEvent.RemoveAll(*this);
  ListenToNotifications(false);
  if (drinkToGrab) drinkToGrab->onBeingPulled.RemoveAll(*this);
  // Read before the base clean-up runs, since that may change playbackState.
  const bool aborted = playbackState == PlaybackState::Aborted;
  RazozeSequence::CleanUpSequence();
  // Taken over by another beat, the show can still be played, and subscribes its actions again.
  if (aborted) {
    playbackState = PlaybackState::NotPlaying;
    // UnsubscribeAll above has dropped the dialogue actions. Without this reset, Sequence would
    // skip RegisterSubscriptions on the next play and the show would no longer react to its
    // dialogue.
    hasRegister = false;
  }
}

// Refuses joystick movement and teleporting while the player sits in the chair. It matters while
// this object is registered as a restricter, which SetRestricting controls.
bool VudeSequence::IsPermitted(VPRestrictableAbility ability) const {
  if (!attachedToChair) return true;
  return ability != VPRestrictableAbility::DataJoystickMove &&
         ability != VPRestrictableAbility::DataTeleport;
}

void VudeSequence::SetRestricting(bool on) {
  // Registers and withdraws once per change, so callers may repeat a call, as EndingRoutine,
  // CleanUpSequence and WhenDestroyed can do one after the other.
  if (restricting == on) return;
  restricting = on;
  VPAbilityPermission::Instance().SetRestricter(this, on);
}

void VudeSequence::ListenToVoiceBox(bool listen) {
  const Ref<PlayerSpeech> speech = VoiceBox();
  if (!speech) return;
  if (listen) {
    speech->AddOnSpeakListener(this);
  } else {
    speech->RemoveOnSpeakListener(this);
  }
}

void VudeSequence::ListenToNotifications(bool listen) {
  const Ref<NotificationSystem> wrist = NotificationSystem::instance;
  if (!wrist) return;
  // Removed before it is added, so listening twice still gives one callback for each notification.
  wrist->onDisplay.RemoveAll(*this);
  if (listen) wrist->onDisplay.Add(*this, &VudeSequence::ForwardNotificationReaction);
}

// Any speech from the player counts as a screech. RequestInterrupt decides whether it has an
// effect.
void VudeSequence::OnPlayerSpeak(float /*delay*/) { ForwardScreechInterrupt(); }

// --- The body ---

void VudeSequence::RegisterSubscriptions() {
  const auto on = [this](const VPCustomDialogueActionHandle& action, bool once,
                         std::function<void()> work) {
    // The inner lambda copies `work`, because the subscription outlives this call; a reference to
    // the parameter would dangle.
    dgSubscriptions.AddGlobalSubscription(action, once,
                                          [work](const VPDialogueAction&) { work(); });
  };
  on(cda_EndInterrupt, false, [] {});
  on(cda_Applause, false, [this] { PlayApplause(); });
  // The one action subscribed for a single use, so a conversation that fires it repeatedly brings
  // the snacks once. NextDateRoutine also calls SpawnSnacks itself before the first date.
  on(cda_Snac, true, [this] { SpawnSnacks(); });
  on(cda_RazozeEndNoDialogue, false, [this] { RazozeEndDate(); });
  on(cda_RazozeEnd, false, [this] { RazozeEndDate(); });
  on(cda_DateEnd, false, [this] { DateAnimationButton(); });
  on(cda_RazozeLookAtPlayer, false, [this] { RazozeLookAtPlayer(); });
  on(cda_RazozeLookAtDate, false, [this] { RazozeLookAtDate(); });
  on(cda_PlayDerudFullEnd, false, [this] { StartDerudEndSequence(); });
  on(cda_RazozeLookAtVude, false, [this] { RazozeLookAtVude(); });
  on(cda_PlayVudeBark, false, [this] { PlayVudeBark(); });
  on(cda_PlayVudeSafety, false, [this] { PlayVudeSafetyMessage(); });
  on(cda_VudeScanNow, false, [this] { VudeScanNow(); });
  on(cda_CanInterrupt, false, [this] { CanInterruptNow(); });
  on(cda_ZorSendsVenn, false, [this] { ZorSendsVenns(); });
  on(cda_DerudNotOkay, false, [this] { DerudAnimation("NotOkay"); });
  on(cda_DerudLookingForMe, false, [this] { DerudAnimation("LookingForMe"); });
  on(cda_DerudDoYouKnow, false, [this] { DerudAnimation("DoYouKnow"); });
  on(cda_DerudTentacleChew, false, [this] { DerudAnimation("TentacleChew"); });
  on(cda_DerudSus, false, [this] { DerudAnimation("Sus"); });
  on(cda_pattyParticle, false, [this] { PattyChangeParticle(); });
}

void VudeSequence::FillZorMessages() {
  zorMessages.assign(std::begin(kZorTexts), std::end(kZorTexts));
}

Routine VudeSequence::Sequence() {
  // Resuming from a pause runs this body again without unsubscribing, so the flag keeps the
  // actions from being registered twice. With two subscriptions, one Date_ZorSendsVenn would send
  // two messages.
  if (!hasRegister) {
    RegisterSubscriptions();
    FillZorMessages();
    hasRegister = true;
  }
  const Ref<Razoze> razoze = TheRazoze();
  if (razoze) {
    razoze->SwitchState(Razoze::State::sequence);
    if (razoze->dialogue) razoze->dialogue->StopCurrent();
  }
  if (vudeArrow) vudeArrow->SetActive(true);
  // Each yield waits for the whole stage, so the order of these lines is the order of the show. A
  // stage leaves currentState ready for the next one: ShowLoopRoutine would return at once if
  // ShowIntroRoutine had not set DatingGame.
  co_yield GlobalCoroutineContainer::AddThread(IntroRoutine(), this);
  co_yield GlobalCoroutineContainer::AddThread(ShowIntroRoutine(), this);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.5f, this);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(1.0f, this);
  co_yield GlobalCoroutineContainer::AddThread(ShowLoopRoutine(), this);
  co_yield GlobalCoroutineContainer::AddThread(EndingRoutine(), this);
}

Routine VudeSequence::StopRazozeLine() {
  const Ref<Razoze> razoze = TheRazoze();
  co_yield GlobalCoroutineContainer::AddThread(StopLineOf(razoze ? razoze->dialogue : nullptr),
                                               this);
}

Routine VudeSequence::IntroRoutine() {
  const Ref<Razoze> razoze = TheRazoze();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.5f, this);
  float outside = 0.0f;
  bool remindedToGoInside = false;
  // Released by EnterBarInterior, which sets the flag.
  while (!playerInsideBarInterior) {
    outside += Time::Delta();
    // The reminder to go inside is counted as given; it says nothing.
    if (outside > kGoInsideReminder) remindedToGoInside = true;
    co_yield Wait::NextFrame();
  }
  (void)remindedToGoInside;
  co_yield GlobalCoroutineContainer::AddThread(StopRazozeLine(), this);
  if (!razoze) co_return;
  if (scoreATableDialogue)
    co_yield razoze->dialogue->PlayAndAwaitDialogue(scoreATableDialogue, true);
  // Missing markers fall back in a chain: the place to grab becomes Razoze's own position, and the
  // place to drop and the spot to look at become the place to grab. The walks below then have a
  // target in each case.
  const Vec3 grabAt =
      movePosGrabDrink ? movePosGrabDrink->GetPosition() : razoze->GetTransform()->GetPosition();
  const Vec3 dropAt = movePosDropDrink ? movePosDropDrink->GetPosition() : grabAt;
  const Vec3 vudeAt = vude ? vude->GetTransform()->GetPosition() : grabAt;
  razoze->GoToPoint(grabAt);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.2f, this);
  razoze->LookAtPoint(vudeAt);
  float waited = 0.0f;
  bool reminded = false;
  // Waits for LockPlayerToChair. The walk and the look are asked for again on each frame, and
  // after four seconds one reminder is spoken; `reminded` keeps it from starting again on the
  // frames that follow.
  while (!attachedToChair) {
    waited += Time::Delta();
    razoze->GoToPoint(grabAt);
    razoze->LookAtPoint(vudeAt);
    if (!reminded && waited >= kTableReminder) {
      reminded = true;
      if (getTableReminderDialogue)
        razoze->dialogue->PlayDialogueImmediately(getTableReminderDialogue);
    }
    co_yield Wait::NextFrame();
  }
  // GoToPoint reports arrival through its result, so the loop calls it until it returns true. The
  // drink is picked up after that, not on the way.
  razoze->LookAtPlayer();
  while (!razoze->GoToPoint(grabAt)) co_yield Wait::NextFrame();
  if (drinkToGrab) {
    razoze->PickUpObject(drinkToGrab);
    // If something pulls at the drink while Razoze carries it, DropObjHeld lets go. The listener
    // is taken off once the drink has been put down, so later pulls no longer reach Razoze.
    drinkToGrab->onBeingPulled.Add(*this, &VudeSequence::DropObjHeld);
  }
  razoze->GoToPoint(dropAt);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(0.05f, this);
  while (!razoze->GoToPoint(dropAt)) co_yield Wait::NextFrame();
  if (tropicalDrinkDialogue) co_yield razoze->dialogue->PlayAndAwaitDialogue(tropicalDrinkDialogue);
  // The drink may already be gone by now, pulled away through DropObjHeld, hence the check.
  if (razoze->GetGrabbedObject()) razoze->DropObject();
  if (drinkToGrab) drinkToGrab->onBeingPulled.RemoveAll(*this);
  // From here the player is committed: FullyExitBar no longer leaves the sequence and
  // LockPlayerToChair no longer acts, because both ask for State::Intro.
  currentState = State::GameIntro;
}

Routine VudeSequence::ShowIntroRoutine() {
  const Ref<Razoze> razoze = TheRazoze();
  if (barManager) barManager->TableAnimations(true);
  if (razoze && vude && vude->dialogueSource)
    razoze->SetLookTarget(vude->dialogueSource->GetTransform());
  // Not waited for, so the contestants arrive one after another while the timeline or the intro
  // conversation plays.
  SpawnNpcs(true);
  if (vudeShouldUseTimeline && vude) {
    co_yield vude->VudeTimelineControlled(true);
  } else if (datingShowIntroConversation) {
    const BeatInstancePtr intro = datingShowIntroConversation->Play(this);
    while (intro && intro->IsActive()) co_yield Wait::NextFrame();
  }
  if (vude && vude->vudeAnimator) vude->vudeAnimator->SetTrigger(kIdle);
  // The first date is started before the state becomes DatingGame, so interrupts and gossip are
  // refused until this routine has finished.
  co_yield GlobalCoroutineContainer::AddThread(NextDateRoutine(), this);
  if (button) {
    button->GetSceneObject()->SetActive(true);
    button->SetCanPress(true);
  }
  if (razoze) razoze->OnGrabEvent.Add(*this, &VudeSequence::FowardRazozeGossip);
  currentState = State::DatingGame;
}

// Starts no dates itself. Those are driven by NextDateRoutine, which each ending calls; this stage
// listens for interrupts and holds Sequence back until currentState leaves DatingGame.
Routine VudeSequence::ShowLoopRoutine() {
  ListenToVoiceBox(true);
  ListenToNotifications(true);
  while (currentState == State::DatingGame) co_yield Wait::NextFrame();
  if (button) button->GetSceneObject()->SetActive(false);
}

// Moves the show on by one date: contestants start their turn, the set is refilled, the index goes
// up, the table turns, and the new date begins. It doesn't check whether a date is still playing,
// so the ending routines do that before they call it.
Routine VudeSequence::NextDateRoutine() {
  for (const DatingSequence& date : dates) {
    if (date.npc) date.npc->LookForDrinkNow();
    SetContestantTurn(date, NPCAnimations::StartTurn);
  }
  // A negative index means that no date has been played yet, so the snacks appear for the first
  // time. Later rounds top up the loose props instead.
  if (dateIndex < 0) {
    SpawnSnacks();
  } else {
    SpawnNewPropFromPool(kPropRespawn);
  }
  ++dateIndex;
  // After date 7 the index becomes 8, which ends ShowLoopRoutine through the state. The table
  // still makes a last turn, but nothing waits for it, so the ending can begin meanwhile.
  if (dateIndex > kLastDate) {
    currentState = State::NormalEnding;
    if (rotateTable) rotateTable->RotateTable(kTurnSeconds);
    co_return;
  }
  if (dateIndex > 0 && timelineSkelly) {
    timelineSkelly->SetStateMachine(idleDatingController);
    timelineSkelly->SetTrigger(kRead);
  }
  if (rotateTable) co_yield rotateTable->RotateTable(kTurnSeconds);
  // Sent after the wait for the table, so the contestants hold their turning animation for as long
  // as the seats move.
  for (const DatingSequence& date : dates) SetContestantTurn(date, NPCAnimations::EndTurn);
  // With the limit at 3, Derud first shows at index 4. derudSpawned keeps the later dates from
  // activating and scaling him again.
  if (dateIndex > kDerudAppearsAfter && !derudSpawned && derudNPC) {
    derudNPC->GetSceneObject()->SetActive(true);
    derudNPC->GetTransform()->SetLocalScale(Vec3::One());
    derudSpawned = true;
  }
  if (dateIndex == kSleepDate && timelineSkelly) timelineSkelly->SetTrigger(kSleep);
  DatingSequence* date = currentDatingSequence();
  if (!date) co_return;
  // Drops a request left over from the previous date, which would otherwise keep busyInterrupt set
  // or play its bark in the new one.
  EndInterrupt();
  co_yield GlobalCoroutineContainer::AddThread(StopRazozeLine(), this);
  co_yield GlobalCoroutineContainer::AddThread(
      StopLineOf(date->npc ? date->npc->dialogueSource : nullptr), this);
  // Looked up again because the two waits above may have lasted several frames, in which dateIndex
  // can change.
  date = currentDatingSequence();
  if (!date) co_return;
  // Not waited for: the date plays on its own while this routine finishes, and one of the ending
  // routines later brings it to a close.
  date->PlayAndAwateSequence(this);
  if (const Ref<Razoze> razoze = TheRazoze(); razoze && date->npc) {
    razoze->SetLookTarget(date->npc->GetTransform());
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterDateStarts, this);
  // The endings switch the button off, and it comes back 0.8 seconds into the new date, so a late
  // press from the last date can't end this one.
  if (button) button->SetCanPress(true);
}

Routine VudeSequence::EndingRoutine() {
  // Set first, because it makes RequestInterrupt and FowardRazozeGossip refuse from now on and so
  // keeps barks out of the ending.
  completedDatesConvo = true;
  TaskSystem::TaskWasCompleted(AllTaksEnum::Tinas_Bar, Time::Now());
  SpawnNpcs(false);
  if (vudeShouldUseTimeline && vude) {
    co_yield vude->VudeTimelineControlled(false);
  } else if (endConversation) {
    const BeatInstancePtr ending = endConversation->Play(this);
    while (ending && ending->IsActive()) co_yield Wait::NextFrame();
  }
  if (timelineSkelly) timelineSkelly->SetStateMachine(nullptr);
  // This is what gives the player movement back. attachedToChair stays true, so IsPermitted would
  // still refuse if the restricter remained registered.
  SetRestricting(false);
  if (vudeShouldUseTimeline) {
    if (timelineSkelly) {
      if (const Ref<VudeHeadSignal> signal = timelineSkelly->FindComponent<VudeHeadSignal>()) {
        signal->SwitchSkellyToInteract();
      }
      timelineSkelly->SetTrigger(kUnHide);
    }
    if (vude && vude->vudeAnimator) vude->vudeAnimator->SetTrigger(kIdle);
  } else if (vude) {
    vude->SetIdle();
  }
}

// --- The bar and the seat ---

void VudeSequence::EnterBarInterior() {
  playerInsideBarInterior = true;
  // Once the show has been finished, a return to the bar plays the after-show bark, unless Vude is
  // already speaking.
  if (playbackState != PlaybackState::FinishedSuccess || !postVudeBarkInstance) return;
  if (vude && vude->dialogueSource && !vude->dialogueSource->IsPlaying()) {
    postVudeBarkInstance->TryInterrupt();
  }
}

void VudeSequence::FullyExitBar() {
  if (playbackState != PlaybackState::Playing) return;
  if (vudeArrow) vudeArrow->SetActive(false);
  currentDialogueInstance.Stop();
  if (currentState != State::Intro) return;
  const Ref<Razoze> razoze = TheRazoze();
  // Each walk out uses up one line, in order, and when the list is exhausted Razoze says nothing
  // more. An empty entry still counts as used.
  if (walkAwayDialogueRazozeIndex < static_cast<int>(walkAwayDialogueRazoze.size()) && razoze) {
    const Ref<VPDialogueData> line = walkAwayDialogueRazoze[walkAwayDialogueRazozeIndex++];
    if (line) currentDialogueInstance.SetDialogue(razoze->dialogue->PlayDialogueImmediately(line));
  }
  canPlayerLeave = true;
  canPlayerReturn = true;
  TryLeaveSequence();
}

void VudeSequence::LockPlayerToChair() {
  // Done before the checks, so the head lets go even when the player isn't locked to the chair by
  // this call.
  if (tinasHead) tinasHead->LetMeGo();
  if (playbackState != PlaybackState::Playing || currentState != State::Intro || attachedToChair) {
    return;
  }
  if (vudeArrow) vudeArrow->SetActive(false);
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  // Stopped before the player is placed, so that a teleport in flight doesn't compete with the
  // seat for the player's position.
  if (player && player->dataLocomotion) player->dataLocomotion->StopBallisticTeleport();
  // Ends IntroRoutine's wait for the player, and has to be true for IsPermitted to refuse
  // movement.
  attachedToChair = true;
  if (chairLockPosition) {
    chairLockPosition->SetRotation(Quat::Identity());
    if (player) player->SetPlayerTransform(*chairLockPosition, true, false);
  }
  SetRestricting(true);
}

// --- Dates ---

RoutineHandle VudeSequence::GoToNextDate() {
  return GlobalCoroutineContainer::AddThread(NextDateRoutine(), this);
}

RoutineHandle VudeSequence::NormalEnd() {
  return GlobalCoroutineContainer::AddThread(EndingRoutine(), this);
}

void VudeSequence::RazozeEndDate() {
  GlobalCoroutineContainer::AddThread(RazozeEndDateRoutine(), this);
}

void VudeSequence::DateEndDate() {
  GlobalCoroutineContainer::AddThread(DateEndDateCoroutine(), this);
}

void VudeSequence::PlayerEndDate() {
  GlobalCoroutineContainer::AddThread(PlayerEndDateRoutine(), this);
}

Routine VudeSequence::RazozeEndDateRoutine() {
  const int index = dateIndex;
  // Each ending acts only on the date it was asked for, and only once.
  if (!IsCurrentAndStaying(index)) co_return;
  const Ref<Razoze> razoze = TheRazoze();
  // Switched off before the zap, so the button stays barred during the second or more in which
  // this ending is still under way.
  if (button) button->SetCanPress(false);
  if (electricity && razoze && button) {
    electricity->startPoint = razoze->GetTransform();
    electricity->endPoint = button->GetTransform();
    if (zap) zap->PlayEvent(razoze->GetTransform());
    electricity->SetActive(true);
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kZapSeconds, this);
  if (button) co_yield button->NonPlayerButtonPush();
  if (zap) zap->Stop();
  if (electricity) electricity->SetActive(false);
  if (razoze) razoze->LookAtPlayer();
  // The zap and the push take time, and another ending may have won meanwhile. If this began on
  // date 2 and date 3 is now playing, it stops here; going on to NextDateRoutine would skip date
  // 3.
  if (!IsCurrentAndStaying(index)) co_return;
  co_yield GlobalCoroutineContainer::AddThread(dates[index].PlayExitLineCoroutine(ExitType::Razoze),
                                               this);
  co_yield GlobalCoroutineContainer::AddThread(NextDateRoutine(), this);
}

Routine VudeSequence::DateEndDateCoroutine() {
  // Uses the date noted by DateAnimationButton when the contestant reached for the button, or the
  // current one if none was noted. A push begun on date 2 that lands during date 3 thus fails the
  // check below and ends nothing. The note is cleared at once so that it serves a single ending.
  const int index = pushDateIndex >= 0 ? pushDateIndex : dateIndex;
  pushDateIndex = -1;
  if (!IsCurrentAndStaying(index)) co_return;
  if (button) co_yield button->NonPlayerButtonPush();
  if (!IsCurrentAndStaying(index)) co_return;
  const RoutineHandle exit = dates[index].PlayAndAwaitExitLine(ExitType::Date);
  // The exit line may yield no handle, in which case the show moves straight on.
  if (exit) co_yield exit;
  co_yield GlobalCoroutineContainer::AddThread(NextDateRoutine(), this);
}

Routine VudeSequence::PlayerEndDateRoutine() {
  const int index = dateIndex;
  if (!IsCurrentAndStaying(index)) co_return;
  if (button) button->SetCanPress(false);
  DatingSequence& date = dates[index];
  if (date.npc && date.npc->identity == NpcIdentity::Vivir && !particlesForPatty.empty() &&
      particlesForPatty.back()) {
    // Vivir switches to the last talking particle before the exit line starts, however far
    // PattyChangeParticle has got through the list.
    date.npc->talkingParticle = particlesForPatty.back();
  }
  const RoutineHandle exit = date.PlayAndAwaitExitLine(ExitType::Player);
  if (exit) co_yield exit;
  co_yield GlobalCoroutineContainer::AddThread(NextDateRoutine(), this);
}

// CanPress serves as the lock: the first call switches it off, so a repeated action during the
// push does nothing until NextDateRoutine switches it on again. A contestant without an emotion
// manager has no push animation to play, so the date is ended directly.
void VudeSequence::DateAnimationButton() {
  if (!button || !button->CanPress()) return;
  DatingSequence* date = currentDatingSequence();
  if (!date) return;
  button->SetCanPress(false);
  Log::Info("NPC: {0} trying to push the button", ZoExtensions::GetNameSafe(date->npc));
  pushDateIndex = dateIndex;
  if (date->npc && date->npc->emotionManagerVudeNPC) {
    date->npc->emotionManagerVudeNPC->PushAnimationNow();
  } else {
    DateEndDate();
  }
}

// --- Interrupts ---

void VudeSequence::ForwardGrabFoodInterrupt() { RequestInterrupt(Interrupt::FoodOffer); }
void VudeSequence::ForwardGrabDrinkInterrupt() { RequestInterrupt(Interrupt::GrabDrink); }
void VudeSequence::ForwardThrowFoodInterrupt() { RequestInterrupt(Interrupt::ThrowFood); }
void VudeSequence::ForwardScreechInterrupt() { RequestInterrupt(Interrupt::Screech); }
void VudeSequence::ForwardNotificationReaction() { RequestInterrupt(Interrupt::VennportDM); }
void VudeSequence::ForwardTooCloseInterrupt() { RequestInterrupt(Interrupt::TooClose); }

// Takes one request at a time and drops the others instead of queuing them. A screech during a
// pending snack offer is lost, as is anything outside the dating game.
void VudeSequence::RequestInterrupt(Interrupt type) {
  if (busyInterrupt || completedDatesConvo || !currentDatingSequence()) return;
  if (currentState != State::DatingGame) return;
  barkRoutine = GlobalCoroutineContainer::AddThread(WaitingForInterruptPoint(type), this);
}

// Ends the interrupt from outside by stopping its routine. WaitingForInterruptPoint uses its own
// `finish` instead, since calling this from within would stop the very routine that is running.
void VudeSequence::EndInterrupt() {
  barkRoutine.StopIfActive();
  barkRoutine = {};
  canInterruptNow = false;
  busyInterrupt = false;
}

Routine VudeSequence::WaitingForInterruptPoint(Interrupt type) {
  busyInterrupt = true;
  // The routine ends itself where the request is dropped; it only forgets its handle.
  const auto finish = [this] {
    canInterruptNow = false;
    busyInterrupt = false;
    barkRoutine = {};
  };
  // The conversation decides when it may be broken into, through the Date_CanInterrupt action. If
  // the date starts to end first, the request is given up.
  while (!canInterruptNow) {
    const DatingSequence* date = currentDatingSequence();
    if (!date || date->isExiting) {
      finish();
      co_return;
    }
    co_yield Wait::NextFrame();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kInterruptDelay, this);
  // Fetched after the delay, because the date may have changed in that time. A date with no bark
  // for this type returns null, and the interrupt is then closed so that later requests get
  // through.
  DatingSequence* date = currentDatingSequence();
  const BarkInstancePtr bark = date ? date->TryInterruptWithBark(type) : nullptr;
  if (!bark) {
    finish();
    co_return;
  }
  while (bark->IsPlaying()) {
    // An exit line takes precedence, so the wait ends here even if the bark hasn't finished.
    date = currentDatingSequence();
    if (!date || date->isExiting) break;
    co_yield Wait::NextFrame();
  }
  finish();
}

void VudeSequence::FowardRazozeGossip() {
  DatingSequence* date = currentDatingSequence();
  if (completedDatesConvo || !date || currentState != State::DatingGame) return;
  Log::Info("Forward Razoze Gossip");
  if (const Ref<Razoze> razoze = TheRazoze()) razoze->LookAtPlayer();
  date->PlayNextRazozeGossip();
}

// --- Vude, Zor, Derud and Vivir ---

void VudeSequence::PlayVudeBark() {
  // Barks give way to each other and to the safety message. The check for an empty list also
  // protects the random index drawn in PlayVudeBarkRoutine.
  if (playingVudeBark || playingSafetyMessage || vudeBarks.empty()) return;
  GlobalCoroutineContainer::AddThread(PlayVudeBarkRoutine(), this);
}

Routine VudeSequence::PlayVudeBarkRoutine() {
  playingVudeBark = true;
  const Ref<VPDialogueData> line = vudeBarks[Random::Index(vudeBarks.size())];
  if (line && vude && vude->dialogueSource)
    co_yield vude->dialogueSource->PlayAndAwaitDialogue(line);
  playingVudeBark = false;
}

void VudeSequence::PlayVudeSafetyMessage() {
  if (playingSafetyMessage) return;
  GlobalCoroutineContainer::AddThread(PlayVudeSafetyRoutine(), this);
}

Routine VudeSequence::PlayVudeSafetyRoutine() {
  const Ref<VPDialogueSource> source = vude ? vude->dialogueSource : nullptr;
  // The safety message outranks a bark: the current line is cut and the queue emptied, so the
  // message doesn't have to wait behind them.
  if (playingVudeBark && source) {
    source->StopCurrent();
    source->StopAndRemoveAllDialogueFromQueue();
  }
  playingSafetyMessage = true;
  if (vudeSafetyBark && source) co_yield source->PlayAndAwaitDialogue(vudeSafetyBark);
  playingSafetyMessage = false;
}

void VudeSequence::VudeScanNow() { GlobalCoroutineContainer::AddThread(VudeScanRoutine(), this); }

Routine VudeSequence::VudeScanRoutine() {
  if (scanAnimations) scanAnimations->SetTrigger(kScanNow);
  if (scanLines) {
    scanLines->GetSceneObject()->SetActive(true);
    scanLines->SetScanTarget(scanLook, true);
  }
  float timer = 0.0f;
  float angle = 0.0f;
  while (angle <= kScanEnd) {
    timer += Time::Delta();
    if (timer >= kScanStep) {
      timer = 0.0f;
      angle += kScanStepDegrees;
    }
    // Leaves in the same frame in which the angle passes the end, without waiting one frame more.
    if (angle > kScanEnd) break;
    co_yield Wait::NextFrame();
  }
  if (scanLines) scanLines->GetSceneObject()->SetActive(false);
  if (glowCard) glowCard->SetActive(false);
}

void VudeSequence::ZorSendsVenns() {
  if (msgIndex < kZorMessages && msgIndex < static_cast<int>(zorMessages.size())) {
    SendZorSP(zorMessages[msgIndex]);
  }
  // Counts on even when no message is left, so further calls send nothing and the list doesn't
  // start over. SendZorSP called directly leaves the count alone.
  ++msgIndex;
}

void VudeSequence::SendZorSP(std::string text) {
  if (const Ref<NotificationSystem> wrist = NotificationSystem::instance) {
    wrist->AddNotification(std::move(text), Notification::Avatar::Zor, false);
  }
}

void VudeSequence::DerudAnimation(std::string trigger) {
  // The controller is looked up in OnSequenceStarted; before that, or without a derudRoot, the
  // trigger is ignored.
  if (derudController && derudController->npcAnimator) {
    derudController->npcAnimator->SetTrigger(NameHash(trigger));
  }
}

void VudeSequence::PattyChangeParticle() {
  if (particleIndex >= static_cast<int>(particlesForPatty.size())) {
    Log::Warning("Vivir's conversation asks for talking particle {} of {}; it keeps its own",
                 particleIndex, particlesForPatty.size());
    return;
  }
  if (pattyNPC && particlesForPatty[particleIndex]) {
    pattyNPC->talkingParticle = particlesForPatty[particleIndex];
  }
  // Moves on even if the entry is empty or pattyNPC is unset, which keeps the index in step with
  // the conversation's actions. Past the end it stays put and a warning is logged.
  ++particleIndex;
}

void VudeSequence::RazozeLookAtPlayer() {
  if (const Ref<Razoze> razoze = TheRazoze()) razoze->LookAtPlayer();
}

void VudeSequence::RazozeLookAtDate() {
  const DatingSequence* date = currentDatingSequence();
  const Ref<Razoze> razoze = TheRazoze();
  if (razoze && date && date->npc) razoze->SetLookTarget(date->npc->GetTransform());
}

void VudeSequence::RazozeLookAtVude() {
  const Ref<Razoze> razoze = TheRazoze();
  if (razoze && vude && vude->dialogueSource)
    razoze->SetLookTarget(vude->dialogueSource->GetTransform());
}

void VudeSequence::DropObjHeld() {
  const Ref<Razoze> razoze = TheRazoze();
  if (razoze && razoze->GetGrabbedObject()) razoze->DropObject();
}

void VudeSequence::PlayApplause() {
  if (audienceApplause) audienceApplause->PlayEvent(GetTransform());
}

// --- The set ---

void VudeSequence::SpawnNewPropFromPool(int amount) {
  GlobalCoroutineContainer::AddThread(SpawnRoutine(amount), this);
}

void VudeSequence::SpawnSnacks() {
  GlobalCoroutineContainer::AddThread(SpawnSnacksRoutine(), this);
}

void VudeSequence::SpawnNpcs(bool isSpawn) {
  GlobalCoroutineContainer::AddThread(SpawnNpcsRoutine(isSpawn), this);
}

// Counts distinct objects rather than colliders, by following each collider to its body and the
// VPObject there. A prop with three colliders next to a prop with one gives 2. Colliders that lead
// to no VPObject share the null key and together add one.
int VudeSequence::VPOCheckAround(Vec3 point, float radius) {
  std::array<Ref<Collider>, kOverlapBuffer> found;
  const int count = Physics::OverlapSphere(point, radius, found);
  std::array<VPObject*, kOverlapBuffer> distinct{};
  int kinds = 0;
  for (int i = 0; i < count; ++i) {
    const Ref<RigidBody> body = found[i] ? found[i]->GetBody() : nullptr;
    const Ref<VPObject> object = body ? body->FindComponent<VPObject>() : nullptr;
    VPObject* const key = object ? object.Get() : nullptr;
    if (std::find(distinct.begin(), distinct.begin() + kinds, key) == distinct.begin() + kinds) {
      distinct[kinds++] = key;
    }
  }
  return kinds;
}

namespace {

// Expects a valid prop. The speeds are cleared so that a falling or thrown prop doesn't carry its
// motion to the new place, and both body and transform are set so that the two agree at once.
void MoveProp(const Ref<VPObject>& prop, Vec3 to) {
  if (prop->rb) {
    prop->rb->SetVelocity(Vec3::Zero());
    prop->rb->SetAngularVelocity(Vec3::Zero());
    prop->rb->SetPosition(to);
  }
  prop->GetTransform()->SetPosition(to);
}

}  // namespace

Routine VudeSequence::SpawnRoutine(int amount) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(2.0f, this);
  if (!areaOfSpawning) co_return;
  const Vec3 area = areaOfSpawning->GetPosition();
  // If enough objects already lie in the area, nothing is moved. Moved props are scattered within
  // this same radius, so those that stay count towards the next check.
  if (VPOCheckAround(area, kPropRadius) >= amount) co_return;
  const int props = static_cast<int>(allProps.size());
  if (amount >= props) {
    for (int i = 0; i + 1 < props; ++i) {
      const Ref<VPObject> prop = allProps[i];
      // A prop in someone's hand is left there, here and in the random draws below.
      if (!prop || prop->GetNumGrabbers() > 0) continue;
      if (popSound) popSound->PlayEvent(prop->GetTransform());
      MoveProp(prop, area + Random::InUnitSphere() * kPropRadius);
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPropWalkPause, this);
    }
    co_return;
  }
  int moved = 0;
  int last = -1;
  // The number of draws is bounded, so the loop ends even when all props are held. A skipped draw
  // is used up too, which means that fewer props may be moved than asked for.
  for (int draw = 0; draw < props - 1; ++draw) {
    const int index = Random::Index(props);
    const Ref<VPObject> prop = allProps[index];
    // Comparing with `last` avoids moving the same prop twice running, though it may be drawn
    // again later.
    if (!prop || prop->GetNumGrabbers() > 0 || index == last) continue;
    if (moved > amount) break;
    prop->DropMe();
    if (popSound) popSound->PlayEvent(prop->GetTransform());
    MoveProp(prop, area + Random::InUnitSphere() * kPropRadius);
    last = index;
    ++moved;
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kPropDrawPause, this);
  }
}

Routine VudeSequence::SpawnSnacksRoutine() {
  for (const Ref<VPObject>& snack : snacksToSpawn) {
    if (!snack) continue;
    snack->GetSceneObject()->SetActive(true);
    if (popSound) popSound->PlayEvent(snack->GetTransform());
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSnackPause, this);
  }
}

// Shows or removes the contestants one by one, with a random pause of 0.3 to 0.8 seconds so that
// they don't change in step. With eight dates the intro handles indices 0 to 6, while the ending
// goes through all eight and so includes the last one too.
Routine VudeSequence::SpawnNpcsRoutine(bool isSpawn) {
  const int count =
      std::min(static_cast<int>(dates.size()), isSpawn ? kSpawnedByShowIntro : kLastDate + 1);
  for (int i = 0; i < count; ++i) {
    const Ref<VPDatingGameNPC> npc = dates[i].npc;
    if (!npc) continue;
    npc->SpawnNPC(isSpawn);
    if (!isSpawn) {
      VPParticleManager::PlayParticle(this, ParticleTypes::GlitchDestroy,
                                      npc->GetTransform()->GetPosition(), Quat::Identity(),
                                      VPSpaces::World);
    }
    if (popSound) popSound->PlayEvent(npc->GetTransform());
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(kNpcMinPause, kNpcMaxPause),
                                                          this);
  }
}

}  // namespace vp
