#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class VPAudioEvent;
class VPObject;

/// A locker of the spa: a hinged door that swings open with a bounce, and a body that can rattle
/// as though something inside were pushing.
// TODO(spa): toggling the door, closing it, locking it, tearing it off, shattering it and the
// reset.
class LockerBehaviour final : public Component {
 public:
  bool detachableDoor = false;
  bool doorDetached = false;
  /// Raised as the door starts to open.
  Event<> OnOpenLocker;
  /// Raised once the door has finished opening.
  Event<> OnDoorOpen;

  /// Opens the door, and ends when it has opened.
  Routine OpenLocker();
  /// Shakes the whole locker for 1 s.
  Routine RattleLocker();

  bool IsOpen() const { return isOpen; }
  bool IsAnimating() const { return isAnim; }
  Ref<Transform> GetLockerDoor() const;

 private:
  VP_DESCRIBED(LockerBehaviour);

  Routine OpenDoor();

  Ref<VPObject> door;
  float openAngle = 0.0f;  // degrees of the door's local yaw when open
  Ref<VPAudioEvent> openSFX;
  Curve rattleAnim;  // over normalised time, in units of 20 degrees about the local z axis

  bool isOpen = false;
  bool isAnim = false;
  RoutineHandle animationRoutine;
};

}  // namespace vp
