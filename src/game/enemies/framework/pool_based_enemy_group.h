#pragma once

#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/framework/vp_enemy_manager.h"

namespace vp {

/// A group that borrows its enemies from the pool of `T`, and gives each back as it is defeated or
/// despawned.
template <class T>
class PoolBasedEnemyGroup : public BaseEnemyGroup {
 public:
  const Enemies& GetEnemies() const override { return enemies; }

  void Initialize(InitializeMode mode) override {
    pool = VPEnemyManager::Find()->GetPool<T>();
    BaseEnemyGroup::Initialize(mode);
  }

 protected:
  /// Answers nothing when the pool has none to give.
  virtual Ref<T> SpawnEnemyFromPool(const VPTransform& spawnTrans) {
    if (!pool) Fail("{} cannot spawn before it is initialised", GetLabel());
    const Ref<T> enemy = pool->GetInstanceFromPool(spawnTrans);
    if (enemy) RegisterEnemy(*enemy);
    return enemy;
  }

  void RegisterEnemy(VPEnemy& enemy) override {
    enemies.push_back(enemy);
    BaseEnemyGroup::RegisterEnemy(enemy);
  }

  void DeregisterEnemy(VPEnemy& enemy) override {
    if (pool) pool->ReturnInstanceToPool(enemy);
    std::erase(enemies, &enemy);
    BaseEnemyGroup::DeregisterEnemy(enemy);
  }

  void OnEnemyDefeated(VPEnemy& enemy) override {
    DeregisterEnemy(enemy);
    BaseEnemyGroup::OnEnemyDefeated(enemy);
  }

  void DespawnEnemy(VPEnemy& enemy) override { DeregisterEnemy(enemy); }

 private:
  Enemies enemies;
  std::shared_ptr<VPEnemyPool<T>> pool;
};

}  // namespace vp
