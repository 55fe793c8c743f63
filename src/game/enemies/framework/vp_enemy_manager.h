#pragma once

#include <map>
#include <typeindex>

#include "game/enemies/framework/vp_enemy_pool.h"

namespace vp {

class LarvaePool;
class VPPlayerGlobals;

/// Knows every enemy group, groupless enemy and pool, and a little each frame hides the enemies
/// that are far from the mech or have long been out of sight.
class VPEnemyManager final : public Component {
 public:
  /// Seconds out of sight after which an enemy or a group is culled.
  static constexpr float k_roomBasedCullingDurationThreshold = 40.0f;
  // Seconds.
  static constexpr float kCombatMusicFadeIn = 2.0f;
  static constexpr float kCombatMusicFadeOut = 4.0f;

  // Metres from the mech. Between the two, nothing changes.
  float defaultUncullDistance = 80.0f;
  float defaultCullDistance = 90.0f;

  /// That of the global services, if there are any.
  static Ref<VPEnemyManager> Find();
  static Vec3 GetCullReferencePoint();
  /// What lies in no room counts as visible.
  static bool IsRoomVisible(Ref<VPRoom> room);

  /// Builds the pools and restarts the culling, for each new player scene.
  void Initialize(VPPlayerGlobals& playerGlobals);
  void RecheckGroupCoroutine();

  template <class T>
  void SetPool(std::shared_ptr<VPEnemyPool<T>> pool) {
    enemyPools[typeid(T)] = std::move(pool);
  }
  /// Throws when that kind of enemy has none.
  template <class T>
  std::shared_ptr<VPEnemyPool<T>> GetPool() const {
    const auto found = enemyPools.find(typeid(T));
    if (found == enemyPools.end()) Fail("there is no pool of this kind of enemy");
    return std::static_pointer_cast<VPEnemyPool<T>>(found->second);
  }

  /// That of the larvae manager, or none before it is built.
  std::shared_ptr<LarvaePool> GetLarvaePool() const;
  const std::vector<Ref<BaseEnemyGroup>>& GetAllGroups() const { return _allGroups; }
  void RegisterGroup(Ref<BaseEnemyGroup> group) { _allGroups.push_back(group); }
  void DeregisterGroup(Ref<BaseEnemyGroup> group);
  const std::vector<Ref<VPEnemy>>& GetGrouplessEnemies() const { return _grouplessEnemies; }
  void RegisterGrouplessEnemy(Ref<VPEnemy> enemy);
  void DeregisterGrouplessEnemy(Ref<VPEnemy> enemy);
  /// Switches its object, and leaves `hasBeenSpawned` alone.
  void SetEnemyCulled(VPEnemy& enemy, bool shouldCull, int cullIdx);

  /// Unless forced, the answer is reused for that many frames.
  bool IsAnyEnemyAggroed(bool forceRecalculate, int frameRecalculateInterval);
  /// Infinite for a group without enemies.
  float GetClosestSqrDistOfAnyEnemy(const BaseEnemyGroup& group) const;
  /// The enemies, spawned and in play, that have the player in their sights within `radius`
  /// metres of `point`.
  std::vector<Ref<VPEnemy>> FindAttackingEnemiesNear(Vec3 point, float radius) const;

 private:
  VP_DESCRIBED(VPEnemyManager);

  void WhenWoken() override;
  void EveryFrame() override;

  Routine C_GroupCullCheckLoop();
  Routine C_JudgeNextGroup();
  Routine C_UpdateRooms(Ref<BaseEnemyGroup> group);
  Routine C_EnemyCullCheckLoop();
  void JudgeNextGrouplessEnemy();

  int enemyRoomChecksPerFrame = 1;

  std::map<std::type_index, std::shared_ptr<VPEnemyPoolBase>> enemyPools;
  std::vector<Ref<BaseEnemyGroup>> _allGroups;
  int nextGroupCullCheckIdx = 0;
  RoutineHandle groupCheckCoroutine;
  int groupRoutineNotRunningCounter = 0;

  std::vector<Ref<VPEnemy>> _grouplessEnemies;
  std::vector<bool> grouplessEnemyCulledStatuses;
  int nextGrouplessCullCheckIdx = 0;
  RoutineHandle grouplessCheckCoroutine;
  int grouplessRoutineNotRunningCounter = 0;

  bool lastIsAnyAggroedResult = false;
  int lastIsAnyAggroedCheckFrame = 0;
};

}  // namespace vp
