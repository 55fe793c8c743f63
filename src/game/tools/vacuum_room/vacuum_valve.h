#pragma once

#include "engine/scene/transform.h"

namespace vp {

class ParticleSystem;
class ShopVacTool;
class VPAudioEvent;
class VPObject;
class VPRoom;

/// Moves objects between the shop-vac's bag and the drum of the vacuum room: into the bag while the
/// player is at the controls, and into the drum once they leave.
class VacuumValve final : public Component {
 public:
  static inline Ref<VacuumValve> I;

  /// What will be ground: the consumables in the drum, and the leaves.
  std::vector<Ref<VPObject>> _objectsInTumbler;
  /// Hedge pieces, which stay inactive and show as a swirl.
  std::vector<Ref<VPObject>> _leavesInTumbler;
  bool valveActive = true;  ///< False while the tumbler grinds.

  static void PlaceObjectIntoTumblerImmediate(VPObject& obj, bool addToList);
  Ref<VPRoom> GetTumblerRoom() const { return tumblerRoom; }
  void RefreshObjectsInVacuum();
  void AddAllObjectsInTumblerToBag();
  /// `tumblerSpeed` is 0..1.
  void UpdateLeafFX(float tumblerSpeed);

 private:
  VP_DESCRIBED(VacuumValve);

  static ShopVacTool& GetShopVac();
  static Ref<VPObject> RemoveNextReguritatableFromContainer();

  void WhenStarted() override;
  void EveryPhysicsStep() override;
  void CollectIntoBag();
  void EjectExtraObjects();
  void SpitWhenDue();
  bool IsLeaf(Ref<VPObject> obj) const;
  void SetupObjForTumbler(VPObject& obj, bool addToList);
  void ObjEnterTumblerImmediate(VPObject& obj, bool addToList);
  void AddObjToLeafHolder(VPObject& obj);
  Routine ValveToTumblerVacRoutine(Ref<VPObject> obj);

  Ref<Transform> _valveTrans;
  float spitForce = 1.0f;  // m/s
  float _maxPlacementDist = 4.0f;
  Ref<VPAudioEvent> spit;
  Vec2 spitOutRange{0.2f, 0.5f};  // seconds between two objects
  float _regurgitateDist = 0.1f;
  Ref<VPRoom> tumblerRoom;
  Ref<VPRoom> vacRoom;
  int _numObjectsToSpit = 10;
  Ref<ParticleSystem> leafFX;

  float workingTime = 0.0f;
  float workingThresh = 0.0f;
  bool shouldRefreshVacuum = false;
  bool shouldEjectExtraObjects = false;
  int lastLargeInRoom = -1;
  int lastSmallInRoom = -1;
  RoutineHandle spitRoutine;
};

}  // namespace vp
