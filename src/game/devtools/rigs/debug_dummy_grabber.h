#pragma once

#include <vector>

#include "engine/input/key.h"
#include "engine/scene/component.h"
#include "game/objects/grabbing/grabber.h"

namespace vp {

class BoxCollider;

/// Holds an object as a player's hand would, without a hand: for trying objects in a test scene.
class DebugDummyGrabber final : public Component, public IGrabber {
 public:
  bool IsPlayerHand() const override { return true; }
  bool HasCustomGrabLogic() const override { return false; }
  Ref<Component> GetMb() const override { return this; }
  Ref<VPObject> GetGrabbedObject() const override { return grabbedObject; }
  VPTransform GetGrabAnchor() const override;
  VPTransform GetHeldObjectAnchor() const override;
  VPInput::Hand GetHandSide() const override { return handSide; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return GrabberColliders; }
  /// The point is taken from the object itself, not from the caller.
  void Grab(VPObject& obj, Vec3 grabPoint, bool playSound) override;
  void Drop(bool playSound) override;
  bool HandleHeldCollisionEnter(const Collision&) override { return false; }
  void ExecuteCustomGrabLogic() override;
  void HandleTriggeredHapticThing(float intensity) override;
  void ToggleGrab();

  VPInput::Hand handSide = VPInput::Hand::right;
  Ref<BoxCollider> bumpCollider;
  Ref<VPObject> editorAssignedGrabTarget;
  Key debugGrabKeyCode = Key::None;
  bool shouldJumpToObjectBeforeGrab = false;

 private:
  VP_DESCRIBED(DebugDummyGrabber);

  void WhenWoken() override;
  void EveryFrame() override;
  void EveryPhysicsStep() override;

  Ref<Transform> grabHandle;
  Ref<VPObject> grabbedObject;
  std::vector<Ref<Collider>> GrabberColliders;
};

}  // namespace vp
