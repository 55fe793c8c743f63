#pragma once

#include <array>

#include "engine/scene/component.h"
#include "game/core/math/min_max_range.h"
#include "game/core/math/vp_transform.h"

namespace vp {

class EnemyLarvaeBrain;
class FixedJoint;
class Material;
class PuppetTool;
class Renderer;
class TransformChildingEmulator;
class VPEnemy;
class VPObject;

/// A sticky glob from the puppet's pool. On its first contact it sticks, bounces or pops. Time
/// stamps are in pause-friendly seconds.
class PuppetProjectile final : public Component {
 public:
  enum class AttachType { NotAttached = 0, Surface = 1, VPObject = 2, Enemy = 3, MechBody = 4 };

  Event<PuppetProjectile&, AttachType> onAttach;
  Event<PuppetProjectile&> onPreDespawn;
  Event<PuppetProjectile&> onFinishDespawn;
  /// Kept by the manager of charmed larvae.
  std::vector<Ref<EnemyLarvaeBrain>> assignedLarvae;

  // For others to read.
  bool isSpawned = false;
  AttachType attachType = AttachType::NotAttached;
  Ref<VPEnemy> attachedEnemy;  ///< Only while it is stuck to one.
  Ref<VPObject> attachedObj;
  Ref<Collider> attachedCollider;
  float expireDuration = -1.0f;  ///< Seconds that it lasts once stuck; for ever if negative.
  bool isHighVisMode = false;
  Ref<RigidBody> rb;
  float spawnTimestamp = 0.0f;
  float attachTimestamp = 0.0f;
  int poolIdx = 0;
  Vec3 lastVelocity;

  /// Once, by the tool that made it.
  void Initialize(PuppetTool& owner, int idx);
  void SpawnAndShoot(const VPTransform& spawnPose, float shootVelocity);
  /// With `useVelocityNormal`, the burst points the way it flew.
  void ExplodeAndDespawn(bool useVelocityNormal);
  void Despawn();
  /// Undoes all that a shot changed.
  void ResetModifications();

  bool canExpire() const { return expireDuration >= 0.0f; }
  void ConfigureExpireMode(float duration) { expireDuration = duration; }
  void ConfigureVisibilityMode(bool useHighVisMode);
  /// Just above a floor, it looks melted into it.
  void UpdateMeltMaterialStatus();
  void ResetMelt();
  /// What it hits with, on a child of its own.
  Ref<Collider> GetHitCollider() const { return hitCollider; }

 private:
  VP_DESCRIBED(PuppetProjectile);

  void EveryFrame() override;
  void EveryPhysicsStep() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void WhenDestroyed() override;

  void Pop() { ExplodeAndDespawn(false); }
  void Strike(const Collision& collision);
  bool IsPoppedBy(const Collision& collision) const;
  static bool IsContestant(const EnemyLarvaeBrain& larva);
  /// Every other larva on the layer within `quickCharmLarvaeRadius`, as it bursts.
  void CharmLarvaeAround(int layer);
  void Stick(const Collision& collision, AttachType kind, Ref<VPObject> object,
             Ref<VPEnemy> enemy = nullptr);
  void AttachToTransform(Transform& parent, const VPTransform& pose);
  void AttachToBody(RigidBody& body, Vec3 position);
  Ref<Material> GetPlainMaterial() const;

  Ref<Collider> hitCollider;  // on a child of its own
  Ref<Renderer> projectileRenderer;
  Ref<TransformChildingEmulator> childingEmulator;
  Ref<Material> normalVisMaterial;
  Ref<Material> highVisMaterial;
  float shrinkColliderWhileAttachedMult = 0.5f;
  MinMaxRange randomScaleRange{0.6f, 1.0f};
  float startScaleFraction = 0.3f;
  float scaleInTweenDuration = 0.1f;
  float embedDistance = 0.3f;        // how far it sinks in
  float collisionKillForce = 10.0f;  // m/s of a hit that pops it once stuck
  float bounceVelocityReduction = 0.25f;
  float quickCharmLarvaeRadius = 0.66f;

  Ref<PuppetTool> puppet;
  bool isPlayerProjectile = false;
  float fullScale = 1.0f;
  float fullColliderScale = 1.0f;
  Ref<FixedJoint> rbStickyFixedJoint;
  RoutineHandle scaleInTween;
  // Its own copies, which carry the height of the floor.
  Ref<Material> normalVisInstancedMat;
  Ref<Material> highVisInstancedMat;
  bool didHitFloorLastMeltCheck = false;
  Vec3 lastMeltCalcPos;
  std::array<Ref<Collider>, 64> hitAlloc;
};
VP_ENUM(PuppetProjectile::AttachType, NotAttached, Surface, VPObject, Enemy, MechBody);

namespace ProjectileExtensions {

/// For diagnostics: its place in the pool, and what it sticks to.
std::string GetNameAndAttachedInfo(Ref<PuppetProjectile> glob);

}  // namespace ProjectileExtensions

/// The mark that a glob can leave.
class PuppetProjectileSplat final : public Component {
 public:
  bool isSpawned = false;

  void Initialize(PuppetTool& owner);
  /// With a parent it follows that from where it is now, and the pose is not used.
  void Spawn(const VPTransform& spawnPose, Ref<Transform> newParent);
  void Despawn();

 private:
  VP_DESCRIBED(PuppetProjectileSplat);

  Ref<TransformChildingEmulator> childingEmulator;
  Ref<PuppetTool> puppet;
};

}  // namespace vp
