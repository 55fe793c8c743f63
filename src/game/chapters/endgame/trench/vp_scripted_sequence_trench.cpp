#include "game/chapters/endgame/trench/vp_scripted_sequence_trench.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/endgame/trench/trench_effects.h"
#include "game/chapters/endgame/trench/trench_scene_controller.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/transform_helpers.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/dialogue/vp_dialogue_data.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/grabbing/grab_handle.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/milestones/milestone_actions.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/headset/flight/headset_ui.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/flight/pilotable_headset_autopilot_container.h"
#include "game/vehicles/headset/hazards/infinite_grid_headset_syncer.h"
#include "game/vehicles/headset/hazards/pilotable_headset_kill_plane.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/headset/sonar/scan_bar.h"
#include "game/vehicles/headset/sonar/sonar_scannable.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"
#include "game/vehicles/headset/sonar/trench_poi.h"
#include "game/vehicles/headset/sonar/trench_segment_controllers.h"

namespace vp {

namespace {

using Task = TaskSystem::AllTaksEnum;
using Stage = TrenchSceneSaveData::SequenceState;
using Passenger = PilotableHeadset::HeadsetPassengers;

constexpr float kMusicFade = 1.5f;  // seconds
constexpr float kBeforeIntro = 2.5f;
constexpr float kAfterSonarOn = 2.5f;
constexpr float kAfterSecondSonarBark = 1.5f;
constexpr float kAfterBoost = 1.0f;
constexpr float kAfterScan = 0.5f;
constexpr float kAfterRezovudovScan = 1.0f;
constexpr float kAfterBushStage = 1.0f;
constexpr float kBeforeEscape = 0.5f;
constexpr float kAfterSurge = 0.25f;
constexpr float kAfterTimelineStart = 0.5f;
constexpr float kLookAtVuziDot = 0.9f;
constexpr float kZodidaChitChat = 35.0f;
constexpr float kRezovudovChitChat = 30.0f;
constexpr float kBushChitChat = 35.0f;
constexpr float kZavodTurnDegrees = 5.0f;  // a frame, once he faces the headset
constexpr float kFakeYoleReach = 3.0f;
constexpr float kPullInTimeModifier = 15.0f;

Ref<PilotableHeadset> Headset() {
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
}

Ref<VPDialogueSource> ZozivoSource() {
  const Ref<PilotableHeadset> headset = Headset();
  const Ref<VPNpc> zozivo = headset ? headset->GetCopilot(Passenger::Zozivo) : nullptr;
  return zozivo ? zozivo->dialogueSource : nullptr;
}

void Register(const Ref<VPNpc>& npc, bool force) {
  if (npc) npc->RegisterIdent(force);
}

void Deregister(const Ref<VPNpc>& npc) {
  if (npc) npc->DeregisterIdent();
}

Ref<VPNpc> RoomieAt(const std::vector<Ref<VPNpc>>& roomies, size_t index) {
  return index < roomies.size() ? roomies[index] : nullptr;
}

}  // namespace

const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_Rotate(
    "mty_Rotate", "zavod rotates dramatically");
const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_SpawnBoardMech(
    "mty_SpawnBoardMech", "board mech spawns");
const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_GoToHeadset(
    "mty_GoToHeadset", "zavod teleports to headset");
const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_GrabControls(
    "mty_GrabControls", "zavod grabs the controls");
const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_DisableControls(
    "ph_DisableControls", "Headset controls are disabled");
const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_SwapRoommates(
    "ph_SwapRoommates", "Swaps in timeline roommates in the headset");
const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_StopAutopilotTrench(
    "ph_StopAutopilotTrench", "stops autopilot at the end of the trench timeline");
const VPCustomDialogueActionHandle VPScriptedSequenceTrench::cda_ForceRecenter(
    "ph_ForceRecenter", "Recenters the world around the headset to avoid floating point errors");

VP_DESCRIBE(VPScriptedSequenceTrench, VPSequenceBigCoroutine) {
  VP_FIELDS(genericMusic, zavodMusic, introConversation, postSonarConversation,
            enteredZodidaTileConversation, gotPingConversation, approachedMadamConversation,
            postScanZodidaConversation, enteredRezovudovTileConversation,
            nearRezovudovTileConversation, postScannedRezovudovConversation,
            enteredBushTileConversation, nearBushConversation, turnOnSonarBarks, sonarPingBarks,
            chitChat, startRezovudovScanBark, scanTutorialIntro, distanceInstructions,
            angleInstructions, speedInstructions, scanStarted, scanAborted);
  VP_FIELDS(poiManager, zodidaTileController, rezovudovSegmentController, bushSegmentController,
            killPlane, saveManager, worldRezovudov, worldRoomates, startSpawn, saveSpawns,
            fxManager, headsetSyncer, animResyncer, zavodOutsideAutopilot, zavodRotateRoot,
            outsideZavodNpc, headsetZavod, zavodKillBushTimeline, boardMechTimeline, boardMechHead,
            fakeYole, martysGrabHand, fakeHeadsetPlayerRoot, fakeHeadsetVisuals, roommatesRoot,
            objectsToTurnOnForTimeline, npcsToRegesterForTimeline, nextSceneLoad,
            zavodGrabAutopilot, runFromMechAutopilot, preTimelineConvesration, bottomLineBarks,
            bottomLineCaughtConversation);
  VP_OPERATIONS(SetZodidaTile, SetNearZodida, SetRezovudovTile, SetNearRezovudov, SetBushTile,
                SetNearBush, ResetChitChatTimer, TryPlayPingBark, RotateZavod, SpawnBoardMech,
                AddZavodToHeadset, ZavodGrabControls, AddGrabHandleAndGrabYole,
                DisableHeadsetControlAndStartPullingIn, MovePlayerToFakeHeadset, SwapRoommates,
                CleanUpGrabHandle, StopAutopilot, ResetToMech, InitAnimResyncer, AnimRecenter);
  VP_READOUT("trenchSequenceState", self.trenchSequenceState);
}

// --- Loading a stage ---

void VPScriptedSequenceTrench::LoadSequence(int state) {
  trenchSequenceState = static_cast<Stage>(state);
  const Ref<PilotableHeadset> headset = Headset();
  if (state > 0) {
    if (fakeHeadsetVisuals) fakeHeadsetVisuals->SetActive(false);
    if (poiManager) poiManager->EnableClosePoi();
    if (zodidaTileController) zodidaTileController->EnableZodida();
    if (headset) headset->ToggleSonar(true, false);
  }
  if (state > 1) {
    if (zodidaTileController) zodidaTileController->DisableZodida();
    if (headset) headset->AddCoPilot(Passenger::Zodida, true);
    if (poiManager) poiManager->EnableAllPois();
  }
  if (state > 2) {
    if (poiManager) poiManager->MarkPoIsComplete();
    if (rezovudovSegmentController) rezovudovSegmentController->DisableSegment();
    if (headset) headset->AddCoPilot(Passenger::Rezovudov, true);
  }
  if (state > 3 && bushSegmentController) bushSegmentController->EnableSegment();
  const Ref<VPSpawnPoint> spawn =
      state >= 0 && state < static_cast<int>(saveSpawns.size()) ? saveSpawns[state] : nullptr;
  if (spawn) {
    spawn->SetAsActiveReset();
    PilotableHeadsetManager::SetCheckpoint(spawn->GetTransform());
    PilotableHeadsetManager::TeleportHeadset(spawn->GetTransform());
  }
}

void VPScriptedSequenceTrench::SaveStage(SequenceState state) {
  trenchSequenceState = state;
  if (saveManager) saveManager->SaveStage(state);
}

// --- What the body plays ---

void VPScriptedSequenceTrench::PlayAsCurrent(const Ref<VPConversationBeatData>& conversation) {
  if (conversation) currentStoryConversationBeatInstance = conversation->Play(this);
}

bool VPScriptedSequenceTrench::IsCurrentStoryActive() const {
  return currentStoryConversationBeatInstance && currentStoryConversationBeatInstance->IsActive();
}

void VPScriptedSequenceTrench::StopActivePoiConversation() const {
  if (const Ref<PoiSegment> active = poiManager ? poiManager->GetActivePoi() : nullptr) {
    active->StopConversation();
  }
}

void VPScriptedSequenceTrench::PlayTutorialLine(const Ref<VPDialogueData>& line) {
  if (tutorialLine && tutorialLine->IsPlayingOrInterrupted()) tutorialLine->Stop();
  tutorialLine = line ? line->PlayImmediately(true) : nullptr;
}

void VPScriptedSequenceTrench::TryPlayPingBark() {
  if (IsCurrentStoryActive() || !sonarPingBarkInstance) return;
  sonarPingBarkInstance->TryInterrupt(false, false, false);
}

void VPScriptedSequenceTrench::ChitChatTick(float& timer, float threshold) {
  timer += Time::Delta();
  if (timer <= threshold) return;
  timer = kChitChatTimerAfterReset;
  if (chitChatBarkInstance) chitChatBarkInstance->TryInterrupt(false, false, false);
}

Routine VPScriptedSequenceTrench::C_WhileCurrentActiveUnless(
    bool VPScriptedSequenceTrench::* stopWhen) {
  while (IsCurrentStoryActive()) {
    if (this->*stopWhen) currentStoryConversationBeatInstance->Stop();
    co_yield Wait::NextFrame();
  }
}

Routine VPScriptedSequenceTrench::C_ScanCoaching() {
  const Ref<PilotableHeadset> headset = Headset();
  const Ref<SonarScanner> sonar = headset ? headset->SonarScanner() : nullptr;
  const Ref<SonarScannable> zodida =
      zodidaTileController ? zodidaTileController->GetScannable() : nullptr;
  bool introPlayed = false, distancePlayed = false, speedPlayed = false, anglePlayed = false;
  bool scanStartedPlayed = false;
  using ScanState = SonarScannable::ScannableState;
  while (zodida && zodida->State() != ScanState::Finished) {
    const bool scanning = sonar && sonar->IsScanningRoomie();
    if (scanning && !scanStartedPlayed) {
      PlayTutorialLine(scanStarted);
      scanStartedPlayed = true;
    } else if (scanStartedPlayed && !scanning) {
      PlayTutorialLine(scanAborted);
      scanStartedPlayed = false;
    }
    const bool tutorialOver = !tutorialLine || !tutorialLine->IsPlayingOrInterrupted();
    if (!tutorialLine || (tutorialOver && !scanning)) {
      float distance = 0.0f, speed = 0.0f, dot = 0.0f;
      const bool distanceOk = sonar && sonar->PassingDistance(distance);
      const bool speedOk = sonar && sonar->PassingSpeed(speed);
      const bool angleOk = sonar && sonar->PassingAngle(dot);
      if (!introPlayed) {
        PlayTutorialLine(scanTutorialIntro);
        introPlayed = true;
      } else if (!distancePlayed && !distanceOk) {
        PlayTutorialLine(distanceInstructions);
        distancePlayed = true;
      } else if (distanceOk && !speedPlayed && !speedOk) {
        PlayTutorialLine(speedInstructions);
        speedPlayed = true;
      } else if (distanceOk && speedOk && !anglePlayed && !angleOk) {
        PlayTutorialLine(angleInstructions);
        anglePlayed = true;
      }
    }
    co_yield Wait::NextFrame();
  }
}

// --- The body ---

void VPScriptedSequenceTrench::SubscribeActions() {
  const auto on = [this](const VPCustomDialogueActionHandle& action, bool once,
                         std::function<void()> work) {
    dgSubscriptions.AddGlobalSubscription(action, once,
                                          [work](const VPDialogueAction&) { work(); });
  };
  on(cda_Rotate, false, [this] { RotateZavod(); });
  on(cda_SpawnBoardMech, false, [this] { SpawnBoardMech(); });
  on(cda_GoToHeadset, false, [this] { AddZavodToHeadset(); });
  on(cda_GrabControls, false, [this] { ZavodGrabControls(); });
  on(cda_DisableControls, false, [this] { DisableHeadsetControlAndStartPullingIn(); });
  on(cda_SwapRoommates, true, [this] { SwapRoommates(); });
  on(cda_StopAutopilotTrench, false, [this] { StopAutopilot(); });
  on(cda_ForceRecenter, false, [this] { AnimRecenter(); });
}

Routine VPScriptedSequenceTrench::SequenceBody() {
  if (sonarPingBarks) sonarPingBarkInstance = sonarPingBarks->MakeInstance();
  if (chitChat) chitChatBarkInstance = chitChat->MakeInstance();
  SubscribeActions();
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->MutinyAllRoommates();
  }
  if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && genericMusic) {
    music->PlayMusic(genericMusic, kMusicFade);
  }
  const Ref<PilotableHeadset> headset = Headset();

  if (trenchSequenceState == Stage::NotStarted) {
    co_yield Wait::NextFrame();
    if (headset && startSpawn) {
      const Ref<Transform> start = startSpawn->GetTransform();
      headset->TeleportToPos(start->GetPosition(), start->GetRotation(), true);
    }
    co_yield Delay(kBeforeIntro);
    PlayAsCurrent(introConversation);
    if (currentStoryConversationBeatInstance) {
      co_yield currentStoryConversationBeatInstance->playbackCoroutine;
    }
    const BarkInstancePtr sonarBark = turnOnSonarBarks ? turnOnSonarBarks->MakeInstance() : nullptr;
    if (sonarBark) {
      sonarBark->TryInterrupt(false, false, false);
      while (sonarBark->IsPlaying()) co_yield Wait::NextFrame();
    }
    if (headset) headset->ToggleSonar(true, false);
    for (const Task task : {Task::Trench_Investigate_Points_radar, Task::Trench_Find_Zodida,
                            Task::Trench_Find_Rezovudov, Task::Trench_Find_Bush}) {
      TaskSystem::AddTask(task, Time::Now(), TaskSystem::kAppend);
    }
    co_yield Delay(kAfterSonarOn);
    if (sonarBark) sonarBark->TryInterrupt(false, false, false);
    co_yield Delay(kAfterSecondSonarBark);
    if (poiManager) poiManager->EnableClosePoi();
    const Ref<HeadsetUI> ui = headset ? headset->GetUI() : nullptr;
    while (ui && ui->GetScanBar() && !ui->GetScanBar()->anyIconVisible) co_yield Wait::NextFrame();
    if (const Ref<VPDialogueSource> zozivo = ZozivoSource()) {
      zozivo->StopAndRemoveAllDialogueFromQueue();
    }
    PlayAsCurrent(postSonarConversation);
    while (IsCurrentStoryActive()) co_yield Wait::NextFrame();

    const Ref<AnalogMechThrottle> throttle = headset ? headset->Throttle() : nullptr;
    while (throttle && !throttle->IsBoosting) {
      if (ui) {
        const Ref<VPObject> lever = throttle->GetBaseObjSafe();
        if (!lever || !lever->isGrabbed) {
          ui->EnableThrotleTutorial(true);
        } else if (throttle->IsBoostEnabled()) {
          ui->DisableThrotleTutorial();
          ui->EnableTutorialGraphic(static_cast<int>(VPInput::Hand::right));
        } else {
          ui->EnableThrotleTutorial(false);
        }
      }
      co_yield Wait::NextFrame();
    }
    if (ui) {
      ui->DisableThrotleTutorial();
      ui->DisableTutorialGraphic(static_cast<int>(VPInput::Hand::right));
    }
    Deregister(worldRezovudov);
    Deregister(RoomieAt(worldRoomates, 1));
    SaveStage(Stage::LookingForZodida);
    co_yield Delay(kAfterBoost);
  }

  while (true) {
    switch (trenchSequenceState) {
      case Stage::LookingForZodida: {
        chitChatTimer = 0.0f;
        while (poiManager && poiManager->NumPoisCompleted() < 1) {
          ChitChatTick(chitChatTimer, kZodidaChitChat);
          co_yield Wait::NextFrame();
        }
        if (zodidaTileController) zodidaTileController->EnableZodida();
        while (!inZodidasTile) {
          ChitChatTick(chitChatTimer, kZodidaChitChat);
          co_yield Wait::NextFrame();
        }
        if (poiManager) poiManager->StopPoiConversations();
        if (gotPingConversation) co_yield gotPingConversation->PlayAndAwait(this);
        if (zodidaTileController) Register(zodidaTileController->GetZodida(), false);
        StopActivePoiConversation();
        PlayAsCurrent(enteredZodidaTileConversation);
        if (currentStoryConversationBeatInstance) {
          co_yield currentStoryConversationBeatInstance->playbackCoroutine;
        }
        while (!nearZodida) co_yield Wait::NextFrame();
        if (approachedMadamConversation) co_yield approachedMadamConversation->PlayAndAwait(this);
        co_yield Run(C_ScanCoaching());
        TaskSystem::TaskWasCompleted(Task::Trench_Find_Zodida, Time::Now());
        if (tutorialLine && tutorialLine->IsPlayingOrInterrupted()) tutorialLine->Stop();
        const Ref<SonarScanner> sonar = headset ? headset->SonarScanner() : nullptr;
        while (sonar && sonar->IsScanningRoomie()) co_yield Wait::NextFrame();
        co_yield Delay(kAfterScan);
        SaveStage(Stage::LookingForRezovudov);
        Deregister(RoomieAt(worldRoomates, 1));
        if (headset) Register(headset->GetCopilot(Passenger::Zodida), false);
        [[fallthrough]];
      }
      case Stage::LookingForRezovudov: {
        if (poiManager) poiManager->EnableAllPois();
        StopActivePoiConversation();
        PlayAsCurrent(postScanZodidaConversation);
        if (currentStoryConversationBeatInstance) {
          co_yield currentStoryConversationBeatInstance->playbackCoroutine;
        }
        float timer = 0.0f;
        while (poiManager && poiManager->NumPoisCompleted() <= 2 &&
               !poiManager->AllPoisCompleted()) {
          ChitChatTick(timer, kRezovudovChitChat);
          co_yield Wait::NextFrame();
        }
        if (rezovudovSegmentController) rezovudovSegmentController->EnableSegment();
        co_yield Run(C_WhileCurrentActiveUnless(&VPScriptedSequenceTrench::inRezovudovsTile));
        while (!inRezovudovsTile) co_yield Wait::NextFrame();
        Register(worldRezovudov, false);
        StopActivePoiConversation();
        PlayAsCurrent(enteredRezovudovTileConversation);
        co_yield Run(C_WhileCurrentActiveUnless(&VPScriptedSequenceTrench::nearRezovudov));
        while (!nearRezovudov) co_yield Wait::NextFrame();
        StopActivePoiConversation();
        PlayAsCurrent(nearRezovudovTileConversation);
        const Ref<SonarScanner> sonar = headset ? headset->SonarScanner() : nullptr;
        bool scanning = false;
        while (IsCurrentStoryActive()) {
          scanning = sonar && sonar->IsScanningRoomie();
          if (scanning) currentStoryConversationBeatInstance->Stop();
          co_yield Wait::NextFrame();
        }
        while (sonar && !sonar->IsScanningRoomie()) co_yield Wait::NextFrame();
        if (startRezovudovScanBark) {
          if (const BarkInstancePtr bark = startRezovudovScanBark->MakeInstance()) {
            bark->TryInterrupt(false, false, false);
          }
        }
        while (sonar && sonar->IsScanningRoomie()) co_yield Wait::NextFrame();
        co_yield Delay(kAfterRezovudovScan);
        Deregister(RoomieAt(worldRoomates, 2));
        co_yield Wait::NextFrame();
        if (headset) Register(headset->GetCopilot(Passenger::Rezovudov), true);
        TaskSystem::TaskWasCompleted(Task::Trench_Find_Rezovudov, Time::Now());
        PlayAsCurrent(postScannedRezovudovConversation);
        if (currentStoryConversationBeatInstance) {
          co_yield currentStoryConversationBeatInstance->playbackCoroutine;
        }
        SaveStage(Stage::LookingForBush);
        co_yield Delay(kAfterBushStage);
        continue;
      }
      case Stage::LookingForBush: {
        if (bushSegmentController) bushSegmentController->EnableSegment();
        float timer = 0.0f;
        while (!inBushsTile) {
          ChitChatTick(timer, kBushChitChat);
          co_yield Wait::NextFrame();
        }
        if (poiManager) poiManager->StopPoiConversations();
        if (zavodKillBushTimeline) zavodKillBushTimeline->RunTimeline();
        PlayAsCurrent(enteredBushTileConversation);
        co_yield Run(C_WhileCurrentActiveUnless(&VPScriptedSequenceTrench::nearBush));
        while (!nearBush) co_yield Wait::NextFrame();
        if (const Ref<VPMusicManager> music = VPMusicManager::Find(); music && zavodMusic) {
          music->PlayMusic(zavodMusic, kMusicFade);
        }
        StopActivePoiConversation();
        trenchSequenceState = Stage::RunningFromBoardMech;
        [[fallthrough]];
      }
      case Stage::RunningFromBoardMech: {
        if (zavodKillBushTimeline && !zavodKillBushTimeline->IsPlayingOrPaused()) {
          zavodKillBushTimeline->RunTimeline();
        }
        if (headset) headset->SetCanDie(false);
        SaveStage(Stage::RunningFromBoardMech);
        const Ref<VPNpc> vuzi = RoomieAt(worldRoomates, 3);
        const Ref<Transform> camera = VPCameraAccess::Get().GetMainCameraTransform();
        while (vuzi && camera &&
               !QuarnTools::IsLookingAt(*camera, vuzi->GetTransform()->GetPosition(),
                                        kLookAtVuziDot)) {
          co_yield Wait::NextFrame();
        }
        TaskSystem::TaskWasCompleted(Task::Trench_Find_Bush, Time::Now());
        TaskSystem::AddTask(Task::Trench_Take_In_Stow, Time::Now(), TaskSystem::kAppend);
        PlayAsCurrent(nearBushConversation);
        if (bushSegmentController) bushSegmentController->FirstLoopComplete();
        if (currentStoryConversationBeatInstance) {
          co_yield currentStoryConversationBeatInstance->playbackCoroutine;
        }
        while (headset && headset->MovingToAutoPilotTarget()) co_yield Wait::NextFrame();
        co_yield Delay(kBeforeEscape);
        co_yield Run(C_Escape());
        co_return;
      }
      default:
        break;
    }
    break;
  }
  // A stage outside the story's goes straight on to the next milestone.
  if (headset) headset->StopAutopilot();
  if (nextSceneLoad) nextSceneLoad->LoadMilestone([this] { ResetToMech(); });
  MarkSeen();
  MarkFinished();
}

// --- The escape ---

Routine VPScriptedSequenceTrench::C_Escape() {
  const Ref<PilotableHeadset> headset = Headset();
  if (zavodKillBushTimeline) zavodKillBushTimeline->StopTimeline();
  TaskSystem::TaskWasCompleted(Task::Trench_Take_In_Stow, Time::Now());
  if (killPlane) killPlane->SetEnabled(false);
  if (headset) headset->StopAutopilot();
  if (headsetSyncer) headsetSyncer->SetEnabled(false);
  if (fxManager) fxManager->DoPropSurge();
  co_yield Delay(kAfterSurge);

  MovePlayerToFakeHeadset();
  SwapRoommates();
  InitAnimResyncer();
  AnimRecenter();
  const RoutineHandle timeline = StartTimeline();
  co_yield Delay(kAfterTimelineStart);

  if (fxManager) fxManager->DisablePostProcessing();
  while (timeline.IsActive()) co_yield Wait::NextFrame();

  if (headset) headset->StopAutopilot();
  if (nextSceneLoad) nextSceneLoad->LoadMilestone([this] { ResetToMech(); });
  MarkSeen();
  MarkFinished();
}

void VPScriptedSequenceTrench::RotateZavod() {
  GlobalCoroutineContainer::AddThread(C_RotateZavod(), this);
}

Routine VPScriptedSequenceTrench::C_RotateZavod() {
  const Ref<PilotableHeadset> headset = Headset();
  if (!zavodRotateRoot || !headset) co_return;
  const auto facing = [this, headset] {
    Vec3 toHeadset = headset->GetTransform()->GetPosition() - zavodRotateRoot->GetPosition();
    toHeadset.y = 0.0f;
    return toHeadset.LengthSquared() > 0.0f ? Quat::LookRotation(toHeadset, Vec3::Up())
                                            : zavodRotateRoot->GetRotation();
  };
  const Quat start = zavodRotateRoot->GetRotation();
  const Quat target = facing();
  for (float timer = 0.0f; timer <= 1.0f;) {
    timer += Time::Delta();
    zavodRotateRoot->SetRotation(Slerp(start, target, Math::Clamp01(timer)));
    co_yield Wait::NextFrame();
  }
  while (zavodRotateRoot && zavodRotateRoot->GetSceneObject()->IsActiveInHierarchy()) {
    zavodRotateRoot->SetRotation(
        RotateTowards(zavodRotateRoot->GetRotation(), facing(), kZavodTurnDegrees));
    co_yield Wait::NextFrame();
  }
}

void VPScriptedSequenceTrench::SpawnBoardMech() {
  if (boardMechHead) boardMechHead->SetActive(true);
}

void VPScriptedSequenceTrench::AddZavodToHeadset() {
  if (fxManager) fxManager->DoPropSurge();
  if (outsideZavodNpc) {
    outsideZavodNpc->DeregisterIdent();
    outsideZavodNpc->GetSceneObject()->SetActive(false);
  }
  if (headsetZavod) {
    headsetZavod->GetSceneObject()->SetActive(true);
    headsetZavod->RegisterIdent(false);
  }
}

void VPScriptedSequenceTrench::ZavodGrabControls() {
  if (!fakeYole) return;
  fakeYole->SetOverridePositionTarget(martysGrabHand);
  fakeYole->SetMaxDistance(kFakeYoleReach);
}

void VPScriptedSequenceTrench::AddGrabHandleAndGrabYole() {
  if (fakeYole) fakeYole->SetOverridePositionTarget(martysGrabHand);
}

void VPScriptedSequenceTrench::DisableHeadsetControlAndStartPullingIn() {
  if (fxManager) fxManager->EnablePostProcessing();
  if (const Ref<PilotableHeadset> headset = Headset()) {
    headset->DropAndDisableYoleAndThrottleAndKey(false);
  }
  if (zavodOutsideAutopilot) zavodOutsideAutopilot->StartAutoPilot(false, kPullInTimeModifier);
}

void VPScriptedSequenceTrench::MovePlayerToFakeHeadset() {
  if (fakeYole) fakeYole->InitializeRings(VPSpaces::World);
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  if (player && player->playerRoot && player->playerRoot->GetParent() && fakeHeadsetPlayerRoot) {
    const Ref<Transform> rig = player->playerRoot->GetParent();
    playerHomeParent = rig->GetParent();
    rig->SetParent(fakeHeadsetPlayerRoot);
  }
  if (fakeHeadsetVisuals) fakeHeadsetVisuals->SetActive(true);
  PilotableHeadsetManager::DisableHeadset();
}

void VPScriptedSequenceTrench::SwapRoommates() {
  if (const Ref<PilotableHeadset> headset = Headset()) {
    for (const Passenger seat :
         {Passenger::Zozivo, Passenger::Zodida, Passenger::Rezovudov, Passenger::Zavod}) {
      if (const Ref<VPNpc> copilot = headset->GetCopilot(seat)) {
        copilot->DeregisterIdent();
        copilot->GetSceneObject()->SetActive(false);
      }
    }
  }
  if (roommatesRoot) roommatesRoot->SetActive(true);
  for (const Ref<SceneObject>& object : objectsToTurnOnForTimeline) {
    if (object) object->SetActive(true);
  }
  for (const Ref<VPNpc>& npc : npcsToRegesterForTimeline) {
    if (!npc) continue;
    if (!npc->GetSceneObject()->IsActiveSelf()) npc->GetSceneObject()->SetActive(true);
    npc->RegisterIdent(true);
  }
}

void VPScriptedSequenceTrench::CleanUpGrabHandle() {
  const Ref<PilotableHeadset> headset = Headset();
  const Ref<YoleObjBehavior> yole = headset ? headset->Yole() : nullptr;
  if (!yole) return;
  if (const auto handle = yole->FindComponent<GrabHandle>()) Destroy(handle);
  yole->ClearOverridePositionTarget();
}

void VPScriptedSequenceTrench::StopAutopilot() {
  if (const Ref<PilotableHeadset> headset = Headset()) headset->StopAutopilot();
}

void VPScriptedSequenceTrench::ResetToMech() {
  ReturnPlayerFromFakeHeadset();
  PilotableHeadsetManager::ResetBeforeMerge();
}

void VPScriptedSequenceTrench::ReturnPlayerFromFakeHeadset() {
  // The stand-in headset belongs to this scene: left in it, the player would be unloaded with it.
  const Ref<VPPlayer> player = VPPlayerGlobals::I ? VPPlayerGlobals::I->player : nullptr;
  const Ref<Transform> rig =
      player && player->playerRoot ? player->playerRoot->GetParent() : nullptr;
  if (rig && fakeHeadsetPlayerRoot && rig->GetParent() == fakeHeadsetPlayerRoot) {
    rig->SetParent(playerHomeParent);
  }
  playerHomeParent = nullptr;
}

RoutineHandle VPScriptedSequenceTrench::StartTimeline() {
  return boardMechTimeline ? boardMechTimeline->RunTimeline() : RoutineHandle();
}

void VPScriptedSequenceTrench::InitAnimResyncer() {
  if (animResyncer) animResyncer->InitPositionSync();
}

void VPScriptedSequenceTrench::AnimRecenter() {
  if (animResyncer) animResyncer->ResyncPosition();
}

void VPScriptedSequenceTrench::CleanUpSequence() {
  if (fxManager) fxManager->DisablePostProcessing();
  CleanUpGrabHandle();
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
