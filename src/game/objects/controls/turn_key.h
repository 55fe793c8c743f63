#pragma once

#include "engine/math/quat.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// An ignition key that the wrist turns between two ends. Build it unrotated, with `offAngle` 0.
class TurnKeyObjBehavior final : public VPObjectBehavior {
 public:
  Event<> OnTurnToLock;  ///< A hand turned it on.
  Event<> OnReset;       ///< A hand turned it off.

  bool IsOn() const { return keyState; }
  /// Neither raises an event. A held key goes on following the hand.
  void SetToOn() { SetState(true); }
  void SetToOff() { SetState(false); }
  /// Out of any hand, and off at once.
  void Reset();

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;
  /// Turns it to its other end, as a wrist would.
  bool WorkFromDesk() override;

 private:
  VP_DESCRIBED(TurnKeyObjBehavior);

  void SetState(bool on);
  void Flip();
  /// Degrees about the forward axis since the grab.
  float GetWristTwist(const IGrabber& hand) const;
  Quat GetTurnedRotation(float degrees) const;
  Quat GetRestRotation() const;
  Routine ReturnToStateRotation();

  Vec3 rotationVector = Vec3::Forward();
  bool keyState = false;
  float offAngle = 0.0f;
  float onAngle = 90.0f;
  float stateChangeAngleThreshold = 15.0f;  // degrees before the other end

  float minAngle = 0.0f;
  float maxAngle = 0.0f;
  Quat startLocalRot;
  RoutineHandle returnToStateRotRoutine;
  // Of the present grab, which flips the state at most once.
  bool lockedToNewState = false;
  float startAngle = 0.0f;
  float targetAngle = 0.0f;
  float stateChangeAngle = 0.0f;
  Quat invStartGrabLocalRot;
};

}  // namespace vp
