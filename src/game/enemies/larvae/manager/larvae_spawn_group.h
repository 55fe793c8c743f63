#pragma once

#include "engine/math/random.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/framework/pool_based_enemy_group.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/story/moments/object_spawner.h"

namespace vp {

class BehaviorTreeAsset;
class TransformProvider;

/// Takes larvae from the pool and scatters them around itself, at its height.
class LarvaeSpawnGroup : public PoolBasedEnemyGroup<EnemyLarvaeBrain> {
 public:
  int GetNumStartingEnemies() const override { return numToSpawn; }
  void Initialize(InitializeMode mode) override;
  /// Refused while the larvae manager bans spawning.
  bool EnableAndSpawn(SpawnAndEnableOption options) override;
  using BaseEnemyGroup::EnableAndSpawn;
  Vec3 GetLarvaeSpawnPos() const;

  bool aggroOnStart = false;
  int numToSpawn = 2;
  MinMaxRange spawnRadii{3.0f, 5.0f};  ///< Metres from the group.
  /// Run in place of the template's starting tree.
  Ref<BehaviorTreeAsset> overrideBTree;

 protected:
  Ref<EnemyLarvaeBrain> SpawnEnemyFromPool(const VPTransform& spawnTrans) override;

 private:
  VP_DESCRIBED(LarvaeSpawnGroup);
};

/// Keeps a street populated: it tops itself up at random intervals while nobody watches the spot
/// or the mech is away, less as the pool runs low. It is never defeated.
class AmbientLarvaeSpawnGroup final : public LarvaeSpawnGroup {
 public:
  enum class ArenaStatsBias { Normal, SkewLow, SkewHigh };

  bool EnableAndSpawn(SpawnAndEnableOption options) override;
  using BaseEnemyGroup::EnableAndSpawn;

  int maxLarvae = 6;
  MinMaxRange spawnInterval{8.0f, 12.0f};  ///< Seconds.
  bool spawnWhileNotLooking = false;
  /// Its bounds stand for the spawn area.
  Ref<Collider> visibilityBoundsCol;
  bool spawnWhileMechAway = false;
  float minimumMechDistance = 15.0f;  ///< Metres.
  ArenaStatsBias arenaStatsBias = ArenaStatsBias::Normal;

 protected:
  bool CalculateDefeatedness() override { return false; }
  void RegisterEnemy(VPEnemy& enemy) override;
  virtual void Tick();

 private:
  VP_DESCRIBED(AmbientLarvaeSpawnGroup);

  void WhenEnabled() override;
  void EveryFrame() override { Tick(); }

  int GetCap() const;
  bool IsAttemptBlocked() const;
  void ScheduleNextAttempt();

  float nextSpawnTimestamp = -1.0f;  ///< Scaled seconds.
  /// The spawn clock draws from a stream of its own: a group that only waits leaves the shared
  /// stream, and so whatever replays from a seed, as it was.
  RandomStream intervalStream;
};
VP_ENUM(AmbientLarvaeSpawnGroup::ArenaStatsBias, Normal, SkewLow, SkewHigh);

/// Sends the larvae that an object spawner makes after a starting target.
class OnLarvaeSpawnedHandler final : public BaseOnSpawnedObjectHandler<LarvaeBody> {
 public:
  void OnSpawned(LarvaeBody& larva) override;

 private:
  VP_DESCRIBED(OnLarvaeSpawnedHandler);

  Ref<TransformProvider> _startingTarget;
};

}  // namespace vp
