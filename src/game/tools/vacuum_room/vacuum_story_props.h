#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class InteriorElevator;
class VPAudioEvent;
class VPDialogueData;
class VacuumTumbler;
class VacuumValve;

/// The places, sounds and props that the story's grinding scenes use in the vacuum room.
class InteriorSequenceVacuumRoomController final : public Component {
 public:
  // Read-only for the story's scenes.
  Ref<Transform> GetNpcMoveTargetVacuumRoomCenter() const {
    return _npcMoveTarget_VacuumRoomCenter;
  }
  Ref<Transform> GetNpcMoveTargetVacuumRoomAtControls() const {
    return _npcMoveTarget_VacuumRoomAtControls;
  }
  Ref<Transform> GetNpcMoveTargetVacuumRoomAtPlayer() const {
    return _npcMoveTarget_VacuumRoomAtPlayer;
  }
  Ref<Transform> GetNpcMoveTargetVacuumRoomDispenser() const {
    return _npcMoveTarget_VacuumRoomDispenser;
  }
  Ref<Transform> GetNpcLookTargetVacuumRoomOverall() const {
    return _npcLookTarget_VacuumRoomOverall;
  }
  Ref<Transform> GetNpcLookTargetVacuumRoomButton() const {
    return _npcLookTarget_VacuumRoomButton;
  }
  Ref<Transform> GetNpcLookTargetVacuumRoomLever() const { return _npcLookTarget_VacuumRoomLever; }
  Ref<Transform> GetNpcLookTargetVacuumRoomDispenser() const {
    return _npcLookTarget_VacuumRoomDispenser;
  }
  Ref<Transform> GetPlayerTeleportTargetGETBackInHere() const {
    return _playerTeleportTarget_getBackInHere;
  }
  /// Of the elevator to Daverud's loft, as is the next.
  Ref<VPAudioEvent> GetLockAudioEvent() const { return _lockAudioEvent; }
  Ref<VPAudioEvent> GetUnlockAudioEvent() const { return _unlockAudioEvent; }
  Ref<VPAudioEvent> GetSfxBuildSounds() const { return _sfx_buildSounds; }
  Ref<VPObject> GetDaverudHeldGoo() const { return _daverudHeldGoo; }
  Ref<InteriorElevator> GetElevatorToDaverudLoft() const { return _elevatorToDaverudLoft; }

  /// Fills the drum for the scene in which the player is made to grind.
  void AddObjectsToTumbler();

 private:
  VP_DESCRIBED(InteriorSequenceVacuumRoomController);

  void WhenStarted() override;

  Ref<Transform> _npcMoveTarget_VacuumRoomCenter;
  Ref<Transform> _npcMoveTarget_VacuumRoomAtControls;
  Ref<Transform> _npcMoveTarget_VacuumRoomAtPlayer;
  Ref<Transform> _npcMoveTarget_VacuumRoomDispenser;
  Ref<Transform> _npcLookTarget_VacuumRoomOverall;
  Ref<Transform> _npcLookTarget_VacuumRoomButton;
  Ref<Transform> _npcLookTarget_VacuumRoomLever;
  Ref<Transform> _npcLookTarget_VacuumRoomDispenser;
  Ref<Transform> _playerTeleportTarget_getBackInHere;
  Ref<VPAudioEvent> _lockAudioEvent;
  Ref<VPAudioEvent> _unlockAudioEvent;
  Ref<VPAudioEvent> _sfx_buildSounds;
  Ref<VPObject> _daverudHeldGoo;
  Ref<InteriorElevator> _elevatorToDaverudLoft;

  Ref<SceneObject> _parentOfForcedModeObjectsToEnable;
  Ref<VacuumValve> _vacuumValve;
  Ref<VacuumTumbler> _vacuumTumbler;
};

/// What is said about an object of the vacuum tutorial. Either line may be absent.
class VacuumTutorialObjectTag final : public Component {
 public:
  bool isFlamingo = false;
  Ref<VPDialogueData> DG_RoroResponse;
  Ref<VPDialogueData> DG_DaverudItemResponse;

 private:
  VP_DESCRIBED(VacuumTutorialObjectTag);
};

/// The vacuum tutorial's objects, by their worth.
class VacuumTutorialObjectManager final : public Component {
 public:
  std::vector<Ref<VPObject>> undesirableObjects;
  std::vector<Ref<VPObject>> mediumEnergyObjects;
  std::vector<Ref<VPObject>> highEnergyObjects;

  /// Searches the scenes while none has been enabled.
  static Ref<VacuumTutorialObjectManager> Instance();

 private:
  VP_DESCRIBED(VacuumTutorialObjectManager);

  void WhenEnabled() override;

  static inline Ref<VacuumTutorialObjectManager> instance;
};

/// Marks a barrier that the shop-vac can clear.
class VacuumableBarrier final : public VPObjectBehavior {
 private:
  VP_DESCRIBED(VacuumableBarrier);
};

}  // namespace vp
