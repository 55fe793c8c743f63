// The fight's own routine, its start and clean-up, and the muffling of the fight's sound under
// dialogue.

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/logging/wren_logger.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_weak_spot.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_brain.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/controls/knife_switch.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/pulses/sonar_fx_manager.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/rooms/interior_elevator_id.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/headset/flight/headset_docking_controller.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"

namespace vp {

namespace {

using Task = TaskSystem::AllTaksEnum;
using Passenger = PilotableHeadset::HeadsetPassengers;

constexpr float kMuffleFadePerSecond = 0.8f;
constexpr float kSonarMaxDistance = 70.0f;
// This and the waits below are in seconds of SafeWaitForSeconds, which C_BoardSequence passes
// between its steps.
constexpr float kAfterHeadsetOn = 1.0f;
constexpr float kSkippedIntro = 4.0f;
constexpr float kRadioGap = 20.0f;
constexpr float kAfterMadHrnBoards = 3.0f;
constexpr float kAfterFirstSpotBreaks = 17.5f;
constexpr float kBeforeZavodBoards = 5.0f;
constexpr float kElevatorBarkCooldown = 6.0f;
constexpr float kAfterZavodBark = 1.0f;
constexpr float kAfterHeadOpens = 6.0f;
constexpr float kRumbleFadeIn = 5.0f;
constexpr float kConfrontationMusicFade = 4.0f;
constexpr float kZavodLookSeconds = 2.0f;
/// Where the boss stares while it sleeps: ahead of it and down into the ground.
constexpr float kSleepLookAhead = 12.0f;
// Together with the 12 ahead, this puts the look target about 59 degrees below the horizontal,
// whatever way the boss faces, because both offsets are taken along its own axes.
constexpr float kSleepLookDown = 20.0f;

bool Pref(std::string_view name) { return ZoUtil::GetRuntimeSafeEditorPrefBool(name, false); }

// Without a position the task is appended to the list; C_BoardSequence passes 0 for the Zavod
// rescue to put it at index 0 instead.
void AddTask(Task task, int position = TaskSystem::kAppend) {
  TaskSystem::AddTask(task, Time::Now(), position);
}
void CompleteTask(Task task) { TaskSystem::TaskWasCompleted(task, Time::Now()); }

// An event that is not assigned is skipped, so the dialogue handlers can call this without
// checking their sound.
void Play(const Ref<VPAudioEvent>& sound) {
  if (sound) sound->PlayOnSelf();
}

// Passes a missing brain on as a null NPC. The roommate references stay null when no coordinator
// is found at start, and callers rely on this to skip the character.
Ref<VPNpc> NpcOf(const Ref<RoommateBrain>& brain) { return brain ? brain->npc : nullptr; }

/// Puts a character on the navigation mesh at once.
void TeleportNow(const Ref<VPNpc>& npc, const Ref<Transform>& to) {
  // Does nothing unless the NPC, its locomotion and the destination are all there, so callers may
  // pass results of NpcOf unchecked.
  if (npc && npc->locomotion && to) {
    npc->locomotion->TeleportToLocation(VPSpatialTarget(to->GetPosition()), true, true);
  }
}

}  // namespace

// These handles are the link from dialogue content to the fight: WhenStarted subscribes one
// handler to each of the six, and a conversation triggers it by sending the action.
const VPCustomDialogueActionHandle BoardMechBossSequence::cda_EnableMalletTraps(
    "END2_EnableMalletTraps", "Enables board fight mallet traps");
const VPCustomDialogueActionHandle BoardMechBossSequence::cda_EndDeteriorationCutscene(
    "END2_EndDeteriorationCutscene",
    "Ends the pause where the board mech reacts to the world deteriorating");
const VPCustomDialogueActionHandle BoardMechBossSequence::cda_DeteriorationSurge(
    "END2_DeteriorationSurge", "Fires a deterioriation surge");
const VPCustomDialogueActionHandle BoardMechBossSequence::cda_ZavodHeadsetHit(
    "END2_ZavodHeadsetHit", "Play sfx for offscreen zavod headset hit");
const VPCustomDialogueActionHandle BoardMechBossSequence::cda_PlayRadioStatic(
    "END2_PlayRadioStatic", "Play radio static");
const VPCustomDialogueActionHandle BoardMechBossSequence::cda_LaserZaduva(
    "END2_LaserZaduva", "Roro lasers Zaduva Temple");

// Start and clean-up

void BoardMechBossSequence::WhenStarted() {
  VPScriptedSequence::WhenStarted();
  // The traps stay inactive until SpawnTraps brings them in, which happens on a dialogue action or
  // on the developer skip past the weak spots.
  for (const Ref<BoardMechMalletTrap>& trap : malletTraps) {
    if (trap) trap->GetSceneObject()->SetActive(false);
  }
  // The three brains are looked up once here and kept; C_BoardSequence reads them through NpcOf
  // and does not look them up again.
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    daverudRoommate = roommates->GetRoommate(Roommate::Daverud);
    rezovudovRoommate = roommates->GetRoommate(Roommate::Rezovudov);
    zodidaRoommate = roommates->GetRoommate(Roommate::Zodida);
  }
  if (dataEater && ambientDeSpline) {
    auto circling = std::make_shared<DataEater::SplineTask>();
    circling->spline = ambientDeSpline;
    circling->followIndefinitely = true;
    circling->maxStartSkipDistance = 0.0f;
    dataEater->FollowSpline(circling);
  }

  // The subscriptions are made before TryStartSequence at the end of this method, so no action
  // sent by the fight's own conversations can arrive before its handler exists.
  dgSubscriptions.AddGlobalSubscription(
      cda_LaserZaduva, false,
      [this](const VPDialogueAction& action) { LaserZaduvaTemple(action); });
  dgSubscriptions.AddGlobalSubscription(cda_EnableMalletTraps, false,
                                        [this](const VPDialogueAction&) { SpawnTraps(); });
  // Only sets a flag, which C_BoardSequence polls. An action that arrives before the routine gets
  // to its wait is therefore not lost: the wait is then over at once.
  dgSubscriptions.AddGlobalSubscription(
      cda_EndDeteriorationCutscene, false,
      [this](const VPDialogueAction&) { endDeteriorationCutsceneFlag = true; });
  dgSubscriptions.AddGlobalSubscription(cda_DeteriorationSurge, false,
                                        [this](const VPDialogueAction&) { DoPropSurge(); });
  dgSubscriptions.AddGlobalSubscription(cda_ZavodHeadsetHit, false,
                                        [this](const VPDialogueAction&) { Play(sfx_ZavodHit); });
  dgSubscriptions.AddGlobalSubscription(cda_PlayRadioStatic, false,
                                        [this](const VPDialogueAction&) { Play(sfx_RadioStatic); });

  // Cleared first so that a repeated call cannot add the same group twice, which would make
  // MuffleUnderDialogue fade it at double speed.
  dialogueMuffledMixers.clear();
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  if (audio && audio->mixer) {
    if (auto group = audio->mixer->GetMixerGroup(VPAudio::VPMixer::BossFightBackgroundFx)) {
      dialogueMuffledMixers.push_back(std::move(group));
    }
  }
  if (dataEater && dataEater->GetPerception()) {
    if (const Ref<ObjectTrigger> mouth = dataEater->GetPerception()->GetNearMouthTrigger()) {
      mouth->OnAnyTriggerEnter.Add(*this, &BoardMechBossSequence::OnDataEaterMouthCollision);
    }
  }
  if (bossRain) bossRain->SetActive(false);
  if (audio) audio->baseMusicVolume = sfxMuffledByDialogueModifier;
  // Must stay last: the start can launch the fight routine, which uses the roommate references and
  // the subscriptions set up above.
  TryStartSequence(false);
}

Ref<VPScriptedSequence> BoardMechBossSequence::ExecuteSequenceStart() {
  const Ref<VPScriptedSequence> started = VPScriptedSequence::ExecuteSequenceStart();
  // When the base class declines to start, no routine is launched and the headset's sonar is left
  // as it was.
  if (!started) return started;
  // A routine from an earlier start is stopped before the new one is added, so two copies never
  // drive the boss, the tasks and the phase at the same time.
  fightRoutine.StopIfActive();
  fightRoutine = GlobalCoroutineContainer::AddThread(C_BoardSequence(), this);
  if (const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset()) {
    headset->ToggleSonar(true, true);
    if (headset->SonarScanner() && headset->SonarScanner()->GetSonarFx()) {
      headset->SonarScanner()->GetSonarFx()->sonarMaxDistance = kSonarMaxDistance;
    }
  }
  return started;
}

void BoardMechBossSequence::CleanUpSequence() {
  // The fight never ends on its own: it is cleaned up only when aborted, and then it stops.
  fightRoutine.StopIfActive();
  // The routine is stopped before this and the resets below, so it cannot lock the elevators again
  // after they are released.
  VPScriptedSequence::CleanUpSequence();
  SetInteriorElevatorsLocked(false);
  // Undoes the lowered base music volume that WhenStarted set.
  if (const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find())
    audio->baseMusicVolume = 1.0f;
}

void BoardMechBossSequence::SetInteriorElevatorsLocked(bool locked) const {
  for (const InteriorElevatorId id :
       {InteriorElevatorId::BushRoom, InteriorElevatorId::MainRoomHangar}) {
    Ref<InteriorElevator> elevator;
    // An elevator that is not registered in the directory is passed over, and the other one is
    // still handled.
    if (VPDirectory::GetReference(id, elevator) && elevator) elevator->isLocked = locked;
  }
}

void BoardMechBossSequence::SetFakeRoommateDgSourceEnabled(Ref<VPNpc> fakeRoommateNpc,
                                                           bool shouldBeEnabled) {
  if (!fakeRoommateNpc) return;
  if (shouldBeEnabled) {
    Ref<VPNpc> holder;
    VPDirectory::GetReference(fakeRoommateNpc->identity, holder);
    if (holder && holder != fakeRoommateNpc) holder->DeregisterIdent();
    fakeRoommateNpc->SetEnabled(true);
    fakeRoommateNpc->RegisterIdent(false);
  } else {
    // Taking the voice away does not give it back to the earlier holder. Whoever should speak next
    // has to register itself, as Zavod does in C_BoardSequence when he boards.
    fakeRoommateNpc->SetEnabled(false);
    fakeRoommateNpc->DeregisterIdent();
  }
}

// Dialogue muffles the fight

void BoardMechBossSequence::MuffleUnderDialogue(float deltaTime) {
  // A reminder counts as talking from the moment it is scheduled, so the volume can already be
  // falling before its first word.
  const bool reminderTalks = getOnHeadReminders && getOnHeadReminders->activeInterrupt &&
                             getOnHeadReminders->activeInterrupt->IsPlayingOrScheduled();
  const bool timelinePlays =
      zaduvaConfrontationTimeline && zaduvaConfrontationTimeline->IsPlaying();
  // Five sources count as dialogue: the active conversation, Zozivo's radio updates, the climbing
  // reminders, the confrontation timeline and the combat barks. One of them is enough to muffle,
  // and the volumes rise again only when all five are silent.
  const bool dialogue = (activeConvo && activeConvo->IsPlaying()) || IsRadioUpdateTalking() ||
                        reminderTalks || timelinePlays || barkPlayer.IsAnyPlaying();
  // The largest change for this frame: at 0.02 seconds per frame it is 0.016. MoveTowards stops at
  // its target, so a long frame cannot overshoot, and dialogue that stops halfway simply turns the
  // fade around from the current volume.
  const float step = kMuffleFadePerSecond * deltaTime;
  for (const auto& group : dialogueMuffledMixers) {
    group->SetVolume(Math::MoveTowards(group->GetVolume(),
                                       dialogue ? sfxMuffledByDialogueModifier : 1.0f, step));
  }
  // The foreground group has its own, milder modifier and is fetched anew on each call, while the
  // background groups were collected once in WhenStarted.
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  if (!audio || !audio->mixer) return;
  if (const auto foreground =
          audio->mixer->GetMixerGroup(VPAudio::VPMixer::BossFightForegroundFx)) {
    foreground->SetVolume(Math::MoveTowards(
        foreground->GetVolume(), dialogue ? foregroundSfxMuffledByDialogueModifier : 1.0f, step));
  }
}

// The fight

Routine BoardMechBossSequence::C_WhileZavodTalks(RoutineHandle convo) {
  // Watches the weak spots for as long as the conversation runs, and returns at once if it is
  // already over.
  while (convo.IsActive()) {
    // The flag outlives this call. If the mallet went off during Zavod's radio talk, the second
    // call, while he boards, leaves it alone; C_BoardSequence switches it on again after that
    // second conversation.
    if (!hasDisabledMallet && bossBrain->GetNumIntactWeakSpots() == 1) {
      bossBrain->SetAttackEnabled(BoardMechBossBrain::AttackType::Mallet, false);
      hasDisabledMallet = true;
    }
    co_yield Wait::NextFrame();
  }
}

// Runs the whole fight from top to bottom. Each stage sets up its state and then waits, either on
// another routine or by polling a condition once per frame, so the order of the blocks is the
// order of the story. The developer switches jump over whole blocks, which is why setup that later
// stages need stands outside those blocks.
Routine BoardMechBossSequence::C_BoardSequence() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find();
  const Ref<PilotableHeadset> headset = PilotableHeadsetManager::PilotableHeadset();
  // The brain, its body and the head are used throughout without a null check and have to be
  // assigned; the mech, the headset and the coordinator may be missing, and their steps are then
  // skipped.
  const Ref<BoardMechBody> body = bossBrain->body;
  const Ref<BoardMechHead> head = body->headController;

  // Who is aboard: only Daverud, with the others heard over the radio.
  if (roommates) {
    roommates->SetRoommateMutinied(Roommate::Zodida, true);
    roommates->SetRoommateMutinied(Roommate::Rezovudov, true);
    roommates->SetRoommateMutinied(Roommate::Vuzi, true);
    roommates->SetRoommateMutinied(Roommate::Daverud, false);
  }
  const Ref<VPNpc> daverud = NpcOf(daverudRoommate);
  // Daverud's real NPC has to be registered here because the walk to the controls further down
  // finds him by looking up his identity.
  if (daverud) daverud->RegisterIdent(false);
  SetFakeRoommateDgSourceEnabled(fakeRadioZavod, true);
  SetFakeRoommateDgSourceEnabled(fakeRadioRezovudov, true);
  SetFakeRoommateDgSourceEnabled(fakeRadioZodida, true);
  TeleportNow(daverud, vudavSpawnPoint);
  if (roommates) roommates->SendRoommateToControlPanel(Roommate::Daverud, false);

  // The boss sleeps, staring into the ground.
  body->LeftArm().FingerPulsing = 0.0f;
  body->RightArm().FingerPulsing = 0.0f;
  body->LookShakeStrength = 0.0f;
  const Transform& root = *body->CharacterRoot;
  // For a root at the origin, the target lies 12 units along its forward axis and 20 units against
  // its up axis.
  body->lookTarget = VPSpatialTarget(root.GetPosition() + root.GetForward() * kSleepLookAhead -
                                     root.GetUp() * kSleepLookDown);
  co_yield Wait::NextFrame();

  if (!Pref(k_skipHeadsetEditorPref)) {
    // The player flies the headset home.
    if (headset) headset->EnableSidePanel(false);
    phase = FightPhase::HeadsetRescue;
    if (mech && mech->transitioner && pilotableHeadsetSpawn) {
      mech->transitioner->TeleportMechAndBody(*pilotableHeadsetSpawn->GetTransform(),
                                              VPSpawnPoint::SpawnConfig::PilotableHeadset);
    }
    if (mech && mech->flapController) mech->flapController->HardCutToDown();
    Ref<VPNpc> zozivo;
    if (VPDirectory::GetReference(NpcIdentity::Zozivo, zozivo) && zozivo) zozivo->DeregisterIdent();
    if (headset) {
      headset->AddCoPilot(Passenger::Zozivo, true);
      headset->TurnOn();
    }
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterHeadsetOn, this);

    AddTask(Task::Bottom_Return_to_Roro);
    ReplaceActiveConvo(cb_ZozivoDripInHeadset);
    while (headset && !headset->IsDockedOrDocking()) co_yield Wait::NextFrame();
    // This point is reached as soon as docking begins, not when it ends. Without a headset the
    // wait above ends at once.
    if (roroSonarScannable) roroSonarScannable->GetSceneObject()->SetActive(false);
    CompleteTask(Task::Bottom_Return_to_Roro);
    if (fakeHangarZozivo && mech && mech->flapController && mech->flapController->turntable) {
      // Parented to the turntable before his voice is switched on, so that he moves along with it
      // while he speaks.
      fakeHangarZozivo->GetTransform()->SetParent(mech->flapController->turntable);
    }
    SetFakeRoommateDgSourceEnabled(fakeHangarZozivo, true);
    ReplaceActiveConvo(cb_ZozivoDripDock);

    // The earlier wait ended at the start of docking; this one lasts until the docking controller
    // is done, so the side panel is not enabled in mid-manoeuvre.
    while (headset && headset->ActiveDockingController() &&
           headset->ActiveDockingController()->IsDocking()) {
      co_yield Wait::NextFrame();
    }
    if (headset) headset->EnableSidePanel(true);

    while (headset && headset->IsPlayerInside()) co_yield Wait::NextFrame();
    if (mech && mech->flapController) {
      const Ref<RoroFlapController> flap = mech->flapController;
      // After the player has left the headset, no knife switch on the flap can be grabbed any
      // more, and the first one is forced to its true position. A network without switches is left
      // alone.
      if (flap->knifeSwitchNetwork) {
        const auto& switches = flap->knifeSwitchNetwork->GetSwitches();
        for (const Ref<KnifeSwitchObjBehavior>& knife : switches) {
          if (knife && knife->baseObj) knife->baseObj->ungrabbable = true;
        }
        if (!switches.empty() && switches.front()) switches.front()->ForceToPosition(true);
      }
      flap->SetTeleportOnPlatformEnabled(false);
    }
    ReplaceActiveConvo(cb_DripExitsHeadset);
    if (mech && mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(false);

    // The player walks to the controls, where Daverud waits.
    Ref<VPNpc> daverudNow;
    VPDirectory::GetReference(NpcIdentity::Daverud, daverudNow);
    const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
    // The room is worked out once, from where Daverud stands at this moment; if he moves on later,
    // the player is still expected in this room.
    const Ref<VPRoom> targetRoom =
        rooms && daverudNow
            ? rooms->GetRoomForPosition(daverudNow->GetTransform()->GetPosition(),
                                        daverudNow->Space, false, false, RoomFilters::InsideOnly)
            : nullptr;
    const Ref<Transform> playerHead = VPCameraAccess::Get().GetDataBodyHeadTransform();
    // A target room also proves that the room manager and Daverud were found, which is why the
    // loop below uses both without checking them.
    if (!targetRoom || !playerHead) {
      // Daverud stands where no room answers (a doorway, say): waiting would hold the fight for
      // good.
      Log::Warning("{}: no room holds Daverud; the fight goes on without waiting for the player",
                   GetName());
    } else {
      // A player who takes the mech over has reached its controls: a headset's hands take it over
      // only there, and a desk's key from anywhere inside, where the body is left standing.
      while (VPGlobals::GetBodyMode() != BodyMode::Mech &&
             rooms->GetRoomForPosition(playerHead->GetPosition(), daverudNow->Space, false, false,
                                       RoomFilters::InsideOnly) != targetRoom) {
        co_yield Wait::NextFrame();
      }
    }
    // Cuts off the conversation from leaving the headset if the player reaches the controls before
    // it has ended.
    StopActiveConvo();
  }

  // Stands outside the headset block so that the co-pilot is also hidden when that block is
  // skipped.
  if (headset) {
    if (const Ref<VPNpc> copilot = headset->GetCopilot(Passenger::Zozivo)) {
      copilot->GetSceneObject()->SetActive(false);
    }
  }
  // The elevators stay locked for the rest of this routine; CleanUpSequence unlocks them.
  SetInteriorElevatorsLocked(true);

  // Skipping the intro replaces the conversation with a plain four-second wait and leaves the
  // phase and the music unchanged.
  if (Pref(k_skipIntroEditorPref)) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kSkippedIntro, this);
  } else {
    phase = FightPhase::Intro;
    PlayMusicForPhase(FightPhase::Intro);
    ReplaceActiveConvo(cb_DripArrivesAtControls);
    while (activeConvo && activeConvo->IsPlaying()) co_yield Wait::NextFrame();
  }

  // The boss wakes.
  SetFakeRoommateDgSourceEnabled(fakeRadioZozivo, true);
  PlayMusicForPhase(FightPhase::RunAndHide);
  // The aggroed track starts silent, and UpdateMusic is then called once by hand so that the music
  // fits the boss's present emotion before the first update arrives through the subscription.
  if (aggroedMusicEmitter) aggroedMusicEmitter->GetBackingData().volume = 0.0f;
  UpdateMusic(bossBrain->GetCurrentEmotion());
  bossBrain->onEmotionUpdate.Add(*this, &BoardMechBossSequence::UpdateMusic);
  co_yield bossBrain->FlickerToLife();

  ReplaceActiveConvo(cb_BoardMechAwakens);
  AddTask(Task::Bottom_Hide_from_the_Bottom_Line);
  // With the AI switched off the boss wakes but gets no attacking emotion and no behavior, while
  // the enemy groups still spawn.
  if (!Pref(k_disableAiEditorPref)) {
    bossBrain->SetEmotionState(BoardMechBossBrain::Emotion::AttackingPlayer);
    body->LeftArm().FingerPulsing = 1.0f;
    body->RightArm().FingerPulsing = 1.0f;
    body->LookShakeStrength = 1.0f;
    bossBrain->RunBehavior(bossBrain->evasionPhaseBehavior);
  }
  StartEnemySpawnLoop();

  if (!Pref(k_skipToRoomieUnlockEditorPref)) {
    phase = FightPhase::RunAndHide;
    // The updates are ticked by hand once per frame and the story waits until they are finished.
    // Without a unit there is no instance, and the loop is passed over.
    zozivoRadioUpdates = hu_zozivoUpdates ? hu_zozivoUpdates->MakeInstance() : nullptr;
    const Ref<VPDialogueSource> radio = fakeRadioZozivo ? fakeRadioZozivo->dialogueSource : nullptr;
    while (zozivoRadioUpdates && !zozivoRadioUpdates->IsFinished()) {
      zozivoRadioUpdates->Tick(Time::Delta(), radio);
      co_yield Wait::NextFrame();
    }
    // The radio call has a gap of 20 seconds on either side, so at least 40 seconds pass between
    // the last update and the roommates' return.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRadioGap, this);
    co_yield ReplaceActiveConvoAndAwait(cb_MadHrnOverRadio);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kRadioGap, this);
  }

  // Zodida and Rezovudov come back aboard with their gloves.
  isRezovudovRescued = true;
  isZodidaRescued = true;
  if (roommates) {
    roommates->SetRoommateMutinied(Roommate::Zodida, false);
    roommates->SetRoommateMutinied(Roommate::Rezovudov, false);
  }
  // Both roommates are moved to the hangar before they are sent to the control panel, so that
  // their way there starts from the hangar.
  TeleportNow(NpcOf(zodidaRoommate), roommateHangarSpawnPoints[0]);
  if (const Ref<VPNpc> zodida = NpcOf(zodidaRoommate)) zodida->RegisterIdent(false);
  TeleportNow(NpcOf(rezovudovRoommate), roommateHangarSpawnPoints[1]);
  if (const Ref<VPNpc> rezovudov = NpcOf(rezovudovRoommate)) rezovudov->RegisterIdent(false);
  if (roommates) {
    roommates->SendRoommatesToControlPanel({Roommate::Rezovudov, Roommate::Zodida}, true);
  }
  // Cleared once for both of Zavod's conversations, not before each of them.
  hasDisabledMallet = false;

  // Read once and kept, because two branches depend on it: the second stage here and the boarding
  // further down. Both must make the same choice, or the weak spots would be skipped in one and
  // waited for in the other.
  bool skipToZavod = Pref(k_skipToTanksDestroyedEditorPref);
  if (!skipToZavod) {
    co_yield ReplaceActiveConvoAndAwait(cb_MadHrnBoardRoro);
    CompleteTask(Task::Bottom_Hide_from_the_Bottom_Line);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterMadHrnBoards, this);

    // The second stage: the world comes apart, and the boss stops to watch.
    Ref<VPAudio::VPAudioEmitter> rumble =
        sfx_WorldDestructionRumbling
            ? sfx_WorldDestructionRumbling->PlayEvent(GetTransform(), kRumbleFadeIn)
            : nullptr;
    // The boss stays paused until a dialogue action sets endDeteriorationCutsceneFlag.
    // Conversation content has to send that action, since the wait below has no time limit.
    bossBrain->SetBehaviorToCutscenePause(true);
    environmentState = EnvironmentState::Degrading;
    if (bossRain) bossRain->SetActive(true);
    ReplaceActiveConvo(cb_FightStage2Begin);
    AddTask(Task::Bottom_Bait_the_Bottom_Line);
    AddTask(Task::Bottom_Destroy_the_Goo_canisters);
    // From here on IsBeforeBackPlate returns false.
    phase = FightPhase::AttackBackPlate;
    PlayMusicForPhase(FightPhase::AttackBackPlate);

    while (!endDeteriorationCutsceneFlag) co_yield Wait::NextFrame();
    environmentState = EnvironmentState::Degrading;
    bossBrain->SetBehaviorToCutscenePause(false);
    if (rumble && rumble->IsPlayingOrPaused()) rumble->Stop();

    // The wait ends with the first broken spot: with four spots it holds while four are intact and
    // lets go at three. A spot broken before this point ends it immediately.
    const auto allSpots = static_cast<int>(bossBrain->weakSpots.size());
    while (bossBrain->GetNumIntactWeakSpots() == allSpots) co_yield Wait::NextFrame();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterFirstSpotBreaks, this);
    // The handle is kept instead of being awaited directly, so that C_WhileZavodTalks can watch
    // the weak spots while the conversation plays.
    const RoutineHandle zavodOverRadio = ReplaceActiveConvoAndAwait(cb_ZavodOverRadio);
    AddTask(Task::Bottom_Rescue_Zavod_Escape_Vennport, 0);
    co_yield C_WhileZavodTalks(zavodOverRadio);
  }

  // Zavod comes aboard.
  SetFakeRoommateDgSourceEnabled(fakeRadioZavod, false);
  // Sampled once: Zavod walks to and looks at the place where Daverud stands now, and does not
  // follow him. Without Daverud a default Vec3 is used.
  const Vec3 daverudAt = daverud ? daverud->GetTransform()->GetPosition() : Vec3{};
  if (zavodNpc) {
    zavodNpc->GetSceneObject()->SetActive(true);
    zavodNpc->RegisterIdent(false);
    if (zavodNpc->locomotion) {
      zavodNpc->locomotion->AssignMovementTask(VPSpatialTarget(daverudAt), true);
      if (const Ref<NpcAttentionController> look = zavodNpc->locomotion->GetLookAt()) {
        look->SetTarget(VPSpatialTarget(daverudAt), false, kZavodLookSeconds);
      }
    }
  }
  if (skipToZavod) {
    phase = FightPhase::AttackBackPlate;
    environmentState = EnvironmentState::Degrading;
    // Called directly because the skip passes over conversations, and the traps otherwise wait for
    // a dialogue action.
    SpawnTraps();
    // Sets the health of every spot but the last to zero: with four spots, indices 0 to 2, leaving
    // index 3 for the player. Writing i + 1 < size() also copes with an empty list, where size() -
    // 1 would wrap around to a huge number.
    for (size_t i = 0; i + 1 < bossBrain->weakSpots.size(); ++i) {
      bossBrain->weakSpots[i]->SetHealth(0);
    }
    bossBrain->SetAttackEnabled(BoardMechBossBrain::AttackType::Mallet, true);
  } else {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBeforeZavodBoards, this);
    if (const Ref<Duzu9000> ai = Duzu9000::i)
      ai->TryPlayBark(ai->bc_ElevatorUp, kElevatorBarkCooldown);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterZavodBark, this);
    const RoutineHandle zavodBoards = ReplaceActiveConvoAndAwait(cb_ZavodBoardsRoro);
    co_yield C_WhileZavodTalks(zavodBoards);
    // Gives the mallet back in case either conversation switched it off. The last spot may already
    // be broken by now; the wait below is then over at once, so the boss's fall never cuts Zavod
    // short.
    bossBrain->SetAttackEnabled(BoardMechBossBrain::AttackType::Mallet, true);
  }

  // The boss falls, and the way into its head opens.
  while (bossBrain->GetNumIntactWeakSpots() > 0) co_yield Wait::NextFrame();
  phase = FightPhase::BossIncapacitated;
  PlayMusicForPhase(FightPhase::BossIncapacitated);
  // The entry is enabled six seconds before the instruction conversation starts, so the player may
  // already be on the way in while it plays.
  head->EnablePlayerEntry();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAfterHeadOpens, this);

  co_yield ReplaceActiveConvoAndAwait(cb_EnterBMechInstruction);
  CompleteTask(Task::Bottom_Bait_the_Bottom_Line);
  CompleteTask(Task::Bottom_Destroy_the_Goo_canisters);
  AddTask(Task::Bottom_unlock_the_terminal_Bottom_Line_Head);
  // Kept in a member because MuffleUnderDialogue checks whether a reminder is talking. The
  // reminders are ticked only until the entrance slider opens.
  getOnHeadReminders = hu_RemindClimbOnHead ? hu_RemindClimbOnHead->MakeInstance() : nullptr;
  while (!head->IsEntranceSliderOpen()) {
    if (getOnHeadReminders) getOnHeadReminders->Tick(Time::Delta());
    co_yield Wait::NextFrame();
  }
  CompleteTask(Task::Bottom_unlock_the_terminal_Bottom_Line_Head);
  bossBrain->KillAllDrones();
  // Not awaited: it plays while the player climbs in, and StopActiveConvo ends whatever is left of
  // it on entry.
  ReplaceActiveConvo(cb_PlayerBoardsHead);
  bossBrain->LightUpSockets();

  while (!head->HasPlayerEntered()) co_yield Wait::NextFrame();
  StopActiveConvo();
  if (const Ref<VPMusicManager> music = VPMusicManager::Find()) {
    music->PlayMusic(zaduvaConfrontationMusic, kConfrontationMusicFade);
  }
  // The routine's last step. The burning of the temple is not called from here but comes through
  // the subscription to cda_LaserZaduva.
  if (zaduvaConfrontationTimeline) co_yield zaduvaConfrontationTimeline->RunTimeline();
}

}  // namespace vp
