#pragma once

#include <string_view>

#include "engine/scene/component.h"
#include "game/npc/vp_spatial_target.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class AutowalkController;
class KnifeSwitchObjBehavior;
class LoadMilestoneAction;
class MechShoulderDoor;
class RatVent;
class RezovudovAutowalkInitialSequence;
class RoroRat;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;
class VPDialogueData;
class VPMusicEvent;
class VPNpc;

class RezovudovAutowalkRoommateMeeting;

/// Orders the walk after Rezovudov's upload while the mech walks by itself: the roommates'
/// squabble first; then, in either order, Rezovudov's weight lifting and Daverud singing at the
/// shoulder; then the roommates' meeting in the control room, after which the next milestone
/// loads. While enabled it keeps the roommates' idles and the interior beats away.
class RezovudovAutowalkSequenceManager final : public Component {
 public:
  static constexpr std::string_view KnifeSwitchLookupID = "pf_KnifeSwitch_Shoulder_L_Int";
  static constexpr std::string_view CanopyDoorLookupID = "CanopyDoor";

  /// The last to wake; there is no check for a second one.
  static Ref<RezovudovAutowalkSequenceManager> Instance() { return _instance; }

  Ref<LoadMilestoneAction> MilestoneLoader;
  Ref<AutowalkController> MechAutowalkController;
  /// The chapter's objects inside the mech, moved there by `Init`.
  Ref<Transform> InteriorContents;
  Ref<VPMusicEvent> music;
  Ref<Transform> daverudLookOutShoulderTarget;
  Ref<RezovudovAutowalkInitialSequence> InitialSequence;
  // Switched on once the squabble is over.
  Ref<SceneObject> SecondarySequenceStartTriggerRoot;
  Ref<SceneObject> VudavSidebarSequenceRoot;
  Ref<SceneObject> RezovudovLiftingSequenceRoot;
  Ref<RezovudovAutowalkRoommateMeeting> RoommateMeetingSequence;
  Ref<Transform> vudavSequenceStartTranform;
  Ref<Transform> rezovudovSequenceStartTransform;

  /// Once a scene load, by the scene's save manager.
  void StartAutowalkSequences();
  void CompleteInitialRoommateSequence();
  void CompleteRezovudovRoomSequence();
  void CompleteDaverudShoulderSequence();
  void StartRoommateMeeting();
  void CompleteRoommateMeeting();

  bool RezovudovSequenceDone() const { return hasDoneRezovudov; }
  Ref<MechShoulderDoor> CanopyDoor() const { return _mechShoulderDoor; }

 private:
  VP_DESCRIBED(RezovudovAutowalkSequenceManager);

  friend class RezovudovAutowalkRezovudovSequence;
  friend class RezovudovAutowalkVudavSidebar;

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  void Init();
  Routine LoadNext();

  static inline Ref<RezovudovAutowalkSequenceManager> _instance;

  Ref<VPNpc> Daverud;
  Ref<VPNpc> Rezovudov;
  Ref<Animator> rezovudovAnimator;
  Ref<KnifeSwitchObjBehavior> _canopyKnifeSwitch;
  Ref<MechShoulderDoor> _mechShoulderDoor;
  bool hasDoneRezovudov = false;
  bool hasDoneShoulderSidebar = false;
  float rezovudovTimer = 60.0f;  ///< Seconds the sidebar gets once the lifting is over.
};

/// Daverud sings by himself at the open shoulder hatch until the player comes up the stairs.
class RezovudovAutowalkVudavSidebar final : public VPSequenceBigCoroutine {
 public:
  Ref<VPDialogueData> dg_VudavMusicalImprov;
  Ref<VPDialogueData> dg_IntrudingOnMeTime;
  Ref<VPDialogueData> dg_ThankGodWeAreApproaching;
  Ref<Transform> vudavStandingTransform;
  Ref<Transform> vudavLookingTransform;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void CleanUpSequence() override;
  /// Only the first call that starts the singing counts; one the stage refuses spends nothing.
  void StartSingingTriggerHit();
  /// Only the first call counts: Daverud stops singing and turns to the player.
  void TopOfStairsTriggerHit();

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovAutowalkVudavSidebar);

  void StopDaverudsLine() const;

  Ref<VPNpc> Daverud;
  VPSpatialTarget vudavStandingSpatialTarget;
  VPSpatialTarget lookoutSpatialTarget;
  VPSpatialTarget playerHead;
  RoutineHandle singingLine;
  bool _hasNoticedPlayer = false;
  bool startSingTriggerHit = false;
};

/// Rezovudov, Daverud and Zozivo meet in the control room; Zozivo peeks out of the cockpit vent.
class RezovudovAutowalkRoommateMeeting final : public VPSequenceBigCoroutine {
 public:
  static const VPCustomDialogueActionHandle cda_ZozivoAppearInVent;

  Ref<VPConversationBeatData> CB_RoommateMeeting;
  Ref<Transform> DaverudStartPos;
  Ref<Transform> RezovudovStartPos;

  bool ArePrerequisitesMet() override { return true; }
  Ref<VPScriptedSequence> ExecuteSequenceStart() override;
  void MarkFinished() override;

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(RezovudovAutowalkRoommateMeeting);

  Ref<VPNpc> Rezovudov;
  Ref<VPNpc> Daverud;
  Ref<VPNpc> Zozivo;
  Ref<RoroRat> ZozivoRatScript;
  Ref<RatVent> ControlsVent;
};

}  // namespace vp
