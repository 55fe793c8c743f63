#pragma once

#include <unordered_set>

#include "engine/math/color.h"
#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/dialogue/barks/vp_hurry_up.h"
#include "game/dialogue/dialogue_fwd.h"
#include "game/mech/display/mech_ui.h"
#include "game/npc/vp_spatial_target.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class ClawManipulator;
class IGrabber;
class Collider;
class DaverudNpc;
class DataEaterCrashCinematic;
class EnvironmentProperties;
class HoverDroneSpawnGroup;
class InteriorElevator;
class ObjectTrigger;
class ShopVacTool;
class VPAudioEvent;
class VPCustomDialogueActionHandle;
class VPNpc;
class VPObject;
class VacuumTutorialObjectTag;

/// The quiet place's third beat: in the cockpit Daverud teaches the mech's arms step by step (the
/// rings, the claw, the reel-in, the shop-vac, the switch into the mech, eight things of fuel and
/// a blow-out), two drone waves attack, the data eater crashes through, and Daverud sends the
/// player back into the data body. Flamingos bring side lessons on dropping and ejecting.
class ScriptedSequenceQuietPlaceVacuumTutorial final
    : public VPSequenceBigCoroutine,
      public IRestricterGeneric<VPRestrictableAbility> {
 public:
  static const VPCustomDialogueActionHandle cda_MoveToControls;
  static const VPCustomDialogueActionHandle cda_VacOut;

  /// Seconds after the start before Daverud can notice the player.
  static constexpr float kNoticeDelay = 2.0f;
  /// Seconds that each drone wave has before the lesson moves on.
  static constexpr float kDroneWaveTimeout = 120.0f;
  static constexpr float kCrashSeconds = 6.3f;
  static constexpr float kBattleMoodSeconds = 7.0f;
  static constexpr float kFlamingoBarkGap = 15.0f;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;
  bool IsPermitted(VPRestrictableAbility ability) const override;

  void StartDisplayGraphicWhileObjectIsHeld(Ref<VPObject> object, MechUI::TutorialGraphic graphic,
                                            VPInput::Hand hand, bool secondary);
  void StopDisplayGraphicWhileObjectIsHeld(bool secondary);
  /// Once, when the player has left the controls since the last call.
  bool DidPlayerLeaveControlCenter();
  void VacOutUI();

  bool HasNoticedPlayer() const { return noticed; }
  bool HasDoneEjectTutorial() const { return hasDoneEjectTutorial; }
  bool InFlamingoVacOutTutorial() const { return inFlamingoVacOutTutorial; }
  bool InDataEncounter() const { return inDataEncounter; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ScriptedSequenceQuietPlaceVacuumTutorial);

  /// An object whose graphic shows on the display while the player holds it.
  struct HeldGraphic {
    Ref<VPObject> objectToCheckGrab;
    VPInput::Hand sideToDisplay = VPInput::Hand::right;
    MechUI::TutorialGraphic graphicToDisplay = MechUI::TutorialGraphic::TriggerPull;
    bool shown = false;
  };

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  Ref<VPDialogueSource> DaverudVoice() const;
  Ref<VPDialogueSource> RoroVoice() const;
  void ShowGraphic(MechUI::TutorialGraphic graphic, VPInput::Hand side, bool show);
  void UpdateHeldGraphic(HeldGraphic& pair);
  void Tick(Ref<VPHurryUpDialogueUnit> unit, bool withSource = true);
  void LookAtPlayer();
  bool ClawHolds() const;
  int BagCount() const;
  int FlamingosInShopVac() const;
  static bool IsFlamingo(const Ref<VPObject>& object);
  /// A touch on his head or body, or the player near enough.
  void Notice();
  void OnClawGrab(IGrabber& claw, Ref<VPObject> object);
  void OnVacObject(VPObject& object);
  void OnMechDamaged(float amount, float health);
  Routine WaitOutFlamingoLessons();
  Routine PlayDialogueAndWaitForFlamingo(Ref<VPDialogueData> line);
  Routine GrabbedFlamingoDropTutorial();
  Routine VacuumedFlamingoEjectTutorial();
  Routine TryInterruptFromItemType(Ref<VacuumTutorialObjectTag> tag);
  Routine C_MoveToControls();
  Routine BattleMoodProperties();
  Routine C_Drones();
  Routine C_WaitForGroup(Ref<HoverDroneSpawnGroup> group);

  // Scene fields.
  Ref<Transform> daverudTeleportWaypoint;
  Ref<Transform> walkToWaypoint;
  Ref<Transform> controlsWaypoint;
  Color lightColorChange;
  Color shadowColor;
  Color nearColor;
  Color farColor;
  Ref<VPAudioEvent> smallWarning;
  Ref<VPAudioEvent> bigWarning;
  Ref<VPDialogueData> dg_IntroToTutorial;
  Ref<VPDialogueData> dg_PlayerGrabbedRings;
  Ref<VPDialogueData> dg_MoveYourArms;
  Ref<VPDialogueData> dg_explainLeftArm;
  Ref<VPDialogueData> dg_StepReelIn;
  Ref<VPDialogueData> dg_StepVacuumIn;
  Ref<VPDialogueData> dg_VacuumedInObject;
  Ref<VPDialogueData> dg_StepTransitionMech;
  Ref<VPDialogueData> dg_MechTransitionSuccess;
  Ref<VPDialogueData> dg_VacuumedFlamingo;
  Ref<VPDialogueData> dg_FlamingoEjectSuccess;
  Ref<VPDialogueData> dg_EjectTutorial;
  Ref<VPDialogueData> dg_MoreSoul;
  Ref<VPDialogueData> dg_SecurityOnline;
  Ref<VPDialogueData> dg_EncounterDefeated;
  Ref<VPDialogueData> dg_VacuumedEnoughFuel;
  Ref<VPDialogueData> dg_DaverudReturns;
  Ref<VPDialogueData> dg_roro_GrabbedObject;
  Ref<VPDialogueData> dg_rro_MechTransitionSuccess;
  Ref<VPDialogueData> dg_rro_EnoughFuel;
  Ref<VPDialogueData> dg_rro_Drone;
  Ref<VPDialogueData> dg_rro_Reaload;
  Ref<VPDialogueData> dg_rro_DroneRemoved;
  Ref<VPDialogueData> dg_rro_ouch;
  Ref<VPHurryUpDialogueUnit> hu_GrabArmRings;
  Ref<VPHurryUpDialogueUnit> hu_GrabObject;
  Ref<VPHurryUpDialogueUnit> hu_ReelIn;
  Ref<VPHurryUpDialogueUnit> hu_VacuumInAnObject;
  Ref<VPHurryUpDialogueUnit> hu_GoIntoMechMode;
  Ref<VPHurryUpDialogueUnit> hu_EjectFlamingo;
  Ref<VPHurryUpDialogueUnit> hu_EjectFlamingoSwitchButton;
  Ref<VPHurryUpDialogueUnit> hu_FireOut;
  Ref<VPHurryUpDialogueUnit> hu_grabMoreFuel;
  Ref<VPHurryUpDialogueUnit> hu_DataTransition;
  Ref<VPBarkContainer> bc_grabbedFlamingoReactions;
  Ref<VPBarkContainer> bc_DroppedObjectReactions;
  /// Squared metres within which Daverud notices the data body.
  float minPostSingNoticePlayerDistSqrd = 30.25f;
  /// Squared metres of leash at which the reel-in is done.
  float minReelInDistSqrd = 16.0f;
  int TargetVacuumNum = 8;

  // Run-time state.
  Ref<DaverudNpc> daverud;
  Ref<VPNpc> RORO;
  VPSpatialTarget playerHead;
  Ref<ShopVacTool> shopVacTool;
  Ref<ClawManipulator> clawManipulatorTool;
  Ref<VPObject> leftArmRing;
  Ref<VPObject> rightArmRing;
  Ref<InteriorElevator> hangarElevator;
  Ref<DataEaterCrashCinematic> DataEaterEncounter;
  Ref<HoverDroneSpawnGroup> DroneTutorialEncounterGroup;
  Ref<HoverDroneSpawnGroup> DroneTutorialEncounterGroupB;
  Ref<EnvironmentProperties> startingProperties;
  bool canMindBodyTransition = true;
  bool canPlayerUseArmControls = true;
  bool hasPlayerGrabbed = false;
  bool hasVacuumedObject = false;
  bool hasDoneEjectTutorial = false;
  bool isGrabFlamingo = false;
  bool inFlamingoVacOutTutorial = false;
  bool inDataEncounter = false;
  bool noticed = false;
  bool clawHasGrabbedOnce = false;
  bool wasInControlArea = false;
  bool subscribedToDaverud = false;
  float sequenceStartTimestamp = 0.0f;
  Ref<VPObject> lastObjGrabbed;
  Ref<VPObject> lastObjSucked;
  DialogueInstancePtr currDialoguePostVacIn;
  std::unordered_set<Ref<VPDialogueData>> playedDGAssets;
  BarkInstancePtr flamingoBarkInstance;
  BarkInstancePtr DroppedObjectReactionsInstance;
  RoutineHandle CurrentVacResponseRoutine;
  HeldGraphic primaryGraphic;
  HeldGraphic secondaryGraphic;
  VPHurryUpInstanceGroup hurryUps;
  DgActionSubscriptionGroup daverudActions;
};

}  // namespace vp
