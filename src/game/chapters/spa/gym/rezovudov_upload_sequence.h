#pragma once

#include "game/dialogue/dialogue_fwd.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class DataEaterCrashCinematic;
class DaverudNpc;
class LoadMilestoneAction;
class RezovudovBoxingBrain;
class RoroFlapController;
class VPBarkContainer;
class VPDialogueData;
class VPHurryUpDialogueUnit;
class VPMusicEvent;

/// After the fight: Daverud talks the player into the flyable headset, down the elevator, hands in
/// the goo, the flap lowered, the key turned and the throttle pushed, and the headset flown onto
/// the beaten Rezovudov, which loads the upload song. Daverud hurries the player at every step.
class RezovudovUploadSequence final : public VPSequenceBigCoroutine {
 public:
  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;

  // Scene triggers.
  void PlayerWentDownElevator() { _playerDownElevator = true; }
  void KeyTurned() { _keyTurned = true; }
  void HeadsetHitRezovudov();

 protected:
  void WhenStarted() override;
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovUploadSequence);

  void InitSequence();
  void Tick();
  bool FlapDown() const;
  /// Until the flap is down again, after a bark.
  Routine C_WaitForFlap(BarkInstancePtr raised);
  RoutineHandle Say(Ref<VPDialogueData> line);

  Ref<RezovudovBoxingBrain> rezovudov;
  Ref<Transform> DaverudDownElevatorWaypoint;
  Ref<LoadMilestoneAction> _milestoneAction;
  Ref<DataEaterCrashCinematic> CrashCinematic;
  Ref<VPMusicEvent> postFightAmbience;
  Ref<VPDialogueData> DG_A_TakePity;
  Ref<VPDialogueData> DG_B_PutHandsInGoo;
  Ref<VPDialogueData> DG_B_LowerLever;
  Ref<VPDialogueData> DG_B_TurnKey;
  Ref<VPDialogueData> DG_B_GiveThrottle;
  Ref<VPDialogueData> DG_B_FlyOntoRezovudov;
  Ref<VPHurryUpDialogueUnit> HU_GoDownElevator;
  Ref<VPHurryUpDialogueUnit> HU_HandsInGoo;
  Ref<VPHurryUpDialogueUnit> HU_PullLever;
  Ref<VPHurryUpDialogueUnit> HU_TurnKey;
  Ref<VPHurryUpDialogueUnit> HU_GiveJuice;
  Ref<VPBarkContainer> BC_RaisedPlatform;

  HurryUpInstancePtr currentHU;
  Ref<DaverudNpc> daverud;
  Ref<RoroFlapController> flapController;
  bool _playerDownElevator = false;
  bool _keyTurned = false;
};

}  // namespace vp
