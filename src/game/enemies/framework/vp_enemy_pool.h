#pragma once

#include "engine/scene/scene_object.h"
#include "game/enemies/framework/vp_enemy.h"

namespace vp {

/// A pool, to whoever does not know its kind of enemy.
class VPEnemyPoolBase {
 public:
  virtual ~VPEnemyPoolBase() = default;
  /// Throws for an enemy of another kind.
  virtual void ReturnInstanceToPool(VPEnemy& enemy) = 0;
};

/// Reusable enemies of one kind. It only keeps the books: a subclass places, shows, hides and
/// resets them, calling these operations from its overrides.
template <class T>
class VPEnemyPool : public VPEnemyPoolBase {
 public:
  VPEnemyPool(std::vector<Ref<T>> startingInstances, bool stretchy,
              Ref<SceneObject> instanceTemplate)
      : numAvailableInPool(static_cast<int>(startingInstances.size())),
        desiredCapacity(numAvailableInPool),
        newInstanceTemplate(instanceTemplate),
        isStretchy(stretchy),
        _enemies(std::move(startingInstances)) {
    for (Ref<T> enemy : _enemies) {
      enemy->isPoolManaged = true;
      enemy->isInPool = true;
    }
  }

  /// The first free one. With none free a stretchy pool makes another, and any other answers
  /// nothing.
  Ref<T> GetInstanceFromPool(const VPTransform& spawnTrans) {
    for (Ref<T> enemy : _enemies) {
      if (!enemy || !enemy->isInPool) continue;
      ActivatePooledInstance(*enemy, spawnTrans);
      --numAvailableInPool;
      return enemy;
    }
    if (!isStretchy) return nullptr;

    const Ref<T> enemy = CreateStretchyInstance(spawnTrans);
    enemy->isPoolManaged = true;
    ++enemy->poolLifeIteration;
    _enemies.push_back(enemy);
    return enemy;
  }

  void ReturnInstanceToPool(VPEnemy& enemy) final {
    ReturnTypedInstance(*Ref<VPEnemy>(enemy).As<T>());
  }

  const std::vector<Ref<T>>& GetEnemies() const { return _enemies; }
  int GetStretchedCapacity() const { return static_cast<int>(_enemies.size()); }
  /// The share of the planned capacity in use: above 1 once it has stretched.
  float GetUtilizationPercent() const {
    return static_cast<float>(GetStretchedCapacity() - numAvailableInPool) / desiredCapacity;
  }

  int numAvailableInPool;
  int desiredCapacity;

 protected:
  virtual void ActivatePooledInstance(T& enemy, const VPTransform& /*spawnTrans*/) {
    enemy.isInPool = false;
    ++enemy.poolLifeIteration;
  }
  virtual Ref<T> CreateStretchyInstance(const VPTransform& spawnTrans) = 0;
  virtual void ReturnTypedInstance(T& enemy) {
    enemy.isInPool = true;
    ++numAvailableInPool;
  }

  Ref<SceneObject> newInstanceTemplate;

 private:
  bool isStretchy;
  std::vector<Ref<T>> _enemies;
};

}  // namespace vp
