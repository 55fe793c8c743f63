#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class SpaSteamProjectileSpawner;
class VPAudioEvent;

/// A ball of steam that flies straight along its facing. It heats and shoves the mech that it hits,
/// heats it too when it is sucked into the shop-vac, and puffs away on a wall, a larva, a grab or
/// the end of its life. Spent balls wait on their spawners' shared free list.
class SpaSteamProjectile final : public VPObjectBehavior {
 public:
  float heat = 10.0f;           // core heat on a hit or when vacuumed
  float lifeTime = 3.0f;        // seconds of flight
  float moveSpeed = 0.0f;       // metres a second
  float stumbleForce = 100.0f;  // momentum of the shove on the mech

  void Initialize();
  void Poof();
  void HitPlayer();
  bool IsAlive() const { return alive; }
  float GetLifeTimer() const { return lifeTimer; }
  Ref<SpaSteamProjectileSpawner> GetSpawner() const { return spawner; }

  // VPObjectBehavior
  void OnGrabInitialize(IGrabber& grabber) override;
  void OnVacuumIn(ShopVacTool& tool) override;
  void OnCollisionEntered(const Collision& collision) override;

 private:
  VP_DESCRIBED(SpaSteamProjectile);
  friend class SpaSteamProjectileSpawner;

  void EveryFrame() override;

  float lifeTimer = 0.0f;  // seconds left
  bool alive = false;
  Ref<SpaSteamProjectileSpawner> spawner;
};

/// Launches a steam ball each time a sequence asks, reusing spent ones.
class SpaSteamProjectileSpawner final : public Component {
 public:
  void SpawnSteam();

  /// Spent balls; every spawner shares it, and each one that wakes starts it afresh.
  static std::vector<Ref<SpaSteamProjectile>>& GetFreeList() { return freeList; }

 private:
  VP_DESCRIBED(SpaSteamProjectileSpawner);

  void WhenWoken() override;

  Ref<SceneObject> steamBallTemplate;
  Ref<VPAudioEvent> steamEmitSFX;

  static inline std::vector<Ref<SpaSteamProjectile>> freeList;
};

}  // namespace vp
