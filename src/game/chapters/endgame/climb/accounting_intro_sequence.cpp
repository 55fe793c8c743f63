/*
 * Runs an interior sequence in which roommates walk to set places, and their arrivals switch on
 * the triggers that let the player start, pause and resume talks. ExecuteSequenceStart prepares
 * state through Init, then C_Intro plays the opening talk, sends roommates off and starts two
 * fallback timers. After that, control moves through arrival callbacks, trigger events and
 * dialogue actions, which start coroutines or send the next roommate. These paths share a set of
 * flags and kept beat instances that keep steps from repeating. They meet in StartEnding, while
 * CleanUpSequence undoes the settings that Init made outside this object.
 */
#include "game/chapters/endgame/climb/accounting_intro_sequence.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/climb/climb_crew.h"
#include "game/core/components/contacts/data_body_collision_trigger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/subtitles/subtitle_display_controller.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/npc_hand.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/npc/roommates/roommate_reaction_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/particle_fx.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"

namespace vp {

namespace {

using Climb::CutToDataBody;
using Climb::RoommateNpc;

// Counted from the end of the opening talk. With the default forceFinishTime of 180, the fallback
// comes at 90 seconds and leaves 90 more before the timed ending.
constexpr float kVudavSkipsKitchenAfter = 90.0f;  // seconds
constexpr float kRezovudovCheckDelay = 1.5f;
constexpr float kBeforeZodidaMoves = 7.0f;
constexpr float kRezovudovTalkTail = 10.0f;  // seconds before its end that send Vudav in
constexpr float kBrokenEffectDelay = 0.2f;
constexpr float kWrenchGrabSeconds = 0.5f;

// Switches the whole scene object, not just the trigger component, and skips a trigger that was
// left unset.
void SetTriggerOn(const Ref<DataBodyCollisionTrigger>& trigger, bool on) {
  if (trigger) trigger->GetSceneObject()->SetActive(on);
}

}  // namespace

const VPCustomDialogueActionHandle VPScriptedSequenceAccountingIntro::cda_GoToServerRoom(
    "prp_goToServerRoom", "Goes To Server Room");
const VPCustomDialogueActionHandle VPScriptedSequenceAccountingIntro::cda_GoToKitchen(
    "prp_goToKitchen", "Goes to kitchen");
const VPCustomDialogueActionHandle VPScriptedSequenceAccountingIntro::cda_GoUpstairs(
    "prp_goUpstairs", "Goes upstairs");
// Init ties this action to ExplodeServers, which acts on the first one only, so a repeated line
// does no more damage.
const VPCustomDialogueActionHandle VPScriptedSequenceAccountingIntro::cda_ExplodeServers(
    "roro_explodeServers", "Explodes Roro's Servers");
const VPCustomDialogueActionHandle VPScriptedSequenceAccountingIntro::cda_GoWorkout(
    "hrn_goWorkout", "Sends Rezovudov to His Room To Workout");
const VPCustomDialogueActionHandle VPScriptedSequenceAccountingIntro::cda_GoNearBush(
    "mde_goNearBush", "Sends zodida to near where bush is");

// VP_FIELDS names every public data member of the class, so a new one has to be added here as well
// to be among them. The listed operations all take no arguments and return nothing.
VP_DESCRIBE(VPScriptedSequenceAccountingIntro, VPScriptedSequence) {
  VP_FIELDS(startConversation, rezovudovConvo, vudavEnterConvo, serverRoomConversation,
            bushZodidaConversation, doneConversation, playerEnterBushZodidaBark,
            playerLeaveServerRoomBark, rezovudovKitchenTarget, rezovudovWorkoutTarget, bushTarget,
            zodidaTarget, zodidaIntroTarget, zodidaTargetPostConvo, vudavUpstairsTarget,
            vudavServerRoomTarget, vudavKitchenTarget, rezovudovConversationTrigger,
            serverRoomConversationTrigger, bushZodidaConversationTrigger, wrenchToGrab, pfxTargets,
            particleSpawn, serverRoomCrashSFX, enemyTrigger, obsT, forceFinishTime);
  VP_OPERATIONS(StartRezovudovConvo, ExitRezovudovConvo, StartServerRoomConvo, ExitServerRoomConvo,
                PlayEavsedroppingInterrupt, StartEnding, SendRezovudovToWorkout,
                StartVudavRezovudovConvo, ExitBushZodidaConvo);
  VP_READOUT("mechBroken", self.mechBroken);
  VP_READOUT("hasStartedEnding", self.hasStartedEnding);
}

// Answers only for this sequence's own rules: mech damage is refused from start to end, mech
// movement once the servers have blown, and everything else is allowed. It counts while
// SetRestricting(true) is in force.
bool VPScriptedSequenceAccountingIntro::IsPermitted(VPRestrictableAbility ability) const {
  using enum VPRestrictableAbility;
  if (ability == TakeMechDamage) return false;
  return !(IsMechMovement(ability) && mechBroken);
}

void VPScriptedSequenceAccountingIntro::SetRestricting(bool restricting) {
  VPAbilityPermission::Instance().SetRestricter(this, restricting);
}

// The two objects are opposites: unseen turns obsT on and enemyTrigger off, seen does the reverse.
// StartEnding and CleanUpSequence both ask for the seen state, and repeating it changes nothing.
void VPScriptedSequenceAccountingIntro::SetUnseenState(bool unseen) const {
  if (enemyTrigger) enemyTrigger->GetSceneObject()->SetActive(!unseen);
  if (obsT) obsT->SetActive(unseen);
}

// Reaches each roommate's reaction manager through the coordinator. Without a coordinator nothing
// changes, and a roommate with no brain or manager is passed over.
void VPScriptedSequenceAccountingIntro::SetReactions(bool enabled) const {
  using Mode = RoommateReactionManager::OverrideMode;
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  if (!roommates) return;
  for (const Ref<RoommateBrain>& brain : roommates->roommates) {
    if (brain && brain->reactionManager) {
      brain->reactionManager->SetAllDefaultReactionsEnabled(enabled ? Mode::DefaultBehavior
                                                                    : Mode::Disabled);
    }
  }
}

// --- Start ---

void VPScriptedSequenceAccountingIntro::WhenStarted() {
  // Set as the object starts, before the sequence itself runs, so the unseen layout is already in
  // place while the player has yet to play it.
  if (!IsSeen()) SetUnseenState(true);
  VPScriptedSequence::WhenStarted();
}

Ref<VPScriptedSequence> VPScriptedSequenceAccountingIntro::ExecuteSequenceStart() {
  SetReactions(false);
  // Must come before C_Intro: the opening talk can raise dialogue actions, and the arrival
  // callbacks switch on triggers whose handlers Init adds.
  Init();
  if (mechInteriorContents) mechInteriorContents->GetSceneObject()->SetActive(true);
  GlobalCoroutineContainer::AddThread(C_Intro(), this);
  return VPScriptedSequence::ExecuteSequenceStart();
}

void VPScriptedSequenceAccountingIntro::Init() {
  // This setting is static and outlives the object, so both CleanUpSequence and WhenDestroyed turn
  // it off again.
  SubtitleDisplayController::SetIsSkippingDistantRoommates(true);
  SetRestricting(true);
  // The bark instances are made once here and kept, so that the trigger handlers only have to
  // interrupt with them later.
  if (playerEnterBushZodidaBark) {
    playerEnterBushZodidaBarkInstance = playerEnterBushZodidaBark->MakeInstance();
  }
  if (playerLeaveServerRoomBark) {
    playerLeaveServerRoomEarlyBarkInstance = playerLeaveServerRoomBark->MakeInstance();
  }
  using Self = VPScriptedSequenceAccountingIntro;
  if (rezovudovConversationTrigger) {
    rezovudovConversationTrigger->OnPlayerEnter.Add(*this, &Self::StartRezovudovConvo);
    rezovudovConversationTrigger->OnPlayerExit.Add(*this, &Self::ExitRezovudovConvo);
  }
  if (serverRoomConversationTrigger) {
    serverRoomConversationTrigger->OnPlayerEnter.Add(*this, &Self::StartServerRoomConvo);
    serverRoomConversationTrigger->OnPlayerExit.Add(*this, &Self::ExitServerRoomConvo);
  }
  if (bushZodidaConversationTrigger) {
    bushZodidaConversationTrigger->OnPlayerEnter.Add(*this, &Self::PlayEavsedroppingInterrupt);
  }
  // The triggers stay off until a roommate arrives, or the player could start a talk in a room
  // where nobody stands yet.
  SetTriggerOn(rezovudovConversationTrigger, false);
  SetTriggerOn(serverRoomConversationTrigger, false);
  SetTriggerOn(bushZodidaConversationTrigger, false);

  // Wraps a handler that has no use for the action's details. The inner lambda copies `work`,
  // since the parameter is gone once this helper returns while the subscription lives on.
  const auto on = [this](const VPCustomDialogueActionHandle& action, std::function<void()> work) {
    dgSubscriptions.AddGlobalSubscription(action, false,
                                          [work](const VPDialogueAction&) { work(); });
  };
  on(cda_GoToServerRoom, [this] {
    Climb::SendRoommate(Roommate::Daverud, vudavServerRoomTarget,
                        [this](bool ok) { OnVudavReachServerRoom(ok); });
  });
  // The wrench has to be active before Vudav sets out, because OnVudavReachUpstairs makes him grab
  // it on arrival.
  on(cda_GoUpstairs, [this] {
    if (wrenchToGrab) wrenchToGrab->GetSceneObject()->SetActive(true);
    Climb::SendRoommate(Roommate::Daverud, vudavUpstairsTarget,
                        [this](bool ok) { OnVudavReachUpstairs(ok); });
  });
  on(cda_ExplodeServers, [this] { ExplodeServers(); });
  on(cda_GoNearBush, [this] { Climb::SendRoommate(Roommate::Zodida, zodidaIntroTarget); });

  // Cleared first so that another Init doesn't list the same speakers twice. EveryFrame sets the
  // volume on these sources, so a speaker without a dialogue source is left out.
  bushZodidaDialogueSources.clear();
  for (const Roommate speaker : {Roommate::Zodida, Roommate::Vuzi}) {
    if (const Ref<VPNpc> npc = RoommateNpc(speaker); npc && npc->dialogueSource) {
      bushZodidaDialogueSources.push_back(npc->dialogueSource);
    }
  }
  // The rooms set how loud the Vuzi and Zodida talk is. Without a mech the lists stay empty and
  // fullVolumeRoom stays null.
  if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) {
    fullVolumeRoom = mech->BushLowerRoom;
    threeQuarterVolumeRooms = {mech->BushUpperRoom};
    halfVolumeRooms = {mech->ServerRoom};
  }
}

Routine VPScriptedSequenceAccountingIntro::C_Intro() {
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  // Forced only for the opening talk; it is released below before the roommates are sent to their
  // separate targets.
  if (roommates) roommates->SetForceAutochoreography(true);
  if (startConversation) co_yield startConversation->PlayAndAwait(this, nullptr, false, true);
  if (roommates) roommates->SetForceAutochoreography(false);

  Climb::SendRoommate(Roommate::Rezovudov, rezovudovKitchenTarget,
                      [this](bool ok) { OnRezovudovReachKitchenPos(ok); });
  // Names with "bush" refer to Roommate::Vuzi, just as those with "vudav" refer to
  // Roommate::Daverud.
  Climb::SendRoommate(Roommate::Vuzi, bushTarget, [this](bool ok) { OnBushReachRoom(ok); });
  Climb::SendRoommate(Roommate::Zodida, zodidaTarget, [this](bool ok) { OnZodidaReachRoom(ok); });

  // Both timers start only now, so the length of the opening talk doesn't eat into them.
  GlobalCoroutineContainer::AddThread(C_EndingAtTheLatest(), this);
  GlobalCoroutineContainer::AddThread(C_VudavSkipsTheKitchen(), this);

  // The player may already be standing in the kitchen area, so playerInside is checked once after
  // 1.5 seconds. If the enter event has already started the talk, StartRezovudovConvo sees the
  // active coroutine and returns.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRezovudovCheckDelay, this);
  if (rezovudovConversationTrigger && rezovudovConversationTrigger->playerInside) {
    StartRezovudovConvo();
  }
}

// Always calls StartEnding when the time is up. That call does nothing if the ending has begun or
// the server-room talk is running, in which case C_ServerRoom calls it again at the end of the
// talk.
Routine VPScriptedSequenceAccountingIntro::C_EndingAtTheLatest() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(forceFinishTime, this);
  StartEnding();
}

Routine VPScriptedSequenceAccountingIntro::C_VudavSkipsTheKitchen() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kVudavSkipsKitchenAfter, this);
  SendVudavToServerRoomSkipKitchen();
}

// --- The rooms ---

void VPScriptedSequenceAccountingIntro::OnRezovudovReachKitchenPos(bool /*success*/) {
  // The result is ignored, so the talk becomes available even when the walk failed.
  SetTriggerOn(rezovudovConversationTrigger, true);
}

// Works as a pair with OnZodidaReachRoom. When both walks succeed, the first to arrive finds the
// other's flag still false and only records itself; the second finds it true and starts the talk.
void VPScriptedSequenceAccountingIntro::OnBushReachRoom(bool success) {
  SetTriggerOn(bushZodidaConversationTrigger, true);
  bushInRoom = success;
  if (zodidaInRoom) StartBushZodidaTalkIfBothThere();
}

void VPScriptedSequenceAccountingIntro::OnZodidaReachRoom(bool success) {
  SetTriggerOn(bushZodidaConversationTrigger, true);
  zodidaInRoom = success;
  if (bushInRoom) StartBushZodidaTalkIfBothThere();
}

void VPScriptedSequenceAccountingIntro::StartBushZodidaTalkIfBothThere() {
  if (!bushZodidaConversation) return;
  // The instance is kept because EveryFrame sets its volume, C_BushZodidaFollowUp watches its
  // state and ExitBushZodidaConvo can stop it.
  bushZodidaConversationBeatInstance = bushZodidaConversation->Play(this);
  GlobalCoroutineContainer::AddThread(C_BushZodidaFollowUp(), this);
}

// Polls once a frame until the talk is finished, then waits 7 more seconds before Zodida walks
// off.
Routine VPScriptedSequenceAccountingIntro::C_BushZodidaFollowUp() {
  using BeatState = VPConversationBeatInstance::PlaybackState;
  while (bushZodidaConversationBeatInstance &&
         bushZodidaConversationBeatInstance->playbackState != BeatState::Finished) {
    co_yield Wait::NextFrame();
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeZodidaMoves, this);
  Climb::SendRoommate(Roommate::Zodida, zodidaTargetPostConvo);
}

// Plays at most once per sequence. The flag is set even when no bark was given, and since the
// trigger turns on with the first arrival, the bark may come before the talk.
void VPScriptedSequenceAccountingIntro::PlayEavsedroppingInterrupt() {
  if (hasPlayedEavesdroppingBark) return;
  hasPlayedEavesdroppingBark = true;
  if (playerEnterBushZodidaBarkInstance) {
    playerEnterBushZodidaBarkInstance->TryInterrupt(false, false, false);
  }
}

float VPScriptedSequenceAccountingIntro::BushZodidaVolumeIn(const Ref<VPRoom>& room) const {
  // A null room must be answered here: with no mech, fullVolumeRoom is null too, and the last
  // comparison would then give full volume.
  if (!room) return 0.0f;
  if (std::ranges::find(halfVolumeRooms, room) != halfVolumeRooms.end()) return 0.5f;
  if (std::ranges::find(threeQuarterVolumeRooms, room) != threeQuarterVolumeRooms.end()) {
    return 0.75f;
  }
  // Any room that isn't listed gives 0, so the talk is silent there.
  return room == fullVolumeRoom ? 1.0f : 0.0f;
}

// Follows the player from room to room while the talk is active. Going from BushLowerRoom to
// BushUpperRoom, for example, takes the volume from 1.0 to 0.75 on the next frame.
void VPScriptedSequenceAccountingIntro::EveryFrame() {
  if (playbackState != PlaybackState::Playing || !bushZodidaConversationBeatInstance ||
      !bushZodidaConversationBeatInstance->IsActive()) {
    return;
  }
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const float volume = BushZodidaVolumeIn(rooms ? rooms->currentInsideRoom : nullptr);
  for (const Ref<VPDialogueSource>& source : bushZodidaDialogueSources) {
    if (!source) continue;
    // A source has a playback instance only while it speaks, and the emitter may be missing too,
    // so both are looked up anew each frame.
    if (const DialogueInstancePtr line = source->GetCurrentPlayBackInstance()) {
      if (const Ref<VPAudio::VPAudioEmitter> emitter = line->GetEmitter()) {
        emitter->GetBackingData().volume = volume;
      }
    }
    // The event's own data is set beside the live emitter's, so the two hold the same volume.
    if (source->backingEvent) source->backingEvent->GetData().volume = volume;
  }
}

// Called by the trigger and by C_Intro. The active coroutine blocks a second start, and
// hasFinishedRezovudovConvo keeps the talk from restarting once Vudav has been sent.
void VPScriptedSequenceAccountingIntro::StartRezovudovConvo() {
  if (hasFinishedRezovudovConvo || rezovudovConvoCoroutine.IsActive()) return;
  rezovudovConvoCoroutine = GlobalCoroutineContainer::AddThread(C_RezovudovConvo(), this);
}

Routine VPScriptedSequenceAccountingIntro::C_RezovudovConvo() {
  if (rezovudovConversationBeatInstance) {
    // The player walked out and came back: the talk goes on, and its end sends nobody.
    rezovudovConversationBeatInstance->SetPaused(false);
    rezovudovConvoCoroutine = {};
    co_return;
  }
  if (!rezovudovConvo) co_return;
  rezovudovConversationBeatInstance = rezovudovConvo->Play(this);
  // A talk of 45 seconds sends Vudav at 35, so he can walk in near its end. For a talk shorter
  // than 10 seconds the value is negative and the loop below doesn't wait.
  const float sendAt = rezovudovConvo->totalDuration - kRezovudovTalkTail;
  while (rezovudovConversationBeatInstance &&
         rezovudovConversationBeatInstance->playbackProgress < sendAt) {
    co_yield Wait::NextFrame();
  }
  Climb::SendRoommate(Roommate::Daverud, vudavKitchenTarget,
                      [this](bool ok) { OnVudavReachKitchen(ok); });
  // Set when Vudav is sent, not when the talk ends, so it also tells the 90-second fallback that
  // he is already on his way.
  hasFinishedRezovudovConvo = true;
  rezovudovConvoCoroutine = {};
}

// Pausing keeps the beat instance, which C_RezovudovConvo later finds and resumes. Stopping the
// coroutine also means that Vudav isn't sent while the player is away.
void VPScriptedSequenceAccountingIntro::ExitRezovudovConvo() {
  if (rezovudovConversationBeatInstance && rezovudovConversationBeatInstance->IsPlaying()) {
    rezovudovConversationBeatInstance->SetPaused(true, true);
  }
  if (rezovudovConvoCoroutine.IsActive()) rezovudovConvoCoroutine.Stop();
  rezovudovConvoCoroutine = {};
}

void VPScriptedSequenceAccountingIntro::OnVudavReachKitchen(bool /*success*/) {
  StartVudavRezovudovConvo();
}

void VPScriptedSequenceAccountingIntro::StartVudavRezovudovConvo() {
  GlobalCoroutineContainer::AddThread(C_VudavEnters(), this);
}

Routine VPScriptedSequenceAccountingIntro::C_VudavEnters() {
  // Vudav is sent before the first talk has run out, so it may still be going, or be paused, when
  // he arrives. It is stopped to keep the two talks from overlapping.
  if (rezovudovConversationBeatInstance && rezovudovConversationBeatInstance->IsActive()) {
    rezovudovConversationBeatInstance->Stop();
  }
  if (vudavEnterConvo) co_yield vudavEnterConvo->PlayAndAwait(this);
  // Comes after the awaited talk, so both speakers stay in the kitchen until they are done.
  SendRezovudovToWorkout();
  Climb::SendRoommate(Roommate::Daverud, vudavServerRoomTarget,
                      [this](bool ok) { OnVudavReachServerRoom(ok); });
}

void VPScriptedSequenceAccountingIntro::SendRezovudovToWorkout() {
  Climb::SendRoommate(Roommate::Rezovudov, rezovudovWorkoutTarget);
}

// Covers a player who never came to the kitchen, or left it early: Vudav then goes straight to the
// server room, and his arrival opens that talk.
void VPScriptedSequenceAccountingIntro::SendVudavToServerRoomSkipKitchen() {
  // Does nothing while the kitchen talk is running, after Vudav has been sent to the kitchen, or
  // during the server-room talk.
  if (rezovudovConvoCoroutine.IsRunning() || hasFinishedRezovudovConvo || isInServerRoom) return;
  Climb::SendRoommate(Roommate::Daverud, vudavServerRoomTarget,
                      [this](bool ok) { OnVudavReachServerRoom(ok); });
}

void VPScriptedSequenceAccountingIntro::OnVudavReachServerRoom(bool /*success*/) {
  SetTriggerOn(serverRoomConversationTrigger, true);
}

// Entering again while the talk runs does nothing; ExitServerRoomConvo clears the flag so that a
// return can resume it.
void VPScriptedSequenceAccountingIntro::StartServerRoomConvo() {
  if (hasStartedServerRoomConvo) return;
  hasStartedServerRoomConvo = true;
  serverRoomCoroutine = GlobalCoroutineContainer::AddThread(C_ServerRoom(), this);
}

Routine VPScriptedSequenceAccountingIntro::C_ServerRoom() {
  isInServerRoom = true;
  // The first visit creates the beat and a later one resumes it. If no conversation was given,
  // neither branch runs and the ending starts at once.
  if (!serverRoomConversationInstance && serverRoomConversation) {
    serverRoomConversationInstance = serverRoomConversation->Play(this);
  } else if (serverRoomConversationInstance) {
    serverRoomConversationInstance->SetPaused(false);
  }
  if (serverRoomConversationInstance) co_yield serverRoomConversationInstance->playbackCoroutine;
  // Must be cleared before StartEnding, which refuses to run while this is true.
  isInServerRoom = false;
  serverRoomCoroutine = {};
  StartEnding();
}

void VPScriptedSequenceAccountingIntro::ExitServerRoomConvo() {
  // Only a talk in progress is paused and answered with the leaving bark; after its end, walking
  // out just resets the flags.
  if (isInServerRoom) {
    if (serverRoomConversationInstance && serverRoomConversationInstance->IsPlaying()) {
      serverRoomConversationInstance->SetPaused(true, true);
    }
    if (playerLeaveServerRoomEarlyBarkInstance) {
      playerLeaveServerRoomEarlyBarkInstance->TryInterrupt(true, false, true);
    }
    // Without this, coming back would start a second C_ServerRoom beside the first, both waiting
    // for the same talk.
    if (serverRoomCoroutine.IsActive()) serverRoomCoroutine.Stop();
  }
  hasStartedServerRoomConvo = false;
  isInServerRoom = false;
}

void VPScriptedSequenceAccountingIntro::OnVudavReachUpstairs(bool /*success*/) {
  const Ref<VPNpc> vudav = RoommateNpc(Roommate::Daverud);
  Ref<NpcHand> hand;
  // GetAvailableHand hands back its choice through `hand`, which is checked as well before the
  // grab.
  if (vudav && wrenchToGrab && vudav->GetAvailableHand(hand, false) && hand) {
    hand->SafeGrabAndHold(*wrenchToGrab, kWrenchGrabSeconds, true);
  }
}

void VPScriptedSequenceAccountingIntro::ExitBushZodidaConvo() {
  if (bushZodidaConversationBeatInstance && bushZodidaConversationBeatInstance->IsActive()) {
    bushZodidaConversationBeatInstance->Stop();
  }
}

// --- The servers ---

void VPScriptedSequenceAccountingIntro::ExplodeServers() {
  if (mechBroken) return;
  // Set at once, so IsPermitted refuses mech movement even while C_Explode is still waiting for
  // the mech to land.
  mechBroken = true;
  GlobalCoroutineContainer::AddThread(C_Explode(), this);
}

Routine VPScriptedSequenceAccountingIntro::C_Explode() {
  // Holds the cut to the data body until the mech is on the ground. Without a mech or its
  // locomotion there is no wait.
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  while (mech && mech->locomotion && mech->locomotion->IsAirbone()) co_yield Wait::NextFrame();
  CutToDataBody();
  if (serverRoomCrashSFX) serverRoomCrashSFX->PlayOnSelf();
  for (const Ref<Transform>& target : pfxTargets) {
    if (!target) continue;
    // Each effect is kept so that CleanUpSequence can stop it; the fires burn on after this
    // coroutine ends.
    fireParticles.push_back(VPParticleManager::PlayParticle(this, ParticleTypes::FireFlame, target,
                                                            VPSpaces::MechInterior));
  }
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBrokenEffectDelay, this);
  if (particleSpawn) {
    brokenRoroParticles = VPParticleManager::PlayParticle(
        this, ParticleTypes::MechBroken, particleSpawn->GetPosition(), particleSpawn->GetRotation(),
        VPSpaces::MechInterior);
  }
}

// --- The end ---

void VPScriptedSequenceAccountingIntro::StartEnding() {
  // The server-room talk, the timer and the exposed operation can all lead here, so only the first
  // call that gets through runs the ending.
  if (hasStartedEnding || isInServerRoom) return;
  hasStartedEnding = true;
  // Lifts the ban on mech movement, although mechBroken stays true.
  SetRestricting(false);
  if (mechInteriorContents) mechInteriorContents->GetSceneObject()->SetActive(false);
  SetUnseenState(false);
  // Played without waiting for it, so the sequence can be marked finished while these lines are
  // still being spoken.
  if (doneConversation) doneConversation->Play(this);
  GlobalCoroutineContainer::AddThread(C_Ending(), this);
}

Routine VPScriptedSequenceAccountingIntro::C_Ending() {
  co_yield Wait::NextFrame();
  TaskSystem::AddTask(TaskSystem::AllTaksEnum::Climb_Climb, Time::Now(), TaskSystem::kAppend);
  // Undoes the SetReactions(false) from the start of the sequence.
  SetReactions(true);
  MarkFinished();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->SendAllRoommatesToControlPanel(true);
  }
}

void VPScriptedSequenceAccountingIntro::CleanUpSequence() {
  // std::exchange empties the field as it passes the effect on, so a second cleanup can't stop the
  // same effect twice.
  VPParticleManager::StopParticle(std::exchange(brokenRoroParticles, nullptr));
  for (std::shared_ptr<ParticleFXInstance>& fire : fireParticles) {
    VPParticleManager::StopParticle(std::exchange(fire, nullptr));
  }
  fireParticles.clear();
  SetRestricting(false);
  SubtitleDisplayController::SetIsSkippingDistantRoommates(false);
  SetUnseenState(false);
  VPScriptedSequence::CleanUpSequence();
}

// Covers destruction without a cleanup: the subtitle setting and the restricter registration live
// outside this object and would otherwise outlast it.
void VPScriptedSequenceAccountingIntro::WhenDestroyed() {
  SubtitleDisplayController::SetIsSkippingDistantRoommates(false);
  SetRestricting(false);
  VPScriptedSequence::WhenDestroyed();
}

}  // namespace vp
