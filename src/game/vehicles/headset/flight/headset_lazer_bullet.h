#pragma once

#include <array>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class Collider;
class RigidBody;
class VPEnemy;

/// A pooled laser bolt of the pilotable headset. It flies straight until its first collision,
/// where it sparks, breaks or glitches what it hit and hurts the enemies around.
class HeadsetLazerBullet final : public Component {
 public:
  static constexpr int kMaxSplashHits = 64;
  static constexpr float kSplashRadius = 0.5f;  // metres around the contact
  static constexpr float kSplashDamage = 4.0f;

  Vec3 forceDir;
  float forceMag = 0.0f;  ///< Its speed, metres a second.
  bool isActive = false;

  /// Hidden and still, until it is fired again. Level objects that absorb bolts call it too.
  void ResetBullet();
  void ActivateLazer(Vec3 direction, float speed);
  /// Every pair of those colliders and its own ignore each other.
  void IgnoreCollisionWithCollider(const std::vector<Ref<Collider>>& others);

 private:
  VP_DESCRIBED(HeadsetLazerBullet);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenCollisionEntered(const Collision& collision) override;
  void DamageEnemiesAround(Vec3 point);

  Ref<RigidBody> rb;
  std::vector<Ref<Collider>> colliders;
  std::array<Ref<Collider>, kMaxSplashHits> overlapSphereArray;
  std::vector<Ref<VPEnemy>> collidingList;  // damaged by this impact; may hold an empty one
  int numCollisions = 0;
};

}  // namespace vp
