/*
 * Teaches the player the scrunch bud at the gap, from finding the supply room to crossing the
 * platforms. The body runs its numbered steps strictly one after another, and each step polls
 * triggers, the bud's state or the vacuumed parts until the player has done what it asks.
 * Alongside it, EveryFrame repeats the last remembered line after a long absence, and event
 * handlers react to falls, bud deploys and an early arrival at the end. They share the remembered
 * line and a few latched flags. CleanUpSequence undoes restrictions, triggers and listeners
 * wherever the lesson stopped.
 */
#include "game/chapters/spa/trials/scrunch_bud_tutorial_sequence.h"

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/spa/hub/spa_save_progressor.h"
#include "game/characters/daverud/daverud_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_playback_instance.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/framework/enemy_encounter_group.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/mech/display/mech_ui.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/roommates/roommate_coordinator.h"
#include "game/objects/doors/vp_door.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_directory.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/time/vp_time_info.h"
#include "game/story/tasks/task_system.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "game/tools/vacuum_room/vacuum_story_props.h"

namespace vp {

VP_DESCRIBE(ScrunchBudTutorialSequence, VPSequenceBigCoroutine) {
  VP_FIELDS(_000_atTheGapTrigger, dg_000_infoCantMakeJump, dg_000_infoCantMakeJumpRoro,
            _005_atTheGapFallTrigger, dg_005_scoldJumpFail, dg_005_scoldJumpFailRoro,
            dg_010_lookForSupplyRoom, dg_011_scoldVacuumObstacles, dg_011_scoldTooSlowToFind1,
            dg_011_scoldTooSlowToFind2, _015_supplyRoomInsideTrigger,
            _015_supplyRoomObjectsToVacuum, dg_015_cueGoInsideSupplyRoom, dg_015_cueVacuumParts,
            dg_015_scoldVacuumParts, dg_018_cueHeadBackToJump, dg_019_inProgressBuild,
            dg_020_cueReadyForTutorial, dg_025_cueMechPossessionMode, dg_027_cueMechPossessionMode);
  VP_FIELDS(dg_030_infoScrunchBudTool, dg_035_barkPullBack, dg_040_cueAimBudAtTarget,
            dg_045_cueRelease, dg_045_scoldTryAgain, dg_050_cueAimPGRAtBud, dg_055_cheerScrunching,
            dg_065_infoThatsWhereWeCameFrom, dg_070__cueKeepGoing, _scrunchBudLandingTargetVisual,
            _colliderForScrunchBudToHit, _061_platform1Trigger, _062_platform2Trigger,
            _065_thatsWhereWeCameFromTrigger, _070_letsKeepGoingTrigger, _forceEndSequenceTrigger,
            _almostTryAgainForceTurnOffTrigger, _startSecondEnemyEncounterOvelEvent, _firstEEG,
            _secondEEG, _hintObjectPlatform1, _hintObjectPlatform2, _hintObjectPlatform3End);
  VP_FIELDS(spaSave, preservation, roroBarkTriggers, _verboseLogging, _tempRoroDisabled);
  VP_OPERATIONS(EnableHintObjects, RoroEntered, OnPlayerFallLikeAMoron, OnPlayerReachEnd,
                OnAlmostTryAgainForceTurnOff);
  VP_READOUT("budHitTarget", self.IsBudHitTarget());
}

namespace {

using Graphic = MechUI::TutorialGraphic;
using Hand = VPInput::Hand;
using Task = AllTaksEnum;
using Ability = VPRestrictableAbility;

// Looked up by name in _020, so it must match the scene object's name exactly. If nothing is
// found, the walk back to the seat is skipped.
constexpr char kBackseatSpot[] = "Controls Right Outer Backseat Spot";
constexpr float kEndWait = 5.0f;  // seconds before a reached end closes the lesson

// Showing and hiding both use the left hand, so a graphic turned on here can be turned off here.
// Without the mech's UI the call does nothing.
void SetGraphic(Graphic graphic, bool shown) {
  const Ref<MechUI> ui = MechUI::GetInstance();
  if (!ui) return;
  if (shown) {
    ui->EnableTutorialGraphic(graphic, Hand::left);
  } else {
    ui->DisableTutorialGraphic(graphic, Hand::left);
  }
}

// Gives null as soon as one link of the chain is missing, for example before the globals exist.
// Callers have to test the result.
Ref<InteriorSequenceVacuumRoomController> VacuumRoom() {
  const Ref<InteriorQuestManager> quests =
      VPGlobals::I ? VPGlobals::I->interiorQuestManager : nullptr;
  return quests ? quests->VacuumRoomController() : nullptr;
}

// An unset trigger reads as not entered, so a wait that depends on it goes on.
bool Inside(const Ref<MechCollisionTrigger>& trigger) { return trigger && trigger->IsMechInside(); }

}  // namespace

// --- Helpers ---

void ScrunchBudTutorialSequence::VerboseLog(std::string_view message) const {
  if (_verboseLogging) Log::Info("{}: {}", GetSceneObject()->GetName(), message);
}

// Looked up afresh on each use and never stored, since the mech or its claw tool may be absent.
// Callers have to handle null.
Ref<ScrunchBud> ScrunchBudTutorialSequence::Bud() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech && mech->clawManipulatorTool ? mech->clawManipulatorTool->scrunchBud : nullptr;
}

bool ScrunchBudTutorialSequence::DaverudSpeaking() const {
  return _daverudNpc && _daverudNpc->dialogueSource && _daverudNpc->dialogueSource->IsPlaying();
}

// Stops the current line only; the queue keeps its entries, unlike in DaverudSays.
void ScrunchBudTutorialSequence::SilenceDaverud() {
  if (_daverudNpc && _daverudNpc->dialogueSource) _daverudNpc->dialogueSource->StopCurrent();
}

// The interrupting way to speak: cuts the current line, empties the queue and then plays. It does
// not touch _lastPlayedDialogueData, so a scold spoken through it does not become the line that
// EveryFrame repeats. Null means that nothing was played.
DialogueInstancePtr ScrunchBudTutorialSequence::DaverudSays(const Ref<VPDialogueData>& line) {
  if (!_daverudNpc || !_daverudNpc->dialogueSource || !line) return nullptr;
  _daverudNpc->dialogueSource->StopCurrent();
  _daverudNpc->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  return _daverudNpc->dialogueSource->PlayDialogueImmediately(line);
}

// The same interruption as DaverudSays, but the caller can wait for the line to end. If the
// speaker or the line is missing, the empty coroutine lets the caller's co_yield pass, so an unset
// line cannot hold up the lesson.
RoutineHandle ScrunchBudTutorialSequence::DaverudSaysAndWaits(const Ref<VPDialogueData>& line) {
  if (!_daverudNpc || !_daverudNpc->dialogueSource || !line) {
    return GlobalCoroutineContainer::EmptyCoroutine();
  }
  _daverudNpc->dialogueSource->StopCurrent();
  _daverudNpc->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  return _daverudNpc->dialogueSource->PlayAndAwaitDialogue(line);
}

// Leaves the queue alone. With `remember` the line is stored even if it cannot be played now, so
// it also replaces the previous line to repeat after an absence.
DialogueInstancePtr ScrunchBudTutorialSequence::DaverudPlays(const Ref<VPDialogueData>& line,
                                                             bool remember) {
  if (remember) _lastPlayedDialogueData = line;
  if (!_daverudNpc || !_daverudNpc->dialogueSource || !line) return nullptr;
  return _daverudNpc->dialogueSource->PlayDialogueImmediately(line);
}

// Called again between the steps of the body, because walking and building may have turned his
// attention elsewhere.
void ScrunchBudTutorialSequence::LookAtPlayer() {
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  if (!_daverudNpc || !_daverudNpc->locomotion || !globals || !globals->playerCamera) return;
  if (const Ref<NpcAttentionController> look = _daverudNpc->locomotion->GetLookAt()) {
    look->SetTarget(VPSpatialTarget(globals->playerCamera->GetTransform()));
  }
}

void ScrunchBudTutorialSequence::SetTrigger(const Ref<MechCollisionTrigger>& trigger, bool active) {
  if (trigger) trigger->GetSceneObject()->SetActive(active);
}

// Step 0 hides the three hints, 1 to 3 show just that one, and -1 shows them together. With step
// 2, index 1 matches and _hintObjectPlatform2 alone stays on.
void ScrunchBudTutorialSequence::EnableHintObjects(int step) {
  const Ref<Transform> hints[] = {_hintObjectPlatform1, _hintObjectPlatform2,
                                  _hintObjectPlatform3End};
  for (int i = 0; i < 3; ++i) {
    if (hints[i]) hints[i]->GetSceneObject()->SetActive(step == -1 || step == i + 1);
  }
}

bool ScrunchBudTutorialSequence::IsPlayerAtControls() {
  return VPGlobals::GetBodyMode() == BodyMode::Mech;
}

// Vacuumed enemy shards count just like the supply-room parts, but the total is measured against
// the number of parts alone. With 4 parts listed, 1 part and 2 shards inside give 3 / 4 = 0.75.
bool ScrunchBudTutorialSequence::AreScrunchBudPartsVacuumed() {
  int inside = 0;
  for (const Ref<VPObject>& shard : VPEnemy::allEnemyShards) {
    if (shard && shard->isInside) ++inside;
  }
  for (const Ref<VPObject>& part : _015_supplyRoomObjectsToVacuum) {
    if (part && part->isInside) ++inside;
  }
  // An empty list would mean a division by zero, so it gives a ratio of 0 instead.
  const float ratio =
      _015_supplyRoomObjectsToVacuum.empty()
          ? 0.0f
          : static_cast<float>(inside) / static_cast<float>(_015_supplyRoomObjectsToVacuum.size());
  VerboseLog(fmt::format("Parts vacuumed ratio: {}", ratio));
  return ratio > k_partsRatio;
}

bool ScrunchBudTutorialSequence::IsPlayerAimingAtCorrectPlace() {
  const Ref<ScrunchBud> bud = Bud();
  // Without a bud or a target the answer is no, so the aiming step keeps waiting until both exist.
  if (!bud || !_colliderForScrunchBudToHit) return false;
  const Vec3 budPos = bud->GetTransform()->GetPosition();
  const Vec3 target = _colliderForScrunchBudToHit->GetTransform()->GetPosition();
  if (Dot(bud->AimPosition - budPos, target - budPos) <= k_aimDot) return false;
  VerboseLog("point is inside collider");
  return true;
}

// Tests the position of whatever the bud has hooked, not that of the bud itself. A bud that has
// hooked nothing counts as a miss. The result holds for this moment only; the deploy handler
// latches it in _budHitTarget.
bool ScrunchBudTutorialSequence::BudHitTarget() {
  const Ref<ScrunchBud> bud = Bud();
  if (bud && bud->HookTarget && _colliderForScrunchBudToHit &&
      _colliderForScrunchBudToHit->GetBounds().Contains(
          bud->HookTarget->GetTransform()->GetPosition())) {
    VerboseLog("point is inside collider");
    return true;
  }
  VerboseLog("missed");
  return false;
}

// May be called repeatedly and from several places: the end of the deploy step, the turn-off
// trigger, the early end and the clean-up. The flag makes later calls do nothing, and it is
// cleared even when the bud no longer exists.
void ScrunchBudTutorialSequence::DetachDeployListener() {
  if (!deployListened) return;
  deployListened = false;
  if (const Ref<ScrunchBud> bud = Bud()) {
    bud->DeployedEvent.Remove(*this, &ScrunchBudTutorialSequence::ScrunchBudOnDeployedEvent);
  }
}

// --- First frame and every frame ---

void ScrunchBudTutorialSequence::WhenStarted() {
  VPSequenceBigCoroutine::WhenStarted();
  Ref<VPNpc> found;
  // The directory hands out a general NPC, which is narrowed to DaverudNpc here. The result is
  // empty if the registered NPC is of another kind.
  if (VPDirectory::GetReference(NpcIdentity::Daverud, found)) _daverudNpc = found.As<DaverudNpc>();
  if (!_tempRoroDisabled && VPDirectory::GetReference(NpcIdentity::Roro, found)) _roroNpc = found;
  if (!_daverudNpc) Log::Error("Cannot find daverud NPC!");
  if (!_roroNpc) Log::Error("Cannot find Roro NPC!");
  if (!_colliderForScrunchBudToHit) Log::Error("Cannot find scrunchbud target collider!");

  // These triggers start switched off, and the steps turn them on when they need them, so walking
  // through one early has no effect. _forceEndSequenceTrigger is left out because its handler is
  // meant to work from the start.
  for (const Ref<MechCollisionTrigger>& trigger :
       {_almostTryAgainForceTurnOffTrigger, _000_atTheGapTrigger, _005_atTheGapFallTrigger,
        _015_supplyRoomInsideTrigger, _065_thatsWhereWeCameFromTrigger, _070_letsKeepGoingTrigger,
        _061_platform1Trigger, _062_platform2Trigger}) {
    SetTrigger(trigger, false);
  }
  if (_scrunchBudLandingTargetVisual) _scrunchBudLandingTargetVisual->SetActive(false);
  EnableHintObjects(0);
  _lastPlayedDialogueData = nullptr;
  for (const Ref<VPObject>& part : _015_supplyRoomObjectsToVacuum) {
    if (part) part->isConsumable = true;
  }
  if (_forceEndSequenceTrigger) {
    _forceEndSequenceTrigger->OnPlayerEnter.Add(*this,
                                                &ScrunchBudTutorialSequence::OnPlayerReachEnd);
  }
  // Only created here. It starts to restrict something when _010 registers it with the ability
  // permissions.
  _restrictionController = GetSceneObject()->AddComponent<RestrictionController>();
}

// Measures how long the player was away from the mech's main room and, after a long absence,
// repeats the last remembered line. It works only while the sequence is playing, so a paused or
// finished lesson stays quiet.
void ScrunchBudTutorialSequence::EveryFrame() {
  if (playbackState != PlaybackState::Playing) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!rooms || !mech) return;
  const bool inMainRoom = rooms->currentInsideRoom == mech->MainRoom;
  if (!inMainRoom) {
    // The time is taken on the first frame outside only. Without this test it would be renewed on
    // each frame, and the absence would seem to last no longer than a frame.
    if (!_playerLeftMainRoom) {
      VerboseLog("PLayer left the main room");
      _playerLeftMainRoom = true;
      _timeSincePlayerLeftMainRoom = Time::Now();
    }
    return;
  }
  if (!_playerLeftMainRoom) return;
  const float now = Time::Now();
  VerboseLog(
      fmt::format("PLayer came back to the main room. Time left: {}, Time now: {}, Difference: {} ",
                  _timeSincePlayerLeftMainRoom, now, now - _timeSincePlayerLeftMainRoom));
  // If he is already talking on the player's return, nothing is repeated, however long the absence
  // was.
  if (_lastPlayedDialogueData && !DaverudSpeaking()) {
    if (now - _timeSincePlayerLeftMainRoom > k_absenceReplay) {
      DaverudSays(_lastPlayedDialogueData);
    } else {
      VerboseLog("Player came back too soon");
    }
  }
  // Cleared whether or not a line was repeated, so one absence is judged once, on the first frame
  // back.
  _playerLeftMainRoom = false;
}

// --- The body ---

Routine ScrunchBudTutorialSequence::SequenceBody() {
  VerboseLog("Starting the Scrunch Bud Tutorial");
  // Hooked before the bark instance is made, which is harmless because RoroEntered tests for an
  // empty instance.
  for (const Ref<MechCollisionTrigger>& trigger : roroBarkTriggers) {
    if (trigger) trigger->OnPlayerEnter.Add(*this, &ScrunchBudTutorialSequence::RoroEntered);
  }
  if (preservation) preservationInstance = preservation->MakeInstance();
  // The sequence itself is the key of this hold on the roommates' idling, and the clean-up
  // releases it with the same key.
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->AddIdleRestricter(this);
  }
  LookAtPlayer();
  // The steps depend on this order: the parts have to be inside before the bud is built, and the
  // bud has to be unlocked before its lesson begins. The pauses between them keep the lines apart.
  co_yield Run(_010_WaitForPlayerToArriveAtSupplyRoom());
  co_yield Run(_015_PlayerVacuumParts());
  LookAtPlayer();
  co_yield Delay(1.0f);
  co_yield Run(_020_WaitForDaverudToBuildScrunchbud());
  co_yield Delay(1.0f);
  LookAtPlayer();
  co_yield Run(_030_WaitForPlayerToGoInMechPossessionMode());
  co_yield Delay(1.0f);
  LookAtPlayer();
  co_yield Run(_040_ScrunchbudDeployTutorial());
  LookAtPlayer();
  SetGraphic(Graphic::ThumbstickDown, false);
  co_yield Run(_050_ScrunchbudGrabTargetTutorial());
}

// Blocks the bud, then waits for the player to reach the supply room, with warnings and reminders
// on the way. It ends only through the supply-room trigger.
Routine ScrunchBudTutorialSequence::_010_WaitForPlayerToArriveAtSupplyRoom() {
  VerboseLog("Waiting for player to go inside the security drone supply");
  if (_restrictionController) {
    // The block lasts until _030 lifts it at the controls. restrictionRegistered tells the
    // clean-up whether there is a registration to remove.
    _restrictionController->SetRestriction(Ability::ScrunchBud);
    VPAbilityPermission::Instance().AddRestricter(_restrictionController);
    restrictionRegistered = true;
  }
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const auto vacCount = [mech] {
    return mech && mech->vacuumTool ? mech->vacuumTool->GetShopVacCount() : 0;
  };
  // Only what is vacuumed from now on counts as clearing obstacles. With 3 items at the start and
  // 8 now, the difference compared with k_obstacleMargin is 5.
  const int startCount = vacCount();
  float reminderTimer = 0.0f;
  bool obstaclesCleared = false;
  bool gapWarningPlayed = false;
  bool firstTooSlow = true;

  SetTrigger(_000_atTheGapTrigger, true);
  SetTrigger(_005_atTheGapFallTrigger, true);
  if (_005_atTheGapFallTrigger) {
    _005_atTheGapFallTrigger->OnPlayerEnter.Add(
        *this, &ScrunchBudTutorialSequence::OnPlayerFallLikeAMoron);
  }
  SetTrigger(_015_supplyRoomInsideTrigger, true);
  TaskSystem::AddTask(Task::Wellness_Find_a_way_across, Time::Now(), TaskSystem::kAppend);

  while (true) {
    // Tested first in each pass, so arriving in the room takes precedence over the gap warning and
    // the reminders.
    if (Inside(_015_supplyRoomInsideTrigger)) {
      SetTrigger(_000_atTheGapTrigger, false);
      for (const Ref<VPObject>& part : _015_supplyRoomObjectsToVacuum) {
        if (part) part->isConsumable = true;
      }
      SetTrigger(_015_supplyRoomInsideTrigger, false);
      // The loop does not run again after this point, so no reminder can cut into the lines that
      // follow.
      co_yield Delay(1.0f);
      co_yield DaverudSaysAndWaits(dg_015_cueGoInsideSupplyRoom);
      TaskSystem::AddTask(Task::Wellness_Help_Vudav_spare_parts, Time::Now(), TaskSystem::kAppend);
      // The parts may have been picked up before the request. The line asking for them is then
      // left out, and _015 finds its condition already met.
      if (AreScrunchBudPartsVacuumed()) {
        VerboseLog("Player vacuumed objects early so no need to play that dialogue");
      } else {
        DaverudPlays(dg_015_cueVacuumParts, false);
        VerboseLog("Nudge player to vacuum the parts");
      }
      co_yield Wait::NextFrame();
      co_return;
    }
    // Given once. The exchange is awaited inside the loop, so reminderTimer stands still while it
    // lasts, and the hint about the supply room comes only after Daverud has fallen silent.
    if (!_warnedCantMakeThatJump && Inside(_000_atTheGapTrigger)) {
      VerboseLog("Warning player about the gap");
      _warnedCantMakeThatJump = true;
      if (!_tempRoroDisabled && _roroNpc && _roroNpc->dialogueSource &&
          dg_000_infoCantMakeJumpRoro) {
        co_yield _roroNpc->dialogueSource->PlayAndAwaitDialogue(dg_000_infoCantMakeJumpRoro);
      }
      co_yield DaverudSaysAndWaits(dg_000_infoCantMakeJump);
      co_yield Delay(3.0f);
      while (DaverudSpeaking()) co_yield Wait::NextFrame();
      DaverudSays(dg_010_lookForSupplyRoom);
      gapWarningPlayed = true;
    }
    // Until enough has been vacuumed, the timer leads to the line about obstacles. Its reset to
    // zero also keeps the next test from speaking on the same frame.
    if (!obstaclesCleared) {
      if (vacCount() - startCount > k_obstacleMargin) {
        obstaclesCleared = true;
      } else if (reminderTimer > k_findReminder) {
        reminderTimer = 0.0f;
        DaverudSays(dg_011_scoldVacuumObstacles);
      }
    }
    if (reminderTimer > k_findReminder) {
      // Scolding for slowness makes sense only after the player has been told to look for the
      // room. Before that the timer merely starts again.
      if (gapWarningPlayed) {
        // The first reminder uses one line, and the later ones repeat the other.
        DaverudSays(firstTooSlow ? dg_011_scoldTooSlowToFind1 : dg_011_scoldTooSlowToFind2);
        firstTooSlow = false;
      }
      reminderTimer = 0.0f;
    }
    reminderTimer += Time::Delta();
    co_yield Wait::NextFrame();
  }
}

// Tests before counting time, so a player who already has the parts goes straight on to the
// closing line without a reminder.
Routine ScrunchBudTutorialSequence::_015_PlayerVacuumParts() {
  float timer = 0.0f;
  while (true) {
    if (AreScrunchBudPartsVacuumed()) {
      co_yield Delay(1.0f);
      co_yield DaverudSaysAndWaits(dg_018_cueHeadBackToJump);
      TaskSystem::TaskWasCompleted(Task::Wellness_Help_Vudav_spare_parts, Time::Now());
      VerboseLog("Parts are vacuumed");
      co_return;
    }
    // Adds up frame times, so the scold comes back at regular intervals for as long as parts are
    // missing.
    timer += Time::Delta();
    if (timer > k_partsReminder) {
      timer = 0.0f;
      DaverudSays(dg_015_scoldVacuumParts);
      VerboseLog("Scold player to vacuum the parts");
    }
    co_yield Wait::NextFrame();
  }
}

// Sends Daverud to the vacuum room, plays the building sounds behind a locked door and brings him
// back to his seat. A missing actor, target or sound skips its own part only, and the ability is
// unlocked at the end if the save data is there.
Routine ScrunchBudTutorialSequence::_020_WaitForDaverudToBuildScrunchbud() {
  VerboseLog("Wait for Daverud build sounds to finish");
  const Ref<SceneObject> backseat = Scenes::FindObject(kBackseatSpot);
  co_yield Delay(1.0f);
  VerboseLog("Dialogue Pause Finished");
  if (_startSecondEnemyEncounterOvelEvent.HasListeners()) {
    _startSecondEnemyEncounterOvelEvent.Raise();
  } else {
    Log::Error("_startSecondEnemyEncounterOvelEvent is null!");
  }
  const Ref<InteriorSequenceVacuumRoomController> vacuumRoom = VacuumRoom();
  // Both the walker and the destination have to exist. The walk is awaited, so the door is not
  // locked before he has arrived.
  if (_daverudNpc && _daverudNpc->locomotion && vacuumRoom &&
      vacuumRoom->GetNpcMoveTargetVacuumRoomCenter()) {
    co_yield _daverudNpc->locomotion->AssignAndAwaitMovementTask(
        VPSpatialTarget(vacuumRoom->GetNpcMoveTargetVacuumRoomCenter()), true);
  }
  VerboseLog("Move 1 Finished");
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  const Ref<VPDoor> door = mech ? mech->DoorMainroomVacuum : nullptr;
  // Keeps the player out while he builds. The spoken line below sets how long that lasts; without
  // it the door opens again at once.
  if (door) door->SetLocked(true);
  if (vacuumRoom) {
    if (const Ref<VPAudioEvent> lock = vacuumRoom->GetLockAudioEvent()) lock->PlayOnSelf();
    if (const Ref<VPAudioEvent> build = vacuumRoom->GetSfxBuildSounds()) build->PlayOnSelf();
  }
  if (_daverudNpc && _daverudNpc->dialogueSource && dg_019_inProgressBuild) {
    co_yield _daverudNpc->dialogueSource->PlayAndAwaitDialogue(dg_019_inProgressBuild);
  }
  VerboseLog("Audio 1 Finished");
  if (door) door->SetLocked(false);
  // The unlock sound belongs to the door opening above, so it plays before he walks back through.
  if (vacuumRoom) {
    if (const Ref<VPAudioEvent> unlock = vacuumRoom->GetUnlockAudioEvent()) unlock->PlayOnSelf();
  }
  if (_daverudNpc && _daverudNpc->locomotion && backseat) {
    co_yield _daverudNpc->locomotion->AssignAndAwaitMovementTask(VPSpatialTarget(backseat), true);
  }
  VerboseLog("Move 2 Finished");
  co_yield Delay(1.0f);
  VerboseLog("Daverud build sounds are done. Nudge player to head backl to the jump");
  // Records the bud as owned in the save data. It stays unusable for now, because the restriction
  // from _010 is still registered.
  if (VPGameData::ABILITIES) {
    VPGameData::ABILITIES->SetAbility(VPGameData::AbilitiesSaveData::Ability::ScrunchBud, true);
  }
  VerboseLog("Scrunchbud is enabled");
  co_yield Wait::NextFrame();
}

// Waits until the player takes the mech's controls and then lifts the restriction on the bud.
Routine ScrunchBudTutorialSequence::_030_WaitForPlayerToGoInMechPossessionMode() {
  VerboseLog("Player is at the jump now, so start the scrunchbud tutorial");
  // Only the handler is attached here. The trigger object is still off and is switched on in _040.
  if (_almostTryAgainForceTurnOffTrigger) {
    _almostTryAgainForceTurnOffTrigger->OnPlayerEnter.Add(
        *this, &ScrunchBudTutorialSequence::OnAlmostTryAgainForceTurnOff);
  }
  co_yield DaverudSaysAndWaits(dg_020_cueReadyForTutorial);
  co_yield Delay(1.0f);
  // A player already at the controls does not hear the request. The loop below then hides the
  // graphic again on its first pass, before a frame goes by.
  if (!IsPlayerAtControls()) {
    DaverudPlays(dg_025_cueMechPossessionMode, true);
    VerboseLog("Wait for player to go near the controls");
  }
  SetGraphic(Graphic::TopFaceButton, true);
  float timer = 0.0f;
  size_t reminder = 0;
  while (true) {
    if (IsPlayerAtControls()) {
      SetGraphic(Graphic::TopFaceButton, false);
      // The request is cut short once it has been met, so it does not run on into the next lesson.
      if (DaverudSpeaking()) SilenceDaverud();
      if (_restrictionController) _restrictionController->RemoveRestriction(Ability::ScrunchBud);
      co_yield Wait::NextFrame();
      co_return;
    }
    timer += Time::Delta();
    if (timer > k_controlsReminder) {
      timer = 0.0f;
      // An empty list has no line to pick, and the remainder below would divide by zero. The wait
      // itself goes on without reminders.
      if (dg_027_cueMechPossessionMode.empty()) {
        Log::Error("{}: dg_027_cueMechPossessionMode is empty; no reminder plays",
                   GetSceneObject()->GetPath());
      } else {
        DaverudSays(dg_027_cueMechPossessionMode[reminder]);
        // Walks through the reminders in turn and wraps around: with 3 lines the index goes 0, 1,
        // 2, 0.
        reminder = (reminder + 1) % dg_027_cueMechPossessionMode.size();
        VerboseLog("REMINDER: for player to go near the controls");
      }
    }
    co_yield Wait::NextFrame();
  }
}

// Leads through pulling back, aiming and releasing. Each stage explains itself with a line, cuts
// that line when the player is ahead of it, and then waits without a time limit for the action.
Routine ScrunchBudTutorialSequence::_040_ScrunchbudDeployTutorial() {
  const auto aiming = [this] {
    const Ref<ScrunchBud> bud = Bud();
    return bud && bud->GetState() == ScrunchBud::ScrunchBudState::Aiming;
  };
  // Attached before the first line, so a hit during the explanations is latched in _budHitTarget
  // and the release stage passes quickly. deployListened is set only when there was a bud to
  // listen to.
  if (const Ref<ScrunchBud> bud = Bud()) {
    bud->DeployedEvent.Add(*this, &ScrunchBudTutorialSequence::ScrunchBudOnDeployedEvent);
    deployListened = true;
  }
  SilenceDaverud();
  SetGraphic(Graphic::ThumbstickDown, true);
  SetTrigger(_almostTryAgainForceTurnOffTrigger, true);
  DaverudPlays(dg_030_infoScrunchBudTool, true);

  while (DaverudSpeaking() && !aiming()) co_yield Wait::NextFrame();
  // A player who is already aiming has shown that he knows how to pull back, so that explanation
  // is skipped.
  if (aiming()) {
    SilenceDaverud();
  } else {
    co_yield Delay(1.0f);
    DaverudPlays(dg_035_barkPullBack, true);
    while (DaverudSpeaking() && !aiming()) co_yield Wait::NextFrame();
    if (aiming()) SilenceDaverud();
  }

  if (_scrunchBudLandingTargetVisual) _scrunchBudLandingTargetVisual->SetActive(true);
  VerboseLog("Wait for player to pull back the scrunchbud");
  while (!aiming()) co_yield Wait::NextFrame();
  // Gives the player a moment to settle into the aim before the next instruction.
  co_yield Delay(1.0f);

  SilenceDaverud();
  EnableHintObjects(1);
  DaverudPlays(dg_040_cueAimBudAtTarget, true);
  while (DaverudSpeaking() && !IsPlayerAimingAtCorrectPlace()) co_yield Wait::NextFrame();
  if (IsPlayerAimingAtCorrectPlace()) SilenceDaverud();
  while (!IsPlayerAimingAtCorrectPlace()) co_yield Wait::NextFrame();
  co_yield Delay(1.0f);

  SilenceDaverud();
  DaverudPlays(dg_045_cueRelease, true);
  while (DaverudSpeaking() && !_budHitTarget) co_yield Wait::NextFrame();
  if (_budHitTarget) SilenceDaverud();
  VerboseLog("Wait for player to deploy bud to the target");
  while (!_budHitTarget) co_yield Wait::NextFrame();

  SetGraphic(Graphic::ThumbstickDown, false);
  if (_scrunchBudLandingTargetVisual) _scrunchBudLandingTargetVisual->SetActive(false);
  // From here on, missing with the bud no longer brings a scold.
  DetachDeployListener();
  co_yield Wait::NextFrame();
}

// Runs on each deploy while the listener is attached. A hit is latched for the waiting step and
// never taken back by a later miss.
void ScrunchBudTutorialSequence::ScrunchBudOnDeployedEvent() {
  VerboseLog(fmt::format("Scrunchbud is deployed {}", Time::Now()));
  if (BudHitTarget()) {
    VerboseLog("Scrunchbud is deployed to the target");
    _budHitTarget = true;
  } else if (VPTimeInfo::Now() - _almostTryAgainLastPlayedTime > k_missScoldGap) {
    VerboseLog("Scrunchbud is deployed but missed. lets play the line.");
    DaverudSays(dg_045_scoldTryAgain);
    _almostTryAgainLastPlayedTime = VPTimeInfo::Now();
  } else {
    VerboseLog("Scrunchbud is deployed but missed. too soon to play the line");
  }
}

// Follows the player across the platforms. Either platform will do to begin with, so jumping
// straight to the second one is accepted.
Routine ScrunchBudTutorialSequence::_050_ScrunchbudGrabTargetTutorial() {
  // Switched on only now, so that nothing the player passed earlier can count as progress across
  // the gap.
  SetTrigger(_062_platform2Trigger, true);
  SetTrigger(_061_platform1Trigger, true);
  SetTrigger(_070_letsKeepGoingTrigger, true);
  SetTrigger(_065_thatsWhereWeCameFromTrigger, true);
  co_yield Delay(1.0f);
  DaverudSays(dg_050_cueAimPGRAtBud);
  // DaverudSays does not remember its line, so it is stored by hand here for EveryFrame to repeat
  // after an absence.
  _lastPlayedDialogueData = dg_050_cueAimPGRAtBud;
  VerboseLog("Waiting for player to grab the bud");

  while (!Inside(_061_platform1Trigger) && !Inside(_062_platform2Trigger)) {
    co_yield Wait::NextFrame();
  }
  SilenceDaverud();
  // The instruction has been carried out, so coming back to the main room must no longer repeat
  // it.
  _lastPlayedDialogueData = nullptr;
  // The second hint is shown only from the first platform. Whoever landed on the second gets the
  // third hint in the loop below.
  if (Inside(_061_platform1Trigger)) {
    EnableHintObjects(2);
    VerboseLog("Player made it inside of platform 1");
  }
  co_yield DaverudSaysAndWaits(dg_055_cheerScrunching);

  bool saidWhereWeCameFrom = false;
  // Returns something the caller can wait on in either case: the remark on the first visit to the
  // trigger, otherwise an empty coroutine. The flag is captured by reference so that both loops
  // below share it and the remark comes once.
  const auto wentBack = [this, &saidWhereWeCameFrom]() -> RoutineHandle {
    if (saidWhereWeCameFrom || !Inside(_065_thatsWhereWeCameFromTrigger)) {
      return GlobalCoroutineContainer::EmptyCoroutine();
    }
    saidWhereWeCameFrom = true;
    return DaverudSaysAndWaits(dg_065_infoThatsWhereWeCameFrom);
  };
  while (true) {
    if (Inside(_062_platform2Trigger)) {
      EnableHintObjects(3);
      // Shared with C_ReachEnd, so that this line is not spoken again if the player has already
      // heard it there.
      if (!_thereYaGoAlreadyPlayed) {
        co_yield DaverudSaysAndWaits(dg_070__cueKeepGoing);
        _thereYaGoAlreadyPlayed = true;
      }
      VerboseLog("Player made it inside of platform 2");
      break;
    }
    co_yield wentBack();
    co_yield Wait::NextFrame();
  }
  // Reaching the second platform is not yet the end. The lesson goes on until the player moves
  // past it, and the remark about the way back can still play.
  while (!Inside(_070_letsKeepGoingTrigger)) {
    co_yield wentBack();
    co_yield Wait::NextFrame();
  }
  co_yield Delay(1.0f);

  VerboseLog("Scrunchbud tutorial sequence is done");
  // The far side is reached, so a later fall into the gap is no longer commented on.
  SetTrigger(_005_atTheGapFallTrigger, false);
  SetTrigger(_062_platform2Trigger, false);
  SetTrigger(_061_platform1Trigger, false);
  SetTrigger(_070_letsKeepGoingTrigger, false);
  EnableHintObjects(0);
  co_yield Delay(5.0f);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->AddIdleRestricter(this);
  }
  co_yield Wait::NextFrame();
}

// --- Handlers ---

void ScrunchBudTutorialSequence::RoroEntered() {
  // Empty until the body has made it, and it stays empty when no preservation barks are set.
  if (preservationInstance) preservationInstance->TryInterrupt(false, false, false);
}

// Daverud is silenced first so that his old line does not run on beneath the scolding. The scold
// is not remembered, so after an absence the current instruction is repeated and not this line.
void ScrunchBudTutorialSequence::OnPlayerFallLikeAMoron() {
  if (_daverudNpc && _daverudNpc->dialogueSource) {
    _daverudNpc->dialogueSource->StopCurrent();
    _daverudNpc->dialogueSource->StopAndRemoveAllDialogueFromQueue();
  }
  if (!_tempRoroDisabled && _roroNpc && _roroNpc->dialogueSource && dg_005_scoldJumpFailRoro) {
    _roroNpc->dialogueSource->PlayDialogueImmediately(dg_005_scoldJumpFailRoro);
  }
  DaverudPlays(dg_005_scoldJumpFail, false);
}

// Past this trigger, deploys are no longer judged.
void ScrunchBudTutorialSequence::OnAlmostTryAgainForceTurnOff() { DetachDeployListener(); }

void ScrunchBudTutorialSequence::OnPlayerReachEnd() {
  // Runs beside the body, which may be waiting deep inside one of its steps and could not react by
  // itself.
  GlobalCoroutineContainer::AddThread(C_ReachEnd(), this);
}

// Ends the lesson early when the player gets to the far side on his own. The body keeps running
// during the wait and may finish by itself in that time, so the state is checked afterwards.
Routine ScrunchBudTutorialSequence::C_ReachEnd() {
  SilenceDaverud();
  // Set before the line starts, so the platform step does not say it a second time while this
  // routine waits.
  if (!_thereYaGoAlreadyPlayed) {
    _thereYaGoAlreadyPlayed = true;
    DaverudPlays(dg_070__cueKeepGoing, false);
  }
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->AddIdleRestricter(this);
  }
  VerboseLog("Player reached end before tutorial was over, so force quit the sequence");
  // Leaves room for the line above to be heard before the abort.
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kEndWait, this);
  SetTrigger(_005_atTheGapFallTrigger, false);
  DetachDeployListener();
  // Without this, EveryFrame could still repeat an old instruction when the player returns to the
  // main room.
  _lastPlayedDialogueData = nullptr;
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
  // A finished lesson is over already: only a playing or paused one is cut short.
  if (IsPlayingOrPaused()) {
    // The end counts as reaching the far side, so the checkpoint moves on before the abort.
    if (spaSave) spaSave->ProgressSave();
    AbortSequence();
  }
}

// --- Clean-up ---

void ScrunchBudTutorialSequence::CleanUpSequence() {
  // The sequence may end before _010 has registered the restriction. The flag also keeps a second
  // clean-up from removing it twice.
  if (_restrictionController && restrictionRegistered) {
    VPAbilityPermission::Instance().RemoveRestricter(_restrictionController);
    restrictionRegistered = false;
  }
  // An abort from anywhere else, or leaving the scene, has not crossed the gap.
  if (spaSave && playbackState == PlaybackState::FinishedSuccess) spaSave->ProgressSave();
  // Either graphic may be showing, depending on the step that was interrupted, so both are taken
  // down.
  SetGraphic(Graphic::ThumbstickDown, false);
  SetGraphic(Graphic::TopFaceButton, false);
  DetachDeployListener();
  SetTrigger(_almostTryAgainForceTurnOffTrigger, false);
  // Enemies left over from the two encounters do not outlast the lesson.
  if (_firstEEG) _firstEEG->KillAll();
  if (_secondEEG) _secondEEG->KillAll();
  _lastPlayedDialogueData = nullptr;
  // This includes _forceEndSequenceTrigger, which WhenStarted left alone, so the early end is not
  // set off again after the lesson.
  for (const Ref<MechCollisionTrigger>& trigger :
       {_000_atTheGapTrigger, _005_atTheGapFallTrigger, _015_supplyRoomInsideTrigger,
        _061_platform1Trigger, _062_platform2Trigger, _065_thatsWhereWeCameFromTrigger,
        _forceEndSequenceTrigger, _almostTryAgainForceTurnOffTrigger}) {
    SetTrigger(trigger, false);
  }
  // The target serves the aiming and hit tests only, so it goes away together with the lesson.
  if (_colliderForScrunchBudToHit) _colliderForScrunchBudToHit->GetSceneObject()->SetActive(false);
  EnableHintObjects(0);
  if (const Ref<RoommateCoordinator> roommates = RoommateCoordinator::Find()) {
    roommates->RemoveIdleRestricter(this);
  }
  // The task is closed after an abort as well as after a success, so it does not stay open on the
  // player's list.
  TaskSystem::TaskWasCompleted(AllTaksEnum::Wellness_Find_a_way_across, Time::Now());
  VPSequenceBigCoroutine::CleanUpSequence();
}

}  // namespace vp
