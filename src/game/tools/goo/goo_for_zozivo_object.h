#pragma once

#include "engine/scene/transform.h"

namespace vp {

class NoisyGrabbedObject;
class RatVent;
class RoroRat;
class VPDialogueData;
class VPObject;

/// A lump of goo from the grinder. Near one of his vents Zozivo takes it, and its value then joins
/// the mech's collected goo.
class GooForZozivoObject final : public Component {
 public:
  Ref<VPObject> GetVPObjectComponent() const { return _vpObjectComponent; }
  bool IsGrabbed() const;
  /// In Vidovid.
  float GetGooValue() const { return _gooValue; }
  void SetGooValue(float newValue);

  /// Within reach, in the room that the player is in; or nothing.
  Ref<RatVent> GetNearestVent();
  void TryGiveGooToZozivo();
  /// Pays its value to the mech and goes back to the dispenser.
  void ReturnSelf();

 private:
  VP_DESCRIBED(GooForZozivoObject);

  void WhenStarted() override;
  void EveryFrame() override;
  Routine C_GiveToZozivo(Ref<RatVent> vent);
  Routine C_FlyToZozivo();
  Routine C_WaitUntilZozivoHides();

  Ref<VPObject> _vpObjectComponent;
  Ref<Transform> _gooVisual;
  std::vector<Ref<VPDialogueData>> _zozivoTakesGooDialogue;
  Ref<NoisyGrabbedObject> _noisyGrabbedObjectComponent;

  float _gooValue = 0.0f;
  Ref<RatVent> _batteryRoomWallVent, _batteryRoomCeilingVent, _mainRoomWallVent, _closestVent;
  Ref<RoroRat> RatNpc;
  RoutineHandle _giveToZozivoCoroutine;
};

}  // namespace vp
