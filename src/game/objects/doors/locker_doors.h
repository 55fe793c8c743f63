#pragma once

#include "engine/math/curve.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class LockerBehaviour;
class VPAudioEvent;

/// A locker whose two leaves bounce open about their local z axes.
class LockerDoubleDoorBehaviour final : public Component {
 public:
  /// Once for each leaf, when it has opened.
  Event<> OnOpenLocker;
  /// Refuses `TryOpenDoor` only.
  bool lockDoors = false;

  bool IsOpen() const { return isLeftOpen || isRightOpen; }
  /// Opens or closes one leaf, unless it is moving.
  void TryOpenDoor(bool right);
  Routine OpenLocker();
  void CloseLocker();
  Routine RattleLocker();

 private:
  VP_DESCRIBED(LockerDoubleDoorBehaviour);

  RoutineHandle Swing(bool right, bool open);
  Routine C_Swing(bool right, bool open);

  Ref<VPAudioEvent> openSFX;  // for closing too
  float openAngle = 0.0f;
  Ref<VPObject> leftDoor;
  Ref<VPObject> rightDoor;
  Curve rattleAnim;

  Ref<Transform> lockerDoor;  // the leaf toggled last
  bool isLeftOpen = false;
  bool isRightOpen = false;
  bool isLeftAnim = false;
  bool isRightAnim = false;
};

/// On a locker's door: tells the locker when the door is torn off.
class LockerDoorDetachBehaviour final : public VPObjectBehavior {
 public:
  bool OnDetach() override;
  void OnUproot();

 private:
  VP_DESCRIBED(LockerDoorDetachBehaviour);

  Ref<LockerBehaviour> locker;
};

}  // namespace vp
