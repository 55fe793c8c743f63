/*
 * Declares the component that carries Daverud's goo scenes from one frame to the next. The public
 * tests read the world, and EveryFrame and the section coroutines decide by them; the request
 * methods queue a section, and the start methods, called back by the scheduler, launch its
 * coroutine. The coroutines share the panel timers and grinderStarted as members. Further flags
 * record the room lock, the ability restriction and the idle restricter, so that later steps know
 * what is in force.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "game/core/math/exponential_incrementer.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/vp_spatial_target.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class DaverudNpc;
class InteriorQuestManager;
class InteriorSequenceRequest;
class InteriorSequenceVacuumRoomController;
class RoommateBrain;
class TumblerControls;

/// Daverud's answer to the stolen goo: he finds the server's goo gone, blames the player and
/// marches them to the vacuum room, where they grind vacuumed things into goo while he watches and
/// scolds; the goo goes into his drawer. At the lab's start the first half is forced on the player.
class DaverudGooGrindSequence final : public Component,
                                      public IRestricterGeneric<VPRestrictableAbility> {
 public:
  // ReleaseLapsedRequest looks a request up in the scheduler by its name alone, so these three
  // must differ from each other and from the names of other sequences.
  static constexpr std::string_view kSection1 = "DaverudGooGrindingSection1";
  static constexpr std::string_view kSection2 = "DaverudGooGrindingSection2";
  static constexpr std::string_view kSection2Reminder = "DaverudGooGrindingSection2Reminder";
  /// Seconds before a slow player is told off.
  static constexpr float kSlowPlayerSeconds = 10.0f;
  static constexpr float kGooGrowSeconds = 2.5f;
  // The bag's count must be above this, so ten is the least that will do.
  static constexpr int kEnoughVacuumed = 9;

  // Once set, EveryFrame asks for no further reminder while this object lives.
  bool reminderPlayedThisSession = false;
  /// Set for good by the forced first half.
  bool isInForcedMode = false;

  bool CanScheduleSequenceSection1() const;
  bool CanScheduleSequenceSection2() const;
  bool HasVacuumedEnoughStuff() const;
  bool IsInsideServerRoom() const;
  bool IsInsideGrinderRoom() const;

  bool LeverSelectionGoo() const;
  bool LeverSelectionBunny() const;
  bool HitButtonOnWrongSetting() const;
  bool LeftRoomEarly() const;
  bool TakesTooLongToHitButton() const;
  bool TakesTooLongToSelectGoo() const;
  bool OpensGrinderDoorDangerously() const;
  bool CorrectlyStartedGooGrinder() const;

  void RequestGooGrindSequenceSection1();
  void RequestGooGrindSequenceSection2();
  void RequestGooGrindSequenceSection2Reminder();
  // Meant as the scheduler's callbacks. A direct call would play a section with no request held,
  // and EveryFrame could then queue another over it.
  void StartGooGrindingSequenceSection1();
  void StartGooGrindingSequenceSection2();
  void StartGooGrindingSequenceSection2Reminder();
  void ForceAbortSequence();

  // Changes the lock only if it differs, whereas LockRoom and UnlockRoom act and play their sound
  // each time.
  void SetVacuumRoomLocked(bool locked);
  void LockRoom();
  void UnlockRoom();
  void AddRestrictionsInForcedMode();
  void RemoveRestrictionsFromForcedMode();
  bool IsPermitted(VPRestrictableAbility ability) const override;
  void VerboseLog(std::string_view text) const;

  bool IsLocked() const { return _isLocked; }
  const std::shared_ptr<InteriorSequenceRequest>& RequestInQueueOrPlaying() const {
    return _requestInQueueOrPlaying;
  }

 private:
  VP_DESCRIBED(DaverudGooGrindSequence);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  bool FindDaverud();
  void StoreDaverudsPose();
  void Request(std::string_view name, void (DaverudGooGrindSequence::*start)());
  void StartSection(Routine section);
  // Ends the request, not the coroutine, which can go on afterwards.
  void EndSection();
  void ReleaseLapsedRequest();
  static Ref<InteriorQuestManager> Quests();
  Ref<InteriorSequenceVacuumRoomController> VacuumRoom() const;
  static Ref<TumblerControls> Panel();
  void LookAt(const VPSpatialTarget& target);
  void LookAtPlayer() { LookAt(playerHead); }
  RoutineHandle WalkTo(Ref<Transform> goal);
  Routine Say(Ref<VPDialogueData> line);
  void AddIdleRestricter();
  void RemoveIdleRestricter();
  void TeleportBehindClosestDoor(const Ref<Transform>& target);

  Routine C_Section1();
  Routine C_Reminder();
  Routine C_Section2();
  Routine C_BarkUntilPlayerInGrinderRoom();
  Routine C_WatchLessonLine(Ref<VPDialogueData> line, Ref<Transform> lookTarget, bool backToGoo);
  Routine C_PlayersTurn();
  Routine C_Reward();

  Ref<DaverudNpc> _daverudNpc;
  // Filled by FindDaverud along with _daverudNpc. While it is null he is not teleported and has to
  // walk the whole way.
  Ref<RoommateBrain> _daverudRoommate;
  VPSpatialTarget playerHead;
  // This component's own marker, made in WhenStarted; it holds the pose from the latest
  // StoreDaverudsPose.
  Ref<Transform> _npcMoveTarget_StartPosition;
  // Set from the request until EndSection, an abort or a lapse; meanwhile EveryFrame asks for
  // nothing new.
  std::shared_ptr<InteriorSequenceRequest> _requestInQueueOrPlaying;
  RoutineHandle sectionRoutine;
  bool _isLocked = false;
  bool _restrictionWasAdded = false;
  bool _idleRestricterAdded = false;
  bool _verboseLogging = true;
  bool grinderStarted = false;
  // Seconds, like the timer below it; C_PlayersTurn clears both when it begins.
  float _accumulatedTimeWaitingForButtonHit = 0.0f;
  float _accumulatedTimeWaitingForLeverMove = 0.0f;
  // Reset at the start of each round of barks, so the reminder does not inherit the interval that
  // section 1 had reached.
  ExponentialIncrementer _barkTimer{15.0f, 240.0f, 2.0f};

  Ref<VPDialogueData> dg_GOOA_i_prp_WhereDidGooGo_pt1;
  Ref<VPDialogueData> dg_GOOA_i_prp_WhereDidGooGo_pt2;
  Ref<VPDialogueData> dg_GOOA_i_prp_WhereDidGooGo_pt3;
  Ref<VPDialogueData> dg_GOOA_i_prp_Bark1;
  Ref<VPDialogueData> dg_GOOA_i_prp_Bark2;
  Ref<VPDialogueData> dg_GOOA_j_prp_JustGreat;
  Ref<VPDialogueData> dg_GOOA_j_prp_VeryGood;
  Ref<VPDialogueData> dg_GOOA_j_prp_NowThatTheresEnough;
  Ref<VPDialogueData> dg_GOOA_j_prp_VADov_pt1;
  Ref<VPDialogueData> dg_GOOA_j_prp_VADov_pt2;
  Ref<VPDialogueData> dg_GOOA_j_prp_VADov_pt3;
  Ref<VPDialogueData> dg_GOOA_k_prp_Bark1EngageChildLocks;
  Ref<VPDialogueData> dg_GOOA_k_prp_Bark2FreakinButton;
  Ref<VPDialogueData> dg_GOOA_k_prp_Bark3WhereYouGoing;
  Ref<VPDialogueData> dg_GOOA_k_prp_Bark4MoveLeverFirst;
  Ref<VPDialogueData> dg_GOOA_k_prp_Bark5ThatsDangerous;
  Ref<VPDialogueData> dg_GOOA_k_prp_Bark7GooDripGoo;
  Ref<VPDialogueData> dg_GOOA_k_prp_IllBeTakingThat;
  Ref<VPDialogueData> dg_GOOA_k_prp_IsThatSoHard;
  /// Carried for the scene; nothing plays them.
  Ref<VPDialogueData> dg_prp_serverRoomSummon1;
  Ref<VPDialogueData> dg_prp_serverRoomSummon2;
  Ref<VPDialogueData> dg_GOOA_i_prp_WhereDidGooGo;
  Ref<VPDialogueData> dg_GOOA_j_prp_VADov;
  Ref<VPDialogueData> dg_GOOA_k_prp_Bark6Illiterate;
};

}  // namespace vp
