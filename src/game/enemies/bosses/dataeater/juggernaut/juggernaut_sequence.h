#pragma once

#include <vector>

#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/shell/scenes/resettable.h"
#include "game/story/sequences/vp_scripted_sequence.h"

namespace vp {

class DataEater;
class JuggernautBarrier;
class LoadMilestoneAction;
class PlayAnimation;
class SmashObject;
class VPNpc;
class VPSceneRoot;

/// The level script of the juggernaut chase. Daverud teaches the plug-gun punch on a locked grate;
/// the mech drops in, turns away from the first worm and boosts through rubble barriers to a dead
/// end, breaks through the cracks and heads for the rift that opens in the sky. The level's
/// triggers call the hooks; the routines run from the first frame. Nothing is saved.
class JuggernautSequence final : public VPScriptedSequence, public IResettable {
 public:
  /// Seconds between two boost-section barks at least.
  static constexpr float kBoostBarkInterval = 4;
  static constexpr float kLastWallCheckDelay = 0.5f;  // seconds after a reset
  static constexpr float kBrokeIntoGymDelay = 1.5f;   // seconds after breaking through
  /// Every this many counted deaths near the last wall, Daverud jokes about the gullet.
  static constexpr int kGulletJuiceEvery = 3;
  /// Counted deaths after which the last wall gives way by itself.
  static constexpr int kDeathsToBreakLastWall = 2;

  // Shared by every instance, kept for the whole run of the game.
  static inline int deathTimes = 0;
  static inline bool isNearLastWall = false;

  // The level's hooks.
  void PlayerNearGrate() { playerNearGrate = true; }
  void PlayerDroppedDown() { playerDroppedDown = true; }
  void PlayerBrokeFirstBarrier() { playerBrokeFirstBarrier = true; }
  void StartJuggernautBoostSequence();
  void GenericObstacleBark();
  void ReachedDeadEnd();
  void BrokeThroughCracks();
  void OpenRiftInSky();
  void HitLastTrigger() { hitLastTrigger = true; }
  void ReachedEnd();
  void NearLastWall();
  void OutsideWallArea() { isNearLastWall = false; }

  void PlayerBrokeGrate(SmashObject& grate);
  bool IsAnyPunchingGloveEquipped() const;

  const RoutineHandle& GetCurrentSequenceRoutine() const { return _CurrentSequenceRoutine; }
  const InterruptDataPtr& GetCurrentJuggernautBark() const { return CurrentJuggernautBark; }
  float GetBoostSectionBarkTimer() const { return boostSectionBarkTimer; }
  bool HasReachedDeadEnd() const { return _reachedDeadEnd; }
  bool HasDiedAtDeadEnd() const { return _diedAtDeadEnd; }
  const DialogueInstancePtr& GetGulletJuice() const { return gulletJuice; }
  const DialogueInstancePtr& GetDeadEndDialogueInstance() const { return deadEndDialogueInstance; }

  // IResettable
  bool ResetIgnoresCheckpoints() const override { return false; }
  void DoReset() override;

 private:
  VP_DESCRIBED(JuggernautSequence);

  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  Ref<VPDialogueSource> DaverudSource() const;
  RoutineHandle PlayAndAwait(Ref<VPDialogueData> line);
  DialogueInstancePtr PlayNow(Ref<VPDialogueData> line);
  void TickHurryUp();
  void UpdateThrottleTutorial();
  void RunBoostSectionBarks();
  void OnDebrisWalkedInto();
  void OnBoostBarrierWalkedInto();
  void OnSceneResetComplete();
  void StopRoutine(RoutineHandle& routine);

  Routine C_PunchTutorial();
  Routine C_BoostSequence();
  Routine C_DeadEnd();
  Routine C_LastWallCheck();
  Routine C_BrokeIntoGym();
  Routine C_GulletJuice();
  Routine C_ReachedEnd();

  Ref<VPDialogueData> dg_c_Intro;
  Ref<VPDialogueData> dg_c_LockedGrate;
  Ref<VPDialogueData> dg_c_PunchGrate;
  Ref<VPDialogueData> dg_c_DropIn;
  Ref<VPHurryUpDialogueUnit> hu_c_SwitchTool;
  Ref<VPHurryUpDialogueUnit> hu_c_PunchGrate;
  Ref<VPDialogueData> dg_c_SafeDownHere;
  Ref<VPDialogueData> dg_d_TurnAround;
  Ref<VPHurryUpDialogueUnit> hu_d_TurnAround;
  Ref<VPDialogueData> dg_d_BoostThroughRubble;
  Ref<VPDialogueData> dg_d_PlayerDoesntBoost;
  Ref<VPBarkContainer> bc_d_FullSpeedReminder;
  Ref<VPBarkContainer> bc_d_PlayerBoostReminders;
  Ref<VPBarkContainer> bc_d_MechPosessionBark;
  Ref<VPBarkContainer> bc_d_EncouragePlayerBreakStuff;
  Ref<VPBarkContainer> bc_d_BoostReminder;
  Ref<VPDialogueData> dg_e_DeadEnd;
  Ref<VPDialogueData> dg_e_GulletJuice;
  Ref<VPDialogueData> dg_e_BreakThroughCracks;
  Ref<VPDialogueData> dg_e_BrokeIntoDestroyedGym;
  Ref<VPDialogueData> dg_e_GoForThatRift;
  Ref<VPDialogueData> dg_e_CheckOnRezovudov;
  Ref<SmashObject> GrateSmashScript;
  Ref<JuggernautBarrier> DebrisJuggernautBarrier;
  Ref<DataEater> FirstDataEater;
  std::vector<Ref<JuggernautBarrier>> JuggernautBoostSection;
  Ref<LoadMilestoneAction> NextLevelMilestone;
  Ref<PlayAnimation> RiftAnimationPlayer;
  Ref<JuggernautBarrier> lastWall;

  Ref<VPNpc> Daverud;
  Ref<VPNpc> Rezovudov;
  BarkInstancePtr boostInstance;
  HurryUpInstancePtr CurrentHurryUpUnit;
  VPBarkContainerInstanceGroup JuggernautBarkGroup;
  InterruptDataPtr CurrentJuggernautBark;
  RoutineHandle _CurrentSequenceRoutine;
  bool playerNearGrate = false;
  bool grateBroken = false;
  bool playerDroppedDown = false;
  bool playerBrokeFirstBarrier = false;
  bool _reachedDeadEnd = false;
  bool _diedAtDeadEnd = false;
  bool _brokeThroughCracks = false;
  bool _hasReachedEnd = false;
  bool hitLastTrigger = false;
  bool hasRiftOpened = false;
  float boostSectionBarkTimer = 99;  ///< Seconds; due at once.
  DialogueInstancePtr deadEndDialogueInstance;
  DialogueInstancePtr gulletJuice;
  RoutineHandle _deadEndRoutine;
  Ref<VPSceneRoot> resetRoot;
};

}  // namespace vp
