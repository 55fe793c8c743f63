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
  Ref<Transform> _npcMoveTarget_VacuumRoomCenter;
  Ref<Transform> _npcMoveTarget_VacuumRoomAtControls;
  Ref<Transform> _npcMoveTarget_VacuumRoomAtPlayer;
  Ref<Transform> _npcMoveTarget_VacuumRoomDispenser;
  Ref<Transform> _npcLookTarget_VacuumRoomOverall;
  Ref<Transform> _npcLookTarget_VacuumRoomButton;
  Ref<Transform> _npcLookTarget_VacuumRoomLever;
  Ref<Transform> _npcLookTarget_VacuumRoomDispenser;
  Ref<Transform> _playerTeleportTarget_getBackInHere;
  Ref<VPAudioEvent> _lockAudioEvent;  ///< Of the elevator, as is the next.
  Ref<VPAudioEvent> _unlockAudioEvent;
  Ref<VPAudioEvent> _sfx_buildSounds;
  Ref<VPObject> _daverudHeldGoo;
  Ref<InteriorElevator> _elevatorToDaverudLoft;

  /// Fills the drum for the scene in which the player is made to grind.
  void AddObjectsToTumbler();

 private:
  VP_DESCRIBED(InteriorSequenceVacuumRoomController);

  void WhenStarted() override;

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
