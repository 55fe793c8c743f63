#pragma once

#include <utility>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "game/core/components/contacts/object_trigger.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {
namespace Curvanta {
class BezierSpline;
}  // namespace Curvanta

class ClawManipulator;
class Collider;
class MechHitter;
class ParticleSystem;
class VPAudioEvent;

/// The spa's sweat slime: a jiggling grabbable sphere that rolls about by forces, swallows the
/// loose objects it senses and grows, charges the mech when it is big or finds nothing to eat, and
/// bursts when it is fed past its kill size, giving back all it ate. It is fought by feeding it.
///
/// Sizes are the uniform scale of `blobRoot`, compared with the largest half-extent of an object's
/// collider bounds. The times ending in `Timer` are moments of scaled game time.
class BlobEnemy final : public VPObjectBehavior {
 public:
  enum class BlobState { Search = 0, Attack = 1, Ragdoll = 2 };

  struct EatenObjectData {
    Ref<Transform> parent;  // before it was swallowed
    Vec3 targetLocalPos;    // where it settles, in the blob's space
  };

  using BlobDestroyed = Event<>;

  /// Raised at the end of a burst.
  BlobDestroyed OnBlobDestroyed;

  /// A reset blob is invisible and inert until this; it starts thinking 1 s later.
  void Spawn();
  /// Glides to the spline's start and along it; a burst blob shows only its trail meanwhile.
  void GoToNextRoom(Ref<Curvanta::BezierSpline> path);
  void Die();
  /// Tweens the size to `newSize` over `time` seconds.
  void ChangeSize(float newSize, float time);
  void Shrink();
  void DropObject(Ref<VPObject> obj);
  /// Gives the object back but keeps its entry.
  void ResetEatenObject(Ref<VPObject> obj);
  bool HasEatenObject(Ref<VPObject> obj) const;
  void TryConsumeObject(VPObject& obj, ObjectTrigger::ImpactType impact);
  void FindNewObject(VPObject& obj, ObjectTrigger::ImpactType impact);
  Ref<VPObject> GetClosestObjectInTrigger();
  /// No wall on layer 10 between the blob and the object.
  bool CanReachTarget(const VPObject& obj) const;
  static float GetLargestBound(const Bounds& bounds);
  Vec3 GetCenter() const;
  float GetCurrentExtents() const { return currentSize / 2.0f; }
  /// Bursts and grows back to the start size; nothing in the game starts it.
  Routine Reconstitute();
  /// Both do nothing for the game.
  void Subsume(Ref<BlobEnemy> /*other*/) {}
  void BeSubsumed() {}

  BlobState GetState() const { return state; }
  float GetCurrentSize() const { return currentSize; }
  float GetTargetSize() const { return targetSize; }
  bool IsAlive() const { return alive; }
  bool IsDying() const { return dying; }
  Ref<VPObject> GetTargetObject() const { return targetObject; }
  /// In the order in which they were eaten.
  const std::vector<std::pair<Ref<VPObject>, EatenObjectData>>& GetEatenObjects() const {
    return eatenObjects;
  }
  const std::vector<Ref<VPObject>>& GetSensedObjects() const { return sensedObjects; }
  bool IsSpitDue() const { return spitObject; }

  // VPObjectBehavior
  void OnStart() override;
  void OnGrabInitialize(IGrabber& grabber) override;
  void OnGrabRelease(IGrabber& grabber) override;
  void OnGrabFixedUpdate() override;
  void OnVacuumSuck(ShopVacTool& tool, float distance) override;
  void OnDoReset() override;

 private:
  VP_DESCRIBED(BlobEnemy);

  /// The trail's spread and life while the blob spawns or charges, and at rest.
  static constexpr float kBusyTrailSpeed = 9.0f;
  static constexpr float kBusyTrailLifetime = 0.5f;
  static constexpr float kCalmTrailSpeed = 3.0f;
  static constexpr float kCalmTrailLifetime = 1.5f;

  void EveryFrame() override;

  // Thinking and moving
  void BehaviourTick();
  void TickRagdoll();
  void TickAttack();
  void TickSearch();
  void MoveTowardTarget();
  void MoveAlongSpline();
  void MoveRandomly();
  void SettleEatenObjects();
  void FaceMouth();

  // Eating
  void ConsumeObject(VPObject& obj);
  bool IsFedByPlayer(const VPObject& obj) const;
  void ForgetSensed(const VPObject& obj);
  void IgnoreCollisionsWith(const VPObject& obj, bool ignore);
  static float GetObjectExtent(const VPObject& obj);

  // Attacks and reactions
  Routine ChargePlayer();
  void OnHitPlayer();
  void SpitObject();
  void TryGrabTarget();
  Routine GrabRoutine();
  Routine ZapRoutine();
  void ShockPlayer(ClawManipulator& claw);
  Routine Burst();
  Routine KillRoutine();
  void EmitRadial();
  void EmitSpray();
  Routine AnimateMouth();

  // Life cycle
  Routine SpawnRoutine();
  Routine LifeCycleRoutine();
  Routine RegroupRoutine(Ref<Curvanta::BezierSpline> path);
  Routine GrowRoutine(float fromSize, float toSize, float time);
  Routine RestoreCollisionsLater(Ref<VPObject> obj);
  void SetTrailMultipliers(float radialSpeed, float lifetime);
  void StopRoutines();

  Ref<Transform> blobRoot;
  Ref<Transform> mouthTransform;
  Ref<Collider> _collider;
  Ref<ObjectTrigger> hitter;
  Ref<MechHitter> mechHitter;
  Ref<ParticleSystem> blobFX, blobGrabFX, blobRadialFX, blobSpawnFX, shockChargeFX;
  Ref<VPAudioEvent> dieSound, spawnSound, jiggleSound, absorbSound, moveSound;
  Ref<Curvanta::BezierSpline> spline;
  bool useSplineTrack = false;
  bool shockPlayer = false;

  float searchFrequency = 5.0f;      // seconds
  float attackFrequency = 5.0f;      // seconds
  float spitFrequency = 2.0f;        // seconds from a feeding to the spit
  float floorHeight = 6.8f;          // world height of the floor under the trail
  float ragdollTime = 1.0f;          // seconds
  float moveChangeFrequency = 3.0f;  // seconds
  float grabTryFrequency = 1.0f;     // seconds
  float moveForce = 100.0f;
  float spitForce = 500.0f;
  float desiredSize = 1.5f;
  float startSize = 0.5f;
  float growIncrement = 0.1f;
  float killSize = 2.0f;
  float splineMoveSpeed = 1.0f;  // metres a second
  float hitCooldown = 0.0f;      // seconds
  float shockCooldown = 0.0f;    // seconds

  BlobState state = BlobState::Search;
  float currentSize = 0.0f;
  float targetSize = 0.0f;
  bool dying = false;
  bool alive = false;
  Ref<VPObject> targetObject;
  std::vector<std::pair<Ref<VPObject>, EatenObjectData>> eatenObjects;
  std::vector<Ref<VPObject>> sensedObjects;
  float hitTimer = 0.0f;
  float ragdollTimer = 0.0f;
  float spitTimer = 0.0f;
  float searchTimer = 0.0f;
  float attackTimer = 0.0f;
  float shockTimer = 0.0f;
  float moveChangeTimer = 0.0f;
  float grabTryTimer = 0.0f;
  float grabbedTimer = 0.0f;  // seconds held
  Vec3 moveDir;
  float splineProgress = 0.0f;
  bool spitObject = false;

  /// Spawn, regroup and kill share this one.
  RoutineHandle spawnRoutine;
  RoutineHandle lifeCycleRoutine;
  RoutineHandle growRoutine;
  RoutineHandle eatRoutine;
  RoutineHandle zapRoutine;
  RoutineHandle attackRoutine;
  RoutineHandle grabRoutine;
};

VP_ENUM(BlobEnemy::BlobState, Search, Attack, Ragdoll);

}  // namespace vp
