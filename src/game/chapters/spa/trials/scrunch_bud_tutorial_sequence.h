#pragma once

#include <vector>

#include "engine/scene/event.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Collider;
class DaverudNpc;
class EnemyEncounterGroup;
class MechCollisionTrigger;
class RestrictionController;
class ScrunchBud;
class SpaSaveProgressor;
class VPBarkContainer;
class VPDialogueData;
class VPNpc;
class VPObject;

/// At the gap the mech cannot jump: the player fetches parts from the drone supply room, Daverud
/// builds the scrunch bud in the vacuum room, and the player learns to pull back, aim, release and
/// scrunch across two platforms. Every step has reminders, the last instruction comes again after
/// an absence from the main room, and reaching the far end early ends the lesson.
class ScrunchBudTutorialSequence final : public VPSequenceBigCoroutine {
 public:
  static constexpr float k_partsRatio = 0.2f;         // share of the parts that is enough
  static constexpr float k_aimDot = 340.0f;           // square metres
  static constexpr float k_absenceReplay = 30.0f;     // seconds out of the main room
  static constexpr float k_missScoldGap = 10.0f;      // pause-friendly seconds
  static constexpr float k_findReminder = 30.0f;      // seconds
  static constexpr float k_partsReminder = 20.0f;     // seconds
  static constexpr float k_controlsReminder = 10.0f;  // seconds
  static constexpr int k_obstacleMargin = 5;          // objects vacuumed beyond the start

  Event<> _startSecondEnemyEncounterOvelEvent;

  void CleanUpSequence() override;

  void EnableHintObjects(int step);
  static bool IsPlayerAtControls();
  bool AreScrunchBudPartsVacuumed();
  bool IsPlayerAimingAtCorrectPlace();
  bool BudHitTarget();

  void RoroEntered();
  void OnPlayerFallLikeAMoron();
  void OnPlayerReachEnd();
  void OnAlmostTryAgainForceTurnOff();
  void ScrunchBudOnDeployedEvent();

  bool IsBudHitTarget() const { return _budHitTarget; }
  Ref<VPDialogueData> GetLastInstruction() const { return _lastPlayedDialogueData; }

 protected:
  Routine SequenceBody() override;
  void WhenStarted() override;

 private:
  VP_DESCRIBED(ScrunchBudTutorialSequence);

  void EveryFrame() override;
  Routine _010_WaitForPlayerToArriveAtSupplyRoom();
  Routine _015_PlayerVacuumParts();
  Routine _020_WaitForDaverudToBuildScrunchbud();
  Routine _030_WaitForPlayerToGoInMechPossessionMode();
  Routine _040_ScrunchbudDeployTutorial();
  Routine _050_ScrunchbudGrabTargetTutorial();
  Routine C_ReachEnd();

  void VerboseLog(std::string_view message) const;
  Ref<ScrunchBud> Bud() const;
  bool DaverudSpeaking() const;
  void SilenceDaverud();
  /// Stops his line, empties his queue and plays this at once.
  DialogueInstancePtr DaverudSays(const Ref<VPDialogueData>& line);
  RoutineHandle DaverudSaysAndWaits(const Ref<VPDialogueData>& line);
  DialogueInstancePtr DaverudPlays(const Ref<VPDialogueData>& line, bool remember);
  void LookAtPlayer();
  void SetTrigger(const Ref<MechCollisionTrigger>& trigger, bool active);
  void DetachDeployListener();

  Ref<MechCollisionTrigger> _000_atTheGapTrigger;
  Ref<VPDialogueData> dg_000_infoCantMakeJump;
  Ref<VPDialogueData> dg_000_infoCantMakeJumpRoro;
  Ref<MechCollisionTrigger> _005_atTheGapFallTrigger;
  Ref<VPDialogueData> dg_005_scoldJumpFail;
  Ref<VPDialogueData> dg_005_scoldJumpFailRoro;
  Ref<VPDialogueData> dg_010_lookForSupplyRoom;
  Ref<VPDialogueData> dg_011_scoldVacuumObstacles;
  Ref<VPDialogueData> dg_011_scoldTooSlowToFind1;
  Ref<VPDialogueData> dg_011_scoldTooSlowToFind2;
  Ref<MechCollisionTrigger> _015_supplyRoomInsideTrigger;
  std::vector<Ref<VPObject>> _015_supplyRoomObjectsToVacuum;
  Ref<VPDialogueData> dg_015_cueGoInsideSupplyRoom;
  Ref<VPDialogueData> dg_015_cueVacuumParts;
  Ref<VPDialogueData> dg_015_scoldVacuumParts;
  Ref<VPDialogueData> dg_018_cueHeadBackToJump;
  Ref<VPDialogueData> dg_019_inProgressBuild;
  Ref<VPDialogueData> dg_020_cueReadyForTutorial;
  Ref<VPDialogueData> dg_025_cueMechPossessionMode;
  std::vector<Ref<VPDialogueData>> dg_027_cueMechPossessionMode;
  Ref<VPDialogueData> dg_030_infoScrunchBudTool;
  Ref<VPDialogueData> dg_035_barkPullBack;
  Ref<VPDialogueData> dg_040_cueAimBudAtTarget;
  Ref<VPDialogueData> dg_045_cueRelease;
  Ref<VPDialogueData> dg_045_scoldTryAgain;
  Ref<VPDialogueData> dg_050_cueAimPGRAtBud;
  Ref<VPDialogueData> dg_055_cheerScrunching;
  Ref<VPDialogueData> dg_065_infoThatsWhereWeCameFrom;
  Ref<VPDialogueData> dg_070__cueKeepGoing;
  Ref<SceneObject> _scrunchBudLandingTargetVisual;
  Ref<Collider> _colliderForScrunchBudToHit;
  Ref<MechCollisionTrigger> _061_platform1Trigger;
  Ref<MechCollisionTrigger> _062_platform2Trigger;
  Ref<MechCollisionTrigger> _065_thatsWhereWeCameFromTrigger;
  Ref<MechCollisionTrigger> _070_letsKeepGoingTrigger;
  Ref<MechCollisionTrigger> _forceEndSequenceTrigger;
  Ref<MechCollisionTrigger> _almostTryAgainForceTurnOffTrigger;
  Ref<EnemyEncounterGroup> _firstEEG;
  Ref<EnemyEncounterGroup> _secondEEG;
  Ref<Transform> _hintObjectPlatform1;
  Ref<Transform> _hintObjectPlatform2;
  Ref<Transform> _hintObjectPlatform3End;
  Ref<SpaSaveProgressor> spaSave;
  Ref<VPBarkContainer> preservation;
  std::vector<Ref<MechCollisionTrigger>> roroBarkTriggers;
  bool _verboseLogging = false;
  bool _tempRoroDisabled = false;

  Ref<RestrictionController> _restrictionController;
  Ref<DaverudNpc> _daverudNpc;
  Ref<VPNpc> _roroNpc;
  BarkInstancePtr preservationInstance;
  Ref<VPDialogueData> _lastPlayedDialogueData;
  bool _warnedCantMakeThatJump = false;
  bool _budHitTarget = false;
  bool _thereYaGoAlreadyPlayed = false;
  bool _playerLeftMainRoom = false;
  float _timeSincePlayerLeftMainRoom = 0.0f;       // game time at leaving
  float _almostTryAgainLastPlayedTime = -1000.0f;  // pause-friendly time
  bool deployListened = false;
  bool restrictionRegistered = false;
};

}  // namespace vp
