#pragma once

#include "engine/scene/layers.h"
#include "engine/scene/transform.h"

namespace vp {

class LineRenderer;
class VPEnemy;

/// Fires pooled bolts, each a little further round than the last.
class LaserCannon final : public Component {
 public:
  float launchSpeed = 10.0f;  ///< m/s.
  Ref<Transform> firePoint;
  float spreadAngle = 2.2f;  ///< Degrees between shots.

  /// Begins a fan of that many shots about a random axis. It lies half a step off centre.
  void ResetSpread(int numAttacks);
  /// Does nothing while no bolt is free. The bolt passes through `shooter`, if there is one.
  void Fire(Ref<VPEnemy> shooter = nullptr);

 private:
  VP_DESCRIBED(LaserCannon);

  float spreadOffset = 0.0f;
  int spreadInt = 0;
  Vec3 spreadAxis = Vec3::Up();
};

/// A beam that hurts the mech once as it is fired, and shows until it is ended.
class BeamLaser final : public Component {
 public:
  /// In world space.
  struct BeamSegment {
    Vec3 start;
    Vec3 end;
    bool shouldReflect = false;
    bool hitMech = false;
    Vec3 reflectionDir;
  };

  void Fire(const Transform& target, float duration);
  /// One segment of at most `maxRange`; none when `numReflections` is 0.
  std::vector<BeamSegment> GetBeamPath() const;
  void FireBeam(const std::vector<BeamSegment>& path);
  bool IsActive() const { return active; }
  void EndBeam();
  void TryDisable(bool /*force*/) { EndBeam(); }

 private:
  VP_DESCRIBED(BeamLaser);

  Ref<LineRenderer> renderer;  // in local space
  int damage = 5;
  float laserTime = 3.0f;  // seconds
  float maxRange = 25.0f;  // metres
  int numReflections = 3;
  LayerMask hitMask;
  bool active = false;
};

/// A trigger that hurts an enemy once for each of its colliders that enters.
class ExplosionKillSphere final : public Component {
  VP_DESCRIBED(ExplosionKillSphere);

  void WhenTriggerEntered(Collider& other) override;
};

/// These two only mark an object.
class LaserBeamCannon final : public Component {
  VP_DESCRIBED(LaserBeamCannon);
};

class EnemyMovementWithPhysics final : public Component {
  VP_DESCRIBED(EnemyMovementWithPhysics);
};

}  // namespace vp
