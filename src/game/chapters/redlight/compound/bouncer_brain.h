#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/dialogue/dialogue_fwd.h"

namespace vp {

class Animator;
class MechCollisionTrigger;
class VPAudioEvent;

/// The line in front of the compound's door along which a bouncer slides.
class BouncerLine final : public Component {
 public:
  /// Cached when it wakes if static, else read from the ends.
  Vec3 EndPointA() const;
  Vec3 EndPointB() const;
  Vec3 MidPoint() const;
  /// The point of the segment from A to B nearest `point`.
  Vec3 GetClosestPoint(Vec3 point) const;
  Vec3 GetPointAlong(float t) const;

  bool isStatic = true;
  Ref<Transform> endA;
  Ref<Transform> endB;

 protected:
  void WhenWoken() override;

 private:
  VP_DESCRIBED(BouncerLine);

  Vec3 cachedA;
  Vec3 cachedB;
  Vec3 cachedMid;
};

/// Plays a shove's animation and sound; the arena's bouncer uses it too.
class BouncerArtController final : public Component {
 public:
  void DoShove();
  /// For the shove's animation event.
  void OnPunch();

  Ref<Animator> animator;
  Ref<VPAudioEvent> shoveSound;

 private:
  VP_DESCRIBED(BouncerArtController);
};

/// One bouncer: keeps between the mech and the door along its line, faces the mech, and shoves it
/// back when it comes too close.
class BouncerBrain final : public Component {
 public:
  /// Wired in content.
  void SetPassible(bool passable) { isPassable = passable; }
  static Vec3 MechPosition();
  static Vec3 MechEye();

  bool IsMechNear() const;
  float GetShoveTimer() const { return shoveTimer; }
  Vec3 GetGoalPos() const { return goalPos; }

  Ref<Transform> bouncerRoot;
  Ref<Transform> lookRoot;
  Ref<Transform> passablePosition;
  Ref<BouncerArtController> artController;
  Ref<BouncerLine> bouncerLine;
  Ref<MechCollisionTrigger> mechNearbyOutside;
  Ref<MechCollisionTrigger> mechNearbyInside;
  float movementSpeed = 3.0f;     // metres per second along the line
  float rotationSpeed = 10.0f;    // blend factor per second
  float shoveForce = 5.0f;        // metres per second
  float bouncerMass = 150.0f;     // kilograms
  float shoveCooldown = 5.0f;     // seconds
  float minShoveDistance = 1.0f;  // metres
  BarkInstancePtr shoveBarksOutside;
  BarkInstancePtr shoveBarksInside;
  Ref<Animator> bouncerAnimator;
  bool isPassable = false;
  float maxXRotation = 30.0f;  // degrees

 protected:
  void WhenWoken() override;
  void EveryFrame() override;

 private:
  VP_DESCRIBED(BouncerBrain);

  void ShoveMech();

  float shoveTimer = 0.0f;
  Vec3 goalPos;
  Quat originalRotation;
};

}  // namespace vp
