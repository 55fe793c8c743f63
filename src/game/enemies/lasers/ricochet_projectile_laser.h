#pragma once

#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

namespace vp {

class RigidBody;
class ShieldTool;
class TrailRenderer;
class VPEnemy;
class VPTool;

/// A robot's bolt. It flies straight and hurts the mech, unless the shield, a flying glove or a
/// fast swing of the shop-vac turns it; from then on it can hurt only others.
class RicochetProjectileLaser final : public Component {
 public:
  /// The gun that fired it.
  Ref<Transform> Shooter;

  /// It passes through `enemyToIgnore`, which may be absent, until it is turned.
  void Fire(Vec3 direction, float speed, Vec3 position, Ref<Transform> gun,
            Ref<VPEnemy> enemyToIgnore);
  /// Flying, or dead with its trail still fading.
  bool IsActive() const { return GetSceneObject()->IsActiveSelf(); }
  bool DidRicochet() const { return hitShield; }

  void KillBullet();
  /// Frees it for the pool.
  void FullReset();
  /// With `on`, it passes through the enemy's body.
  void ToggleCollision(Ref<VPEnemy> enemy, bool on);
  void ApplyDamageToMech(const Collision& collision);

 private:
  VP_DESCRIBED(RicochetProjectileLaser);

  void WhenWoken() override;
  void EveryPhysicsStep() override;
  void WhenCollisionEntered(const Collision& collision) override;

  void Stop();
  void BounceOffShield(ShieldTool& shield, Vec3 point);
  void HitTool(Ref<VPTool> tool, const Collision& collision);
  void HitScenery(const Collision& collision);
  void Reflect(Vec3 direction);
  void SetTrailLook(Color color, float width);
  void PlayPoof(Vec3 point);

  Ref<SceneObject> bulletRoot;
  Ref<TrailRenderer> trail;
  Ref<Collider> bulletCol;
  Ref<RigidBody> rb;
  int damage = 25;
  bool useTrail = true;
  float trailDuration = 5.0f;  // seconds
  Color trailColor;
  Color damageColor;
  Color reflectColor;

  Ref<VPEnemy> ownerEnemy;
  Vec3 dir;
  float speedMagnitude = 0.0f;
  bool bulletActive = false;
  bool needsTrailClear = false;
  bool hitShield = false;
  PooledVector<Ref<RigidBody>> alreadyHitBodies;  // each reacts once a flight
  // Pause-friendly seconds.
  float fireOrRichochetTime = 0.0f;
  float timeDisabled = std::numeric_limits<float>::max();
};

/// A fixed stock of bolts, placed in the scene.
class DroneLaserPool final : public Component {
 public:
  /// Nothing while all are in use.
  Ref<RicochetProjectileLaser> GetNextAvailableProjectile() const;
  /// Destroys them all.
  void EmptyPool();

 private:
  VP_DESCRIBED(DroneLaserPool);

  std::vector<Ref<RicochetProjectileLaser>> projectilePool;
};

}  // namespace vp
