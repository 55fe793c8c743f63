/*
 * Runs the wake-up scene in the broken mech as one long coroutine, from the player coming to until
 * the elevator has taken them down to the battery. The start step finds Daverud, hides him, sets
 * locks and listeners, and then hands over to the base class; the body walks through lettered
 * subsections, switching the active reactions before each one plays. Speech can cut the early part
 * short: the flag didPlayerSayName is shared by the waiting helpers and the body, which skips the
 * remaining requests once it is set. Dialogue drives the staging through custom actions, bound to
 * handlers in stages. Finishing records progress and starts the battery room sequence, while
 * clean-up undoes locks, fires and subscriptions.
 */
#include "game/chapters/interior/quietplace/scripted_sequence_tutorial_quiet_place.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "engine/ui/text.h"
#include "game/audio/audio_source_loudness.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/quietplace/quiet_place_save_manager.h"
#include "game/chapters/interior/zozivo/rat_vent.h"
#include "game/chapters/plaza/tutorial_popup.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/characters/daverud/daverud_npc_locomotion.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/actions/cda_arg.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/fire/fire_manager.h"
#include "game/mech/interior/mech_doors.h"
#include "game/mech/player/vp_player.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/npc/roommates/roommate_reaction_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/materials/vp_material_manager.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/vehicles/headset/entry/razoze_scan_lines.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;
using Ability = VPGameData::AbilitiesSaveData::Ability;
using Mode = RoommateReactionManager::OverrideMode;

// Time between the mech breaking and Daverud coming in.
constexpr float kWakeUpSeconds = 7.0f;
constexpr float kBeforeIntroSeconds = 1.0f;
// Pause after the first conversation, skipped when the player has already spoken.
constexpr float kAfterIntroSeconds = 1.5f;
constexpr float kBeforeScanSeconds = 0.5f;
constexpr float kBeforeDripSeconds = 0.2f;
/// Metres to the right of the head at which Daverud's cane aims at the player.
constexpr float kCaneAtPlayerOffset = 0.75f;

// Returns null while there is no player, so callers test the result before they add or remove a
// listener.
Ref<PlayerSpeech> SpeechOfPlayer() {
  const Ref<VPPlayer> player = VPGlobals::GetPlayer();
  return player ? player->speechController : nullptr;
}

}  // namespace

// These handles are static, so they exist before any instance does. A handle has no effect here
// until a subscription ties it to a handler: seven are bound when the sequence starts, others only
// when the body reaches the beat that needs them.
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_ShakeHead(
    "TQPT_ShakeHead", "PRP starts shaking head");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_ClearShakeHead(
    "TQPT_ClearShakeHead", "PRP stops shaking head");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_EnterPepTalk(
    "TQPT_EnterPepTalk", "PRP steps aside to give himself a pep talk");
// The letter is the same kind of identifier that the body passes to SetSubsectionReactions, so a
// line of dialogue can switch groups in the middle of a beat.
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_EnableReactionGroup(
    "TQPT_EnableReactionGroup",
    "Enable a given group of subsequence reactions. Takes a single a-g character for the "
    "subsequence identifier",
    StringCdaArg("Subsequence identifier"));
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_DisableReactions(
    "TQPT_DisableReactions", "Disable all subsequence reactions");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_DestroyVoiceBox(
    "TQPT_DestroyVoiceBox", "PRP destroys the player's voice box");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_InspectVoiceBox(
    "TQPT_InspectVoiceBox", "PRP looks more closely at the voice box");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_StoreVoiceBox(
    "TQPT_StoreVoiceBox", "PRP stores the voice box in his fanny pack");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_EnableAppleCider(
    "TQPT_EnableAppleCider", "Enable the apple cider cans and daverud's hurry-ups requesting them");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_TryCiderReminder(
    "TQPT_TryCiderReminder",
    "Remind the player to get the cider (unless they've completed that task)");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_DisplayHouseRule(
    "TQPT_DisplayHouseRule",
    "Display one of PRP's house rules on the screen. PARMS: single int for rule number (1-10). 0 "
    "or -1 clears.",
    IntCdaArg("Rule number"));
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_ProcureSnacks(
    "TQPT_ProcureSnacks", "Reveal bunny snacks from the daverud's drawer");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_SnackBite(
    "TQPT_SnackBite", "Take a bite of my snack");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_SnackSwallow(
    "TQPT_SnackSwallow", "Take the final bite of my snack");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_ActivateRoroRatPath(
    "TQPT_ActivateRoroRatPath",
    "Make the roro rat move along a path in TQPT's roroRatPaths array. PARMS: int for the index of "
    "which spline to use",
    IntCdaArg("Rat path index"));
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_PlayRoroRatRustle(
    "TQPT_PlayRoroRatRustle",
    "Play a roro rat sound. PARMS: LookupableObject for the transform we play it on",
    LookupableCdaArg<Transform>("Sound transform"));
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_MoveDripTarget(
    "TQPT_MoveDripTarget", "Daverud points up and slowly moves cane down");
const VPCustomDialogueActionHandle ScriptedSequenceTutorialQuietPlace::cda_OpenDoors(
    "TQPT_OpenDoors", "All doors open in mech");

// The letter in names such as cb_a_Intro or bc_e_PlayerGrabsObjects is the subsection it belongs
// to. The match is not exact: dg_c_AnywayDrip plays after the body has already switched to 'd'.
VP_DESCRIBE(ScriptedSequenceTutorialQuietPlace, VPSequenceBigCoroutine) {
  VP_FIELDS(pf_VoiceBox, appleCiderCans, walkAwayTriggers, rulesDisplayScreen, batteryRoomSequence,
            approachDaverudRoomTrigger, ShakeHeadSpatialTarget, ShakeCaneTalker,
            ShakeCaneAtPlayerTalker, DaverudScanLines, DripDripDripTarget, BunnySnackRoot,
            BunnySnackWhole, BunnySnackBit, SpeakTutorial, introTimeline, startSequenceWaypoint,
            daverudRoomWaypoint, particleSpawn, controlCenter, RuleNumberUI, RuleUI, rulesText,
            PoofEffect, zozivoAnimator, zozivoSlime, zozivoMesh);
  VP_FIELDS(cb_a_Intro, cb_b_Sidebar, cb_c_VoiceBox, cb_d_ExpositionMonologue, cb_f_RoroRatSighted,
            cb_g_BatteryInstructions, dg_c_prpRequestName, dg_c_prpSearchRecords, dg_c_AnywayDrip,
            dg_e_HouseRules, dg_c_PlayerGrabsVoiceBox, dg_d_InterruptPlayerBringsAppleCider);
  VP_FIELDS(bc_a_PlayerLeaves, bc_a_PlayerAttacksDaverud, bc_a_PlayerTouchesThings,
            bc_b_PlayerThrowsThings, bc_b_PlayerHitsDaverud, bc_c_PlayerThrowsThings,
            bc_c_PlayerHitsDaverud, bc_c_PlayerLeaves, bc_d_PlayerBringsWrongObject,
            bc_d_PlayerWalksAway, bc_d_PlayerMessesWithObjects, bc_e_PlayerAttacksDaverud,
            bc_e_DaverudRoomPre5, bc_e_DaverudRoomPost5, bc_e_PlayerGrabsObjects,
            bc_g_PlayerTouchesThings, hu_c_playerSayName, hurryUp_g_GoToBattery, sfx_Crunch,
            sfx_RoroRatRustle, playerTalk, shakeHeadDist, shakeHeadTime, showSpeakGraphicAtTime,
            DEBUG_SKIP);
  VP_OPERATIONS(PlayRoroRatRustle, StartDripDripRoutine, StopDaverudShakeHead, ResetReactionLimit,
                UnsubscribeSayNameReactions);
  VP_READOUT("didPlayerSayName", self.DidPlayerSayName());
  VP_READOUT("currentRulesIndex", self.GetCurrentRulesIndex());
}

// The restricter is registered for as long as the component is enabled, not just while the
// sequence plays; IsPermitted makes the difference by allowing everything until then. The removal
// in WhenDisabled must stay paired with this.
void ScriptedSequenceTutorialQuietPlace::WhenEnabled() {
  VPAbilityPermission::Instance().AddRestricter(this);
}

void ScriptedSequenceTutorialQuietPlace::WhenDisabled() {
  VPAbilityPermission::Instance().RemoveRestricter(this);
}

// The screen goes with the contents that the sequence moved into the mech, and its slides with it.
void ScriptedSequenceTutorialQuietPlace::WhenDestroyed() {
  VPSequenceBigCoroutine::WhenDestroyed();
  // The material is a clone made in ExecuteSequenceStart and owned here, so it has to be destroyed
  // by hand. The exchange empties the member first, leaving no reference to a destroyed material.
  if (slideMaterial) Destroy(std::exchange(slideMaterial, nullptr));
}

// Answers for one ability at a time. A paused sequence counts as playing, so pausing does not give
// the player the mech back.
bool ScriptedSequenceTutorialQuietPlace::IsPermitted(VPRestrictableAbility ability) const {
  // While it plays, the player stays in their body and the mech stays where it is.
  if (!IsPlayingOrPaused()) return true;
  // Two things are refused: swapping perspective and whatever IsMechMovement counts as moving the
  // mech. Other abilities pass.
  return ability != VPRestrictableAbility::SwapPerspective && !IsMechMovement(ability);
}

// --- Start ---

bool ScriptedSequenceTutorialQuietPlace::FindDaverud() {
  // There are two ways to fail, no character registered under the identity or one of another type.
  // Both are logged and return false, which makes ExecuteSequenceStart return null.
  Ref<VPNpc> npc;
  if (!VPDirectory::GetReference(NpcIdentity::Daverud, npc)) {
    Log::Error("{}: Daverud is not in the mech, so the wake-up cannot start",
               GetSceneObject()->GetName());
    return false;
  }
  daverud = npc.As<DaverudNpc>();
  if (!daverud) {
    Log::Error("{}: the character Daverud is not a DaverudNpc", GetSceneObject()->GetName());
    return false;
  }
  return true;
}

// Prepares all that the body relies on. The order matters in places: Daverud must be found before
// his dialogue source is used, and the base class is called last so that it takes over with
// everything in place.
Ref<VPScriptedSequence> ScriptedSequenceTutorialQuietPlace::ExecuteSequenceStart() {
  VPDirectory::GetReference(RatVentId::MainRoom_Cockpit, ControlsVent);
  // The timeline runs alongside the set-up and the first part of the body, which later waits for
  // it to end before any conversation starts.
  introTimeline->RunTimeline();

  Ref<LookupableObject> doorObject;
  if (LookupableObject::GetFromId("MainRoom_Vacuum_SlidingDoor", doorObject)) {
    // This door is kept in its own member because it opens earlier than the others: the body
    // unlocks it for the walk to the battery, and leaves it out of mechDoors.
    DaverudRoomDoor = doorObject->FindComponent<MechSlidingDoor>();
    if (DaverudRoomDoor) DaverudRoomDoor->SetLocked(true);
  }

  // Code below uses daverud without testing it, so a failed lookup has to leave here.
  if (!FindDaverud()) return nullptr;
  // Hidden until the body has warped him to his starting place after the wake-up delay.
  daverud->GetSceneObject()->SetActive(false);
  if (const Ref<RoommateCoordinator> coordinator = RoommateCoordinator::Find()) {
    daverudRoommate = coordinator->GetRoommate(Roommate::Daverud);
  }
  VPDirectory::GetReference(InteriorElevatorId::MainRoomHangar, lowerLevelElevator);

  for (const Ref<VPObject>& can : appleCiderCans) can->GetSceneObject()->SetActive(false);
  // The screen gets its own copy of the material, so changing slides cannot alter other objects
  // that share the original. The test on slideMaterial stops a second start from making another
  // clone and losing the first.
  if (rulesDisplayScreen && !slideMaterial) {
    slideMaterial = rulesDisplayScreen->GetMaterial()->Clone();
    VPMaterialManager::SetBaseMaterial(rulesDisplayScreen, slideMaterial);
  }
  // Keeps the player on this level until the battery instructions are over.
  if (lowerLevelElevator) lowerLevelElevator->isLocked = true;
  // Daverud's default reactions are limited to nonverbal ones so that they don't talk over the
  // scripted lines. CleanUpSequence restores the default behaviour.
  if (daverudRoommate && daverudRoommate->reactionManager) {
    daverudRoommate->reactionManager->SetAllDefaultReactionsEnabled(Mode::DefaultNonverbal);
  }

  // A separate empty child gives moving sounds a transform that can travel without shifting the
  // sequence object. It starts at the sequence's own pose.
  const Ref<SceneObject> sfxTarget =
      ZoExtensions::EmptyChild(*GetTransform(), "Vector3 SFX Target");
  movingSfxTarget = sfxTarget->GetTransform();
  movingSfxTarget->SetPosition(GetTransform()->GetPosition());
  movingSfxTarget->SetRotation(GetTransform()->GetRotation());

  ListenForWalkAway();
  SubscribeDaverudActions();

  sequenceRoom = VPRoomManager::GetInstance()->GetRoomForPosition(
      startSequenceWaypoint->GetPosition(), VPSpaces::MechInterior, false, false,
      RoomFilters::InsideOnly);
  Log::Info("R00 sequenceRoom is {}",
            sequenceRoom ? sequenceRoom->GetSceneObject()->GetName() : std::string("none"));

  if (RuleNumberUI) RuleNumberUI->SetUseGiantBounds(true);
  if (RuleUI) RuleUI->SetUseGiantBounds(true);
  // The cane talkers borrow Daverud's dialogue source, so they are tied to his speech and not to a
  // source of their own.
  if (ShakeCaneTalker) ShakeCaneTalker->dialogueSource = daverud->dialogueSource;
  if (ShakeCaneAtPlayerTalker) {
    ShakeCaneAtPlayerTalker->dialogueSource = daverud->dialogueSource;
    // The talker is hung on the player's head, so it follows their movement, and then set 0.75 to
    // the head's right; the local position must be set after the new parent, as it is relative to
    // it. CleanUpSequence takes it off the head again.
    if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
      const Ref<Transform> talker = ShakeCaneAtPlayerTalker->GetTransform();
      talker->SetParent(head, Keep::LocalPose);
      talker->SetLocalPosition(Vec3::Right() * kCaneAtPlayerOffset);
    }
  }

  if (const Ref<PlayerSpeech> speech = SpeechOfPlayer()) {
    speech->AddOnSpeakListener(this);
    // Remembers that a listener was really added, so UnsubscribeSayNameReactions removes it once
    // and otherwise does nothing.
    isListeningForSpeech = true;
  }
  return VPSequenceBigCoroutine::ExecuteSequenceStart();
}

// Each trigger gets a relay, and the map holds one flag per relay. Separate flags keep overlapping
// triggers apart: leaving one does not hide that the player is still inside another.
void ScriptedSequenceTutorialQuietPlace::ListenForWalkAway() {
  playerInWalkAwayTriggerFlags.clear();
  for (const Ref<Collider>& trigger : walkAwayTriggers) {
    const Ref<OnTriggerEnterExitHelper> relay = OnTriggerEnterExitHelper::Get(
        *this, &ScriptedSequenceTutorialQuietPlace::OnWalkAwayTriggerEnter,
        &ScriptedSequenceTutorialQuietPlace::OnWalkAwayTriggerExit, *trigger);
    playerInWalkAwayTriggerFlags[relay] = false;
  }
  // Started after the loop, so the check never sees a half-filled map.
  checkPlayerWalkAwayCoroutine = Runner::AddThread(C_CheckPlayerWalkAway(), this);
  if (approachDaverudRoomTrigger) {
    // Only entering matters for this trigger, hence the null exit handler; CleanUpSequence
    // accordingly removes just the enter handler.
    OnTriggerEnterExitHelper::Get(*this, &ScriptedSequenceTutorialQuietPlace::OnApproachDaverudRoom,
                                  nullptr, *approachDaverudRoomTrigger);
  }
}

// Binds an action on Daverud's dialogue source to a member function. With once set, the
// subscription serves a single firing. The lambda holds a raw this, so subscriptions must not
// outlive the sequence.
void ScriptedSequenceTutorialQuietPlace::SubscribeOnDaverud(
    const VPCustomDialogueActionHandle& action, bool once, ActionHandler handler) {
  dgSubscriptions.AddSubscription(
      action, daverud->dialogueSource, once,
      [this, handler](const VPDialogueAction& fired) { (this->*handler)(fired); });
}

void ScriptedSequenceTutorialQuietPlace::SubscribeDaverudActions() {
  using Self = ScriptedSequenceTutorialQuietPlace;
  // These seven are needed from the first conversation onward, and none is a one-time subscription
  // because dialogue may fire them repeatedly. Actions for the cider, the snacks and the rustling
  // are added by the body at their own beats.
  SubscribeOnDaverud(cda_DisplayHouseRule, false, &Self::DisplayHouseRule);
  SubscribeOnDaverud(cda_EnableReactionGroup, false, &Self::EnableReactionGroup);
  SubscribeOnDaverud(cda_DisableReactions, false, &Self::OnDisableReactions);
  SubscribeOnDaverud(cda_ShakeHead, false, &Self::StartShakeHead);
  SubscribeOnDaverud(cda_ClearShakeHead, false, &Self::ClearShakeHead);
  SubscribeOnDaverud(cda_MoveDripTarget, false, &Self::MoveDripTarget);
  SubscribeOnDaverud(cda_OpenDoors, false, &Self::OpenDoors);
}

// --- Body ---

Routine ScriptedSequenceTutorialQuietPlace::SequenceBody() {
  using Self = ScriptedSequenceTutorialQuietPlace;
  // A player who was made mute before a reload cannot be asked for a name again.
  if (!VPGameData::ABILITIES->CanUseVoiceBox()) didPlayerSayName = true;

  // Waking up in the broken mech.
  mechDoors.clear();
  // Locks the sliding doors and records which ones, so clean-up can unlock exactly those. The list
  // was cleared just before, so running the body again does not add duplicates.
  for (const Ref<MechSlidingDoor>& door : MechSlidingDoor::GetSlidingDoors()) {
    if (!door || door == DaverudRoomDoor) continue;
    door->SetLocked(true);
    mechDoors.push_back(door);
  }
  if (zozivoMesh) zozivoMesh->SetActive(false);
  // The handle is kept because the effect goes on through the whole sequence and is stopped only
  // after the elevator ride.
  mechBrokenEffect =
      VPParticleManager::PlayParticle(this, ParticleTypes::MechBroken, particleSpawn->GetPosition(),
                                      particleSpawn->GetRotation(), VPSpaces::MechInterior);
  if (SteamManager::i) SteamManager::i->OnPlayerEnterSteam();
  co_yield Delay(kWakeUpSeconds);

  // Daverud walks in.
  daverud->locomotion->WarpNpc(startSequenceWaypoint->GetPosition());
  daverud->GetSceneObject()->SetActive(true);
  Ref<LookupableObject> window;
  if (LookupableObject::GetFromId("dflt_OutWindow", window)) {
    daverud->GetDaverudLocomotion()->SetLookTarget(VPSpatialTarget(window->GetTransform()), false,
                                                   0.0f);
  }
  // Unlike the other actions, this one is not bound to Daverud's dialogue source.
  dgSubscriptions.AddGlobalSubscription(
      cda_ActivateRoroRatPath, false,
      [this](const VPDialogueAction& action) { ActivateRoroRatPath(action); });
  if (const Ref<FireManager> fires = FireManager::GetInstance()) fires->SetRandomObjectOnFire();
  // Ends the steam hazard that began at wake-up, just as Daverud arrives.
  if (SteamManager::i) SteamManager::i->insideFogHazard = false;
  // The walk is started but not awaited; what holds back the first conversation is the timeline
  // below.
  daverud->locomotion->AssignMovementTask(VPSpatialTarget(controlCenter));

  while (introTimeline->IsPlayingOrPaused()) co_yield Wait::NextFrame();
  introTimeline->GetSceneObject()->SetActive(false);

  // With the skip set, the body jumps from the walk-in straight to the house rules, passing over
  // the name, the voice box and the monologue.
  if (!DEBUG_SKIP) {
    // Asking for a name.
    SetSubsectionReactions('a');
    SubscribeOnDaverud(cda_EnterPepTalk, false, &Self::EnterPepTalk);
    co_yield Delay(kBeforeIntroSeconds);
    // The instance is stored in a member so that PlayerSpoke can stop it from inside the wait. If
    // the player talks here, the conversation is stopped, the wait ends, and the pause, the
    // sidebar and the direct request are all skipped.
    preVoiceboxCBInstance = cb_a_Intro->Play(this);
    co_yield C_WaitWhileListening([this] { return preVoiceboxCBInstance->IsActive(); });
    daverudRoommate->reactionManager->SetAllDefaultReactionsEnabled(Mode::DefaultNonverbal);
    if (!didPlayerSayName) co_yield Delay(kAfterIntroSeconds);

    SetSubsectionReactions('b');
    if (!didPlayerSayName) {
      // Replaces the finished intro instance, so PlayerSpoke now stops this conversation instead.
      preVoiceboxCBInstance = cb_b_Sidebar->Play(this);
      co_yield C_WaitWhileListening([this] { return preVoiceboxCBInstance->IsActive(); });
    }
    SetSubsectionReactions('c');
    if (!didPlayerSayName) {
      preVoiceboxDGInstance = daverud->dialogueSource->PlayDialogueImmediately(dg_c_prpRequestName);
      co_yield C_WaitWhileListening([this] {
        // The null test covers a request line that did not yield an instance; the wait then ends
        // at once and the nagging takes over.
        return preVoiceboxDGInstance && preVoiceboxDGInstance->IsPlayingOrInterrupted();
      });
    }
    // Returns without waiting a frame if the player has already spoken or was mute on loading.
    co_yield C_AwaitNameOrNag();

    // The voice box.
    daverud->GetDaverudLocomotion()->SetLookTarget(VPSpatialTarget::None, false, 0.0f);
    // The paths here differ: the name may have been heard earlier, preset for a mute player, or
    // the wait may have just ended on speech without setting the flag. This call brings them to
    // one state, with the flag set, the voice box ability off and the listener gone.
    PlayerSpoke();
    if (SpeakTutorial && SpeakTutorial->isActive()) SpeakTutorial->Hide();
    // Must come before the conversation below, whose actions would otherwise find no handlers.
    AttachVoiceStabDialogueActions();
    co_yield cb_c_VoiceBox->PlayAndAwait(this);

    co_yield Delay(kBeforeScanSeconds);
    StartDaverudScan();
    VPGameData::ABILITIES->SetAbility(Ability::VoiceBox, false);
    co_yield dg_c_prpSearchRecords->PlayAndAwait();
    SubscribeOnDaverud(cda_EnableAppleCider, true, &Self::EnableAppleCiderInteractions);
    // The voice box is done with, so grabbing it no longer triggers the handler behind this token.
    if (pf_VoiceBox) pf_VoiceBox->onBecomeGrabbed.Remove(voiceBoxGrabbedToken);
    co_yield Delay(kBeforeDripSeconds);
    SetSubsectionReactions('d');
    co_yield dg_c_AnywayDrip->PlayAndAwait();
    // Only the flag is cleared here; the checking coroutine is stopped in CleanUpSequence if it is
    // still active.
    isListeningForWalkAway = false;
    co_yield cb_d_ExpositionMonologue->PlayAndAwait(this);
  }

  // The house rules.
  SetSubsectionReactions('e');
  // Producing the snacks and swallowing the last bite happen once each, while biting may be fired
  // several times. All three must be bound before the house rules play.
  SubscribeOnDaverud(cda_ProcureSnacks, true, &Self::ProcureSnacks);
  SubscribeOnDaverud(cda_SnackBite, false, &Self::SnackBite);
  SubscribeOnDaverud(cda_SnackSwallow, true, &Self::SnackSwallow);
  co_yield dg_e_HouseRules->PlayAndAwait();

  SetSubsectionReactions('f');
  SubscribeOnDaverud(cda_PlayRoroRatRustle, false, &Self::PlayRoroRatRustleAt);
  co_yield cb_f_RoroRatSighted->PlayAndAwait(this);

  if (zozivoMesh) zozivoMesh->SetActive(false);
  SetSubsectionReactions('g');
  co_yield cb_g_BatteryInstructions->PlayAndAwait(this);

  // Down to the battery.
  if (DaverudRoomDoor) DaverudRoomDoor->SetLocked(false);
  daverud->locomotion->AssignMovementTask(VPSpatialTarget(daverudRoomWaypoint));
  if (lowerLevelElevator) lowerLevelElevator->isLocked = false;
  // The returned handle is needed to detach the reminders; without that, Daverud would go on
  // urging the player after the ride down.
  goToBatteryHurryUp = daverud->dialogueSource->AttachHurryUpContainer(hurryUp_g_GoToBattery);
  co_yield C_WaitForElevatorDown();
  daverud->dialogueSource->DetachHurryUpContainer(goToBatteryHurryUp);
  // Locked again once it waits at the bottom, so the ride down is one way for now.
  if (lowerLevelElevator) lowerLevelElevator->isLocked = true;
  VPParticleManager::StopParticle(std::exchange(mechBrokenEffect, nullptr));
}

// Waits for a conversation or line to end while watching for speech. Example: the player talks in
// some frame, PlayerSpoke sets the flag and stops the dialogue, and on the next frame isActive
// returns false and the wait ends. The function is taken by value so that the coroutine keeps its
// own copy across frames.
Routine ScriptedSequenceTutorialQuietPlace::C_WaitWhileListening(std::function<bool()> isActive) {
  while (isActive()) {
    // The flag makes PlayerSpoke run at most once here, even if the player talks for many frames.
    if (PlayerSpeech::isPlayerTalking && !didPlayerSayName) PlayerSpoke();
    co_yield Wait::NextFrame();
  }
}

// The last resort when neither conversation nor request got an answer: Daverud looks toward the
// player and repeats reminders until there is speech. It only detects the speech; the body calls
// PlayerSpoke afterwards.
Routine ScriptedSequenceTutorialQuietPlace::C_AwaitNameOrNag() {
  if (const Ref<Transform> head = VPCameraAccess::Get().GetDataBodyHeadTransform()) {
    daverud->GetDaverudLocomotion()->SetLookTarget(VPSpatialTarget(head->GetPosition()), false,
                                                   0.0f);
  }
  float waited = 0.0f;
  bool hasShownSpeakTutorial = false;
  while (!PlayerSpeech::isPlayerTalking && !didPlayerSayName) {
    huGroupInstance.Tick(hu_c_playerSayName, Time::Delta(), daverud->dialogueSource);
    waited += Time::Delta();
    // The graphic appears once, in the first frame in which the summed frame times exceed
    // showSpeakGraphicAtTime. Reminders start earlier, as they are ticked from the first frame.
    if (!hasShownSpeakTutorial && waited > showSpeakGraphicAtTime && SpeakTutorial) {
      hasShownSpeakTutorial = true;
      SpeakTutorial->Show();
    }
    co_yield Wait::NextFrame();
  }
}

// Polls once per frame, so the body goes on only when the elevator has come to rest at the bottom,
// not when it starts to move.
Routine ScriptedSequenceTutorialQuietPlace::C_WaitForElevatorDown() {
  while (!lowerLevelElevator ||
         lowerLevelElevator->status != InteriorElevator::Status::WaitingAtBottom) {
    co_yield Wait::NextFrame();
  }
}

// Settles the name request however it was reached. The flag is set before the dialogue is stopped,
// so the body already sees the answer when its wait ends. It can be called twice in one run; the
// listener removal and both stops are guarded for that.
void ScriptedSequenceTutorialQuietPlace::PlayerSpoke() {
  Log::Info("Player spoke");
  if (playerTalk) playerTalk->PlayEvent(GetTransform());
  didPlayerSayName = true;
  VPGameData::ABILITIES->SetAbility(Ability::VoiceBox, false);
  UnsubscribeSayNameReactions();
  if (preVoiceboxCBInstance && preVoiceboxCBInstance->IsPlaying()) preVoiceboxCBInstance->Stop();
  if (preVoiceboxDGInstance && preVoiceboxDGInstance->IsPlayingOrInterrupted()) {
    preVoiceboxDGInstance->Stop();
  }
}

void ScriptedSequenceTutorialQuietPlace::UnsubscribeSayNameReactions() {
  if (!isListeningForSpeech) return;
  // Cleared before the player is looked up, so a missing player still counts as unsubscribed. This
  // lets PlayerSpoke and CleanUpSequence both call the method.
  isListeningForSpeech = false;
  if (const Ref<PlayerSpeech> speech = SpeechOfPlayer()) speech->RemoveOnSpeakListener(this);
}

// --- End ---

void ScriptedSequenceTutorialQuietPlace::MarkFinished() {
  VPSequenceBigCoroutine::MarkFinished();
  Ref<QuietPlaceSaveManager> saves;
  // Progress is recorded only if the scene has this kind of save manager; without one the sequence
  // still finishes normally.
  if (VPSceneSaveManagerBase::TryGet(saves)) {
    saves->MarkSequenceCompleted(QuietPlaceSaveManager::ActiveSequence::Intro);
  }
  // The next sequence is started under the same scene root as this one. With no prefab assigned,
  // the chain simply ends here.
  if (batteryRoomSequence) {
    VPStageManager::Find()->StartSequenceFromPrefab(batteryRoomSequence->GetSceneObject(),
                                                    ZoExtensions::GetSceneRoot(*this));
  }
}

// Undoes the start and the body. Much of it is tested for null or absence because clean-up may
// come when only part of the set-up has happened.
void ScriptedSequenceTutorialQuietPlace::CleanUpSequence() {
  if (SteamManager::i && SteamManager::i->insideFogHazard) SteamManager::i->insideFogHazard = false;
  // Puts out all fires, not just the one that the body started.
  if (const Ref<FireManager> fires = FireManager::GetInstance()) fires->ExtinguishAll();
  if (daverudRoommate && daverudRoommate->reactionManager) {
    daverudRoommate->reactionManager->SetAllDefaultReactionsEnabled(Mode::DefaultBehavior);
  }
  if (DaverudRoomDoor) DaverudRoomDoor->SetLocked(false);
  for (const Ref<Collider>& trigger : walkAwayTriggers) {
    if (!trigger) continue;
    const Ref<OnTriggerEnterExitHelper> relay = OnTriggerEnterExitHelper::Get(*trigger);
    // The same object and method pair must be named as when the handlers were added, or the
    // removal would not match and the relay would keep calling this sequence.
    relay->OnTriggerEnterEventWithReporter.Remove(
        *this, &ScriptedSequenceTutorialQuietPlace::OnWalkAwayTriggerEnter);
    relay->OnTriggerExitEventWithReporter.Remove(
        *this, &ScriptedSequenceTutorialQuietPlace::OnWalkAwayTriggerExit);
  }
  if (approachDaverudRoomTrigger) {
    OnTriggerEnterExitHelper::Get(*approachDaverudRoomTrigger)
        ->OnTriggerEnterEvent.Remove(*this,
                                     &ScriptedSequenceTutorialQuietPlace::OnApproachDaverudRoom);
  }
  UnsubscribeSayNameReactions();
  ParkScanLines();
  checkPlayerWalkAwayCoroutine.StopIfActive();
  // Takes the talker off the player's head and puts it back with the mech's interior contents, so
  // it does not follow the player after the scene.
  if (ShakeCaneAtPlayerTalker)
    ShakeCaneAtPlayerTalker->GetTransform()->SetParent(mechInteriorContents);
  VPSequenceBigCoroutine::CleanUpSequence();
  // Covers only the doors that the body locked; Daverud's room door is not in this list and was
  // unlocked above. Doors destroyed in the meantime are passed over.
  for (const Ref<MechSlidingDoor>& door : mechDoors) {
    if (door) door->SetLocked(false);
  }
}

}  // namespace vp
