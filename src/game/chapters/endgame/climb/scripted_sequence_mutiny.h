#pragma once

#include <vector>

#include "game/dialogue/dialogue_fwd.h"
#include "game/npc/roommates/roommate.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

class Animator;
class AutoMechMovementController;
class LoadMilestoneAction;
class MechSlidingDoor;
class RatVent;
class TimelineController;
class VPAudioEvent;
class VPBarkContainer;
class VPConversationBeatData;
class VPCustomDialogueActionHandle;
class VPNpc;

/// The last beat of the climb: in the board room the mech is taken over and jumps onto the table,
/// the roommates rise against Vudav, whose place a zozivoed decoy takes on the floor, the timelines
/// play, and the player must climb into the pilotable headset with Zozivo as co-pilot. Getting in
/// ends it; content loads the trench through `LoadIntoTrench`.
class ScriptedSequenceMutiny final : public VPSequenceBigCoroutine, public IAbilityRestricter {
 public:
  static const VPCustomDialogueActionHandle cda_FireLaserAtArchie;

  Ref<Transform> zoruTarget;
  Ref<Transform> bushTarget;
  Ref<Transform> zodidaTarget;
  Ref<Transform> boardTarget;
  Ref<Transform> _goalToLook;
  Ref<Transform> _goalOnTable;
  Ref<Transform> playerSet;
  Ref<AutoMechMovementController> _autoMech;
  std::vector<Ref<Animator>> doorAnimators;
  Ref<VPNpc> fakeDaverud;
  Ref<VPNpc> fakeZozivo;
  Ref<Animator> fakeDaverudAnimator;
  Ref<TimelineController> interiorTimeline;
  Ref<TimelineController> exteriorTimeline;
  Ref<SceneObject> archie;
  Ref<VPAudioEvent> popSFX;
  Ref<VPAudioEvent> zapSfx;
  Ref<VPAudioEvent> musicMutiny1;
  Ref<VPAudioEvent> musicMutiny2;
  Ref<VPConversationBeatData> inHeadsetConversation;
  Ref<VPConversationBeatData> headsetOnConversation;
  Ref<VPBarkContainer> getToHeadsetReminderBarks;
  Ref<VPBarkContainer> hitVudavBarks;
  Ref<VPBarkContainer> daverudCurseZozivoBarks;
  Ref<LoadMilestoneAction> loadAction;
  /// Switched on when the timeline ends.
  Ref<SceneObject> loadTrigger;
  std::vector<Ref<SceneObject>> objectsOffDuringLaser;
  std::vector<Ref<SceneObject>> objectsOnDuringLaser;

  bool IsPermitted(VPRestrictableAbility ability) const override;
  void CleanUpSequence() override;

  void LoadIntoTrench();
  void HitGavenWhileHesDown();
  void LaserArchie();
  void SetArchieShocked(bool shocked);
  void SendBushToAttackDaverud();
  void EjectRoommates();
  void StartJumpOnTable();
  void OpenDoors();
  void CloseDoors();
  void OpenControlsVent();
  void CloseControlsVent();
  void PlayHeadsetOnConversation();

  bool IsOnTable() const { return onTable; }
  bool HasFinishedTimeline() const { return finishedTimeline; }
  float GetTimeLastHitVudav() const { return timeLastHitVudav; }

 protected:
  Routine SequenceBody() override;

 private:
  VP_DESCRIBED(ScriptedSequenceMutiny);

  void WhenDisabled() override;
  void WhenDestroyed() override;

  Routine ToTheTable(Ref<Transform> lookAt, Ref<Transform> jumpGoal);
  Routine MechRotation(Ref<Transform> goal, float seconds);
  Routine C_EjectRoommates();
  Routine C_Laser();
  void AddRestricter();
  void RemoveRestricter();
  void SetDoorTriggers(const char* trigger) const;
  void CancelRoommateMovement(Roommate roommate) const;
  void TryBark(const BarkInstancePtr& bark) const;

  std::vector<Ref<MechSlidingDoor>> mechDoors;
  Ref<RatVent> ControlsVent;
  bool onTable = false;
  bool finishedTimeline = false;
  bool hasRegisteredTurnOnConvo = false;
  float timeLastHitVudav = -1000.0f;
  BarkInstancePtr hitVudavBarkInstance;
  BarkInstancePtr getToHeadsetReminderBarkInstance;
  BarkInstancePtr daverudCurseZozivoBarkInstance;
  BeatInstancePtr insideHeadsetConversationBeatInstance;
};

}  // namespace vp
