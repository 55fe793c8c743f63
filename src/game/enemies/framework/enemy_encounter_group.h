#pragma once

#include "game/enemies/framework/base_enemy_group.h"

namespace vp {

class EnemyLarvaeBrain;
class HoverDroneBrain;

/// A fight as designers place it: enemies put in the scene by hand, and child groups that it
/// spawns, aggroes, resets, culls and defeats together with them. It is defeated once every
/// spawner has spawned and all their enemies and its own are defeated or charmed.
class EnemyEncounterGroup final : public BaseEnemyGroup {
 public:
  const Enemies& GetEnemies() const override { return enemies; }
  int GetNumStartingEnemies() const override;
  void Initialize(InitializeMode mode) override;
  bool EnableAndSpawn(SpawnAndEnableOption options) override;
  using BaseEnemyGroup::EnableAndSpawn;
  void AggroAll() override;
  void SetDefeatedness(bool isdefeated) override;
  void ExecuteReset(ResetReason reason) override;
  bool WantsUncull() override;

  const std::vector<Ref<VPEnemy>>& GetMiscPrePlacedEnemies() const { return miscPrePlacedEnemies; }
  /// For a respawner that made `replacement` in place of `old`: among the hand-placed enemies and
  /// all of them, `old` goes and `replacement` comes last.
  void ReplacePrePlacedEnemy(Ref<VPEnemy> old, Ref<VPEnemy> replacement);

 protected:
  void WhenWoken() override;

  bool CalculateDefeatedness() override;
  void DespawnEnemy(VPEnemy& enemy) override;
  float GetClosestSqrDistOfAnyEnemyForCulling(const Enemies& enemies) const override;
  bool AreAllEnemiesInNonVisibleRooms(const Enemies& enemies) override;

 private:
  VP_DESCRIBED(EnemyEncounterGroup);

  void OnChildSpawnerDefeated() { CheckIfDefeated(); }
  bool IsPrePlaced(const VPEnemy& enemy) const;

  std::vector<Ref<EnemyLarvaeBrain>> prePlacedLarvae;
  std::vector<Ref<HoverDroneBrain>> prePlacedDrones;
  std::vector<Ref<VPEnemy>> miscPrePlacedEnemies;
  std::vector<Ref<BaseEnemyGroup>> spawners;

  /// The hand-placed enemies that take part, then whatever the spawners have registered.
  Enemies enemies;
  /// Built as it wakes, without those that were inactive; empty entries stay.
  Enemies prePlacedEnemies;
};

}  // namespace vp
