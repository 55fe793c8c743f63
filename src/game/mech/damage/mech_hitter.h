#pragma once

#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/routine.h"

namespace vp {

class Animator;
class BoxCollider;
class RigidBody;

/// Pushes and hurts the mech on contact, by its own speed and mass. Its object needs a rigid body.
class MechHitter final : public Component {
 public:
  /// The mech's walk is not stopped by these.
  static inline std::unordered_map<Ref<Collider>, Ref<MechHitter>> collidersToMechHitters;

  int damageDealt = 10;
  float mechHitFakeMassAdditive = 0.0f;
  Event<> OnHitMech;  ///< For content to keep; the hitter does not raise it.
  /// Raised each time the hitter strikes the mech, for the code that owns the hitter.
  Event<> onHit;
  bool useOnTriggerEnter = true;
  float chanceOfHitApplied = 1.0f;  ///< Of collisions only.

  float GetFakeMassAdd() const { return mechHitFakeMassAdditive; }
  void SetFakeMassAdd(float mass) { mechHitFakeMassAdditive = mass; }
  /// Otherwise its velocity is measured from its motion. Set when it starts.
  bool GetSimulateRB() const { return hasSimulatedRigidbody; }
  void SetSimulateRB(bool simulated) { hasSimulatedRigidbody = simulated; }
  Vec3 GetInferredVelocity() const { return inferredVelocity; }

 private:
  VP_DESCRIBED(MechHitter);

  void WhenStarted() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenTriggerEntered(Collider& other) override;
  void WhenDestroyed() override;

  void Hit();

  Vec3 inferredVelocity;
  Vec3 lastPos;
  bool hasSimulatedRigidbody = false;
  Ref<RigidBody> rb;
  std::vector<Ref<Collider>> colliders;
};

/// Shoves the mech along its own forward axis, whether it moves or not.
class NonVelocityMechHitter final : public Component {
 public:
  float fakeVelocity = 10.0f;
  float fakeMass = 1.0f;
  int damageDealt = 10;
  bool isActive = false;

 private:
  VP_DESCRIBED(NonVelocityMechHitter);

  void WhenCollisionEntered(const Collision& collision) override;
};

/// Makes its object a hitter for a while, and then removes itself.
class TemporaryMechHitter final : public Component {
 public:
  float timeBeforeDeletion = 3.0f;  ///< Seconds; from its start on, the time of its end.

 private:
  VP_DESCRIBED(TemporaryMechHitter);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<MechHitter> hitter;
};

/// Lets a thrown piece of a sculpture hurt the mech once, and only early in its flight.
class VobbinVPHit final : public Component {
 public:
  float destroyDamageSec = 2.0f;

 private:
  VP_DESCRIBED(VobbinVPHit);

  void WhenStarted() override;
  void WhenCollisionEntered(const Collision& collision) override;

  Routine C_Expire();
  void Disarm();

  Ref<MechHitter> mechHitter;
};

/// Plays its slam for as long as the player stands within a box.
class MechSlammer final : public Component {
 private:
  VP_DESCRIBED(MechSlammer);

  void EveryFrame() override;

  Ref<BoxCollider> slamTrigger;
  Ref<Animator> startSlamAnimation;
};

}  // namespace vp
