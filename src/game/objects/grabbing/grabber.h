#pragma once

#include <span>

#include "game/core/math/vp_transform.h"
#include "game/objects/object/haptic_thing.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class VPObject;

/// Anything that holds a `VPObject`: the player's hands, the claw, a character's hand. Its class is
/// listed in `IGrabberTypes`.
class IGrabber : public IHandleTriggeredHapticThing {
 public:
  using OnGrabDelegate = Event<IGrabber&, Ref<VPObject>>;
  using OnReleaseDelegate = Event<IGrabber&, Ref<VPObject>>;

  OnGrabDelegate OnGrab;
  /// The object is absent when a hand that held nothing was told to drop.
  OnReleaseDelegate OnRelease;

  virtual bool IsPlayerHand() const = 0;
  /// Alone on an object, such a grabber moves it by `ExecuteCustomGrabLogic`.
  virtual bool HasCustomGrabLogic() const = 0;
  virtual Ref<Component> GetMb() const = 0;
  virtual Ref<VPObject> GetGrabbedObject() const = 0;
  /// The world pose at which the grabber wants the held point.
  virtual VPTransform GetGrabAnchor() const = 0;
  /// The world pose of the held point, as the object carries it.
  virtual VPTransform GetHeldObjectAnchor() const = 0;
  virtual VPInput::Hand GetHandSide() const = 0;
  /// These pass through the object while it is held. Entries may be absent.
  virtual std::span<const Ref<Collider>> GetGrabberColliders() const = 0;

  /// Keeps the object only if its `GrabInitialize` agrees.
  virtual void Grab(VPObject& object, Vec3 point, bool playSound) = 0;
  /// Calls the object's `GrabRelease` before it returns.
  virtual void Drop(bool playSound) = 0;
  virtual bool HandleHeldCollisionEnter(const Collision& collision) = 0;
  virtual void ExecuteCustomGrabLogic() = 0;

 protected:
  ~IGrabber() = default;
};

}  // namespace vp
