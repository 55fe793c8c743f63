#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class ConeDispenser;
class IceCreamCone;
class IceCreamMachine;
class Material;
class ParticleFXInstance;
class Renderer;
class RigidBody;
class VPAudioEvent;

/// A scoop of ice cream on a grabbable object. It stacks on a cone that catches it, falls off when
/// the stack bends, stretches or stays upside down too long, melts when eaten or when it lands on
/// the floor, and then goes back to the machine that made it. What the player does with it is told
/// to the spa hub, or without one to the lead acolyte's encounter.
class IceCream final : public VPObjectBehavior {
 public:
  /// How long a scoop that came loose cannot be caught again.
  static constexpr float k_detachCooldown = 1.0f;  // seconds
  /// How long a melt takes.
  static constexpr float k_meltTime = 0.5f;  // seconds

  std::vector<Color> colors;
  Color color = Color::White();
  /// Index into `colors`.
  int flavour = 0;
  /// Time on the cone, advanced by the cone's physics step.
  float timeSinceScooped = 0.0f;
  /// How long it has been upside down, as a share of its allowance.
  float upsideDownLerp = 0.0f;
  bool attachedToCone = false;
  Ref<IceCreamCone> _cone;
  /// The scoop below it on the cone; null for the bottom one.
  Ref<IceCream> iceCreamParent;
  /// The machine that made it.
  Ref<IceCreamMachine> spawner;
  /// Counts down while loose; it cannot attach while above 0.
  float detachCooldown = k_detachCooldown;

  /// Clamps the index to the colours and takes its colour.
  void SetFlavour(int i);
  void DoReset();
  void StopDrips();
  /// Starts the melt unless one runs.
  void Eat();
  /// Resets it and hands it back to its machine.
  void Despawn();
  void AttachToCone(Ref<IceCreamCone> cone);
  void DetachFromCone();
  /// An acolyte's mouth has taken the scoop.
  void ForAcolytesTrigger();
  bool IsMelting() const { return meltRoutine.IsActive(); }

  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnRegurgitate(RegurgitationDestination dest, Vec3 positionHint,
                     bool& positionHintUsed) override;
  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(IceCream);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Material> Mat();
  Routine C_Melt();
  Routine C_RestoreParentCollision(Ref<IceCream> parent);

  Ref<Renderer> r;
  Ref<Material> matInst;
  /// The visible scoop, scaled away while it melts.
  Ref<Transform> container;
  std::shared_ptr<ParticleFXInstance> drips;
  Ref<VPAudioEvent> splatSFX;
  RoutineHandle meltRoutine;
  bool _IsGlow = false;
  Ref<SceneObject> glowLight;
};

/// A cone that catches scoops in its trigger and stacks them along a short curve from its mouth
/// towards a target point. It goes back to its dispenser when it lands on the floor.
class IceCreamCone final : public VPObjectBehavior {
 public:
  /// How soon after a catch the next scoop may be caught.
  static constexpr float k_attachInterval = 0.25f;  // seconds of game time
  /// How soon after a knock the next may take off a scoop.
  static constexpr float k_knockInterval = 0.3f;  // seconds of game time

  /// The stack, bottom first.
  std::vector<Ref<IceCream>> scoops;
  int scoopLimit = 10;
  /// Seat of the bottom scoop; its up direction is the cone's axis.
  Ref<Transform> scoopAnchor;
  Ref<Transform> scoopSplineTarget;
  Ref<Transform> scoopTrigger;
  Ref<Transform> springTarget;
  Ref<Transform> coneRespawnPoint;
  Ref<ConeDispenser> coneDispenser;
  Ref<Transform> ogParent;
  Vec3 lastPos;
  float lastCollisionTime = -999.0f;
  float lastAttachTime = -999.0f;

  bool ReadyForNewScoop() const;
  /// Drops it, eats its scoops and, 0.6 s later, puts it back at its respawn point.
  void SimpleRespawn();
  /// Places the body at the stack's curve at `f`, its up along the curve.
  void GetPositionOnSpline(float f, RigidBody& body);

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  bool HoldThroughDeath() override { return true; }
  float GrabMinLength() override { return 0.35f; }
  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(IceCreamCone);

  void EveryPhysicsStep() override;
  void WhenTriggerEntered(Collider& other) override;

  void UpdateStack(float dt);
  /// Detaches every scoop from the top of the stack down to `bottom`.
  void DropFrom(size_t bottom);
  Routine C_Respawn();

  RoutineHandle respawnRoutine;
};

}  // namespace vp
