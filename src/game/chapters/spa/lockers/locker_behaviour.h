#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/shell/scenes/resettable.h"

namespace vp {

class SmashObject;
class VPAudioEvent;
class VPObject;

/// A locker of the spa: a hinged door that swings open and shut with a bounce, can be locked, torn
/// off when it is detachable, or shattered into one of its prepared broken doors, and a body that
/// can rattle as though something inside were pushing.
class LockerBehaviour final : public Component, public IResettable {
 public:
  /// The player cannot toggle the door.
  bool lockDoors = false;
  bool detachableDoor = false;
  bool doorDetached = false;
  /// Raised as the door starts to open, and when it is torn off.
  Event<> OnOpenLocker;
  /// Raised once the door has finished opening.
  Event<> OnDoorOpen;

  /// Opens a closed door or closes an open one, unless locked, torn off or moving.
  void TryOpenDoor();
  /// Opens the door, and ends when it has opened.
  Routine OpenLocker();
  /// Swings the door shut, from wide open, whatever its state.
  void CloseLocker();
  /// Shakes the whole locker for 1 s.
  Routine RattleLocker();
  /// The door was torn off.
  void DoorDetached();

  void DoReset() override;
  bool ResetIgnoresCheckpoints() const override { return false; }

  bool IsOpen() const { return isOpen; }
  bool IsAnimating() const { return isAnim; }
  Ref<Transform> GetLockerDoor() const;

 private:
  VP_DESCRIBED(LockerBehaviour);

  void WhenStarted() override;

  Routine OpenDoor();
  Routine CloseDoor();
  Routine C_Swing(float from, float to);

  Ref<VPObject> door;
  float openAngle = 0.0f;  // degrees of the door's local yaw when open
  Ref<VPAudioEvent> openSFX;
  Curve rattleAnim;  // over normalised time, in units of 20 degrees about the local z axis
  std::vector<Ref<SceneObject>> shatteredDoorVariants;
  Ref<SmashObject> smashScript;

  bool isOpen = false;
  bool isAnim = false;
  RoutineHandle animationRoutine;
};

}  // namespace vp
