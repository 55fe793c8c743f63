#pragma once

#include <array>
#include <vector>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Collider;
class RigidBody;
class SculptureHandGrabVPObjects;
class VPObject;

/// On a sculpture's rolling body: pulls in grabbable objects nearby and ties each on with a spring
/// that can break, reporting each object attached and each that falls off.
class AttachingToSculpture final : public Component {
 public:
  Event<std::vector<Ref<VPObject>>&> vPObjectWasAttachedEvent;
  Event<Ref<VPObject>, std::vector<Ref<VPObject>>&> vPObjectFellOffEvent;

  std::vector<Ref<VPObject>> hands;

  /// Null when nothing is attached.
  std::vector<Ref<VPObject>>* GiveAttachedList();
  /// An object's spring broke: the listeners hear it while it is still listed.
  void Detaching(Ref<VPObject> vPObject);
  void AttachWithSphereOverlap();
  void Attaching(std::vector<Ref<VPObject>>& listPossibleObjects);
  void AttachWithSpring(Ref<VPObject> vPObject);
  static bool FastApproximately(float a, float b, float threshold) {
    return std::abs(a - b) <= threshold;
  }

  const std::vector<Ref<VPObject>>& GetAlreadyAttached() const { return alreadyAttached; }

 protected:
  void WhenWoken() override;
  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

 private:
  VP_DESCRIBED(AttachingToSculpture);

  static constexpr float kSpring = 700.0f;
  static constexpr float kDamper = 80.0f;
  static constexpr int kBufferSize = 64;  // the most that `maxAttached` may ask for

  void EveryFrame() override;
  void OnHandGrabbed(Ref<VPObject> object, bool wasThrown);

  float speedToAttach = 5.0f;      // metres per second
  float levelCompress = 0.1f;      // metres from the body at which an object has arrived
  float compressThreshold = 0.5f;  // around `levelCompress`
  bool _isAttaching = false;
  int maxAttached = 15;  // colliders looked at each frame
  float sphereOverlapRadious = 2.4f;
  float attachingBreakForce = 650.0f;

  std::vector<Ref<VPObject>> attachedPossible;
  std::vector<Ref<VPObject>> alreadyAttached;
  Ref<RigidBody> attachedBody;
  Ref<Collider> disCol;
  std::vector<Ref<SculptureHandGrabVPObjects>> attachedHandObj;
  std::array<Ref<Collider>, kBufferSize> overlapBuffer;
};

/// Added to each object that a sculpture ties on: reports the object's spring breaking to the
/// sculpture that attached it.
class DetachingFromVobbin final : public Component {
 public:
  Ref<AttachingToSculpture> attachedBy;

 protected:
  void WhenEnabled() override;
  void WhenJointBroke(float force) override;

 private:
  VP_DESCRIBED(DetachingFromVobbin);

  Ref<VPObject> vPObject;
  Ref<RigidBody> rbVP;
};

/// On a sculpture's hand: reaches out for an attached object, takes it over, and throws it at the
/// mech.
class SculptureHandGrabVPObjects final : public Component {
 public:
  Event<Ref<VPObject>, bool> vPObjectWasGrabbedEvent;  // the object, and whether it was thrown
  Event<> vPObjectWasDroppedEvent;

  bool _hasObject = false;

  void StartPickUp(Ref<VPObject> vPObject);
  /// At the mech, as a straight velocity; nothing without a held object.
  void ThrowObject();
  virtual Routine ActivePickUp(Curve animationCurve, Vec3 offSet, Ref<Transform> target,
                               Ref<Transform> objToMove, float moveTime, Ref<VPObject> vPObj);
  Routine TestAnimation(Curve animationCurve, Vec3 offSet, Ref<Transform> target,
                        Ref<Transform> objToMove, float moveTime);

  Ref<VPObject> GetObjectHeld() const { return objectHeld; }

 protected:
  void WhenStarted() override;

 private:
  VP_DESCRIBED(SculptureHandGrabVPObjects);

  static constexpr int kThrownDamage = 15;
  static constexpr float kThrownMassAdditive = 20.0f;

  /// Moves `objToMove` toward `target` over `moveTime`, offset along the curve.
  Routine C_Reach(Curve animationCurve, Vec3 offSet, Ref<Transform> target,
                  Ref<Transform> objToMove, float moveTime);

  Ref<Transform> refHoldObj;
  Ref<RigidBody> rb;
  Ref<VPObject> objectHeld;
  float pickSpeed = 5.0f;
  float throwForce = 900.0f;  // metres per second
  Ref<Transform> throwTrigger;
  Ref<VPObject> disVPObj;
  std::vector<Ref<VPObject>> localColls;
  Ref<Transform> parent;
  Vec3 throwDirection;
  RoutineHandle handRoutine;
  Curve lerpCurve;
  Vec3 _offSetMovement;
  float lerpTime = 1.0f;  // seconds of a reach
  float armCurve = 1.0f;
  Ref<Transform> grabRef;
  Ref<Transform> vpBossItems;
  bool isPickingUp = false;
  float elapsedTime = 0.0f;
};

}  // namespace vp
