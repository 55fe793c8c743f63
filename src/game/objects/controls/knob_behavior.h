#pragma once

#include "engine/math/quat.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class Battery;
class VPAudioEvent;

/// The turnable lead of a battery. It follows a twist of the wrist or a cranking hand, and on
/// release settles into the nearest of four directions: 0 up, 1 towards the anchor's right, 2
/// towards its left, 3 down.
class KnobBehavior final : public VPObjectBehavior {
 public:
  Ref<Battery> b;

  /// Eases to the nearest direction from now on, and tells the battery.
  void GetCardinalRotation();
  /// Jumps there without telling the battery. Any other number keeps the present direction.
  void SetImmediate(int direction, bool flipped);
  void Reset();

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  /// A click turns it on by a quarter, as a hand's quarter twist would; letting go settles it.
  bool WorkFromDesk() override;

 private:
  VP_DESCRIBED(KnobBehavior);

  void WhenStarted() override;
  void EveryFrame() override;
  int FindNearestDirection() const;
  /// Degrees that the hand has gone round the knob, counting only as far as it is really cranking.
  float GetCrank(Vec3 handPosition) const;

  Ref<Transform> anchor;
  Vec3 rotationVector = Vec3::Forward();
  bool unlockOnGrab = false;
  float onTurnAngle = 360.0f;  // the most that one grab turns it, either way
  bool locked = false;
  Ref<VPAudioEvent> turnLever;

  Quat targetRotation;
  Quat startLocalRot;
  bool grabbedWhenLocked = false;
  // As of the grab.
  float startAngle = 0.0f;
  Vec3 startGrabPositionLocal;
  float startGrabRot = 0.0f;
  Quat startGrabLocalRot;
  Vec3 startVector;
};

}  // namespace vp
