#pragma once

#include "game/npc/vp_spatial_target.h"
#include "game/objects/grabbing/grabber.h"

namespace vp {

/// A character's hand: a transform that code moves, and that the held object follows. It runs one
/// action at a time; a new one stops the old where it is. Durations are scaled seconds.
class NpcHand final : public Component, public IGrabber {
 public:
  /// Takes the object by its nearest point, if the object admits it.
  void Grab(VPObject& obj, bool playSound = false);
  void Drop(bool playSound = false) override;

  /// With `stayFollowing` it never ends by itself.
  RoutineHandle MoveTo(VPSpatialTarget destinationTarget, float duration, bool stayFollowing);
  /// Jumps to the object first. The hand travels even if the grab is refused.
  RoutineHandle GrabAndBringTo(VPObject& grabTarget, VPSpatialTarget destinationTarget,
                               float duration);
  RoutineHandle BringToAndDrop(VPSpatialTarget destinationTarget, float motionDuration);
  /// Fetches the object to the body. An exclusive hold takes it from whoever has it, and lets
  /// nobody grab it until this hand drops it.
  void SafeGrabAndHold(VPObject& grabTarget, float duration, bool useExclusiveHold);
  void TossHeldItem(Vec3 targetPos, float throwSpeed);

  Ref<Transform> GetCloseToBodyAnchor() const { return closeToBodyAnchor; }

  bool IsPlayerHand() const override { return false; }
  bool HasCustomGrabLogic() const override { return false; }
  Ref<Component> GetMb() const override;
  Ref<VPObject> GetGrabbedObject() const override { return grabbedObject; }
  VPTransform GetGrabAnchor() const override { return *GetTransform(); }
  VPTransform GetHeldObjectAnchor() const override;
  VPInput::Hand GetHandSide() const override { return handSide; }
  std::span<const Ref<Collider>> GetGrabberColliders() const override { return grabberColliders; }
  /// The point is not used: the hand finds its own.
  void Grab(VPObject& object, Vec3 /*point*/, bool playSound) override { Grab(object, playSound); }
  void HandleTriggeredHapticThing(float /*hapticsIntensity*/) override {}
  bool HandleHeldCollisionEnter(const Collision& /*collision*/) override { return false; }
  void ExecuteCustomGrabLogic() override;

 private:
  VP_DESCRIBED(NpcHand);

  void EveryPhysicsStep() override;
  void WhenDestroyed() override;
  RoutineHandle StartAction(Routine action);
  Routine MoveToTransSequence(VPSpatialTarget destinationTarget, float duration,
                              bool stayFollowing);
  Routine BringToAndDropSequence(VPSpatialTarget destinationTarget, float motionDuration);

  VPInput::Hand handSide{};
  std::vector<Ref<Collider>> grabberColliders;
  Ref<Transform> closeToBodyAnchor;

  Ref<VPObject> grabbedObject;
  RoutineHandle activeActionCoroutine;
  VPTransform localGrabOffset;  // the grip, in the held object's space
  bool isExclusiveHolder = false;
};

}  // namespace vp
