/*
 * Joins enemies placed in the scene and the groups in `spawners` into one encounter that is
 * enabled, defeated, culled and reset as a whole. `enemies` holds both kinds: the placed ones are
 * added on waking, and the spawners' come and go through their spawn and deregister events.
 * `prePlacedEnemies` holds only the placed ones, which the encounter spawns and resets itself,
 * while the spawners handle their own. Most overrides therefore do the encounter's part and then
 * pass the call on to each spawner.
 */
#include "game/enemies/framework/enemy_encounter_group.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"

namespace vp {

VP_DESCRIBE(EnemyEncounterGroup, BaseEnemyGroup) {
  VP_FIELDS(prePlacedLarvae, prePlacedDrones, miscPrePlacedEnemies, spawners);
}

namespace {

using VPEnemyExtensions::IsDefeatedOrNull;

float SqrDistanceToReference(Vec3 position) {
  return DistanceSquared(VPEnemyManager::GetCullReferencePoint(), position);
}

}  // namespace

void EnemyEncounterGroup::WhenWoken() {
  BaseEnemyGroup::WhenWoken();
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (!spawner) continue;
    // Makes the spawner's own `WhenStarted` return early, leaving its set-up to `Initialize` here.
    spawner->parentGroup = this;
    spawner->OnSpawnEnemy.Add(*this, [this](VPEnemy& enemy) { enemies.push_back(enemy); });
    spawner->OnDeregisterEnemy.Add(*this, [this](VPEnemy& enemy) { std::erase(enemies, &enemy); });
  }
  prePlacedEnemies.clear();
  prePlacedEnemies.insert(prePlacedEnemies.end(), prePlacedLarvae.begin(), prePlacedLarvae.end());
  prePlacedEnemies.insert(prePlacedEnemies.end(), prePlacedDrones.begin(), prePlacedDrones.end());
  prePlacedEnemies.insert(prePlacedEnemies.end(), miscPrePlacedEnemies.begin(),
                          miscPrePlacedEnemies.end());
  // Goes from last to first, so erasing an entry does not shift those still to be visited. The
  // index is signed, so an empty list starts at -1 and ends at once.
  for (auto i = std::ssize(prePlacedEnemies) - 1; i >= 0; --i) {
    const Ref<VPEnemy> enemy = prePlacedEnemies[i];
    if (!enemy) continue;
    if (!enemy->GetSceneObject()->IsActiveInHierarchy()) {
      // An enemy that is inactive in the scene takes no part: it is neither spawned nor counted
      // among the starting enemies. Null entries stay, so later loops test for them.
      prePlacedEnemies.erase(prePlacedEnemies.begin() + i);
      continue;
    }
    enemy->AssignOwnerGroup(this);
    enemies.push_back(enemy);
  }
}

// With 3 placed enemies and spawners of 4 and 5, the encounter starts with 12, the base for the
// share defeated.
int EnemyEncounterGroup::GetNumStartingEnemies() const {
  int count = static_cast<int>(prePlacedEnemies.size());
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (spawner) count += spawner->GetNumStartingEnemies();
  }
  return count;
}

bool EnemyEncounterGroup::IsPrePlaced(const VPEnemy& enemy) const {
  return std::ranges::count(prePlacedEnemies, Ref<VPEnemy>(enemy)) > 0;
}

void EnemyEncounterGroup::Initialize(InitializeMode mode) {
  BaseEnemyGroup::Initialize(mode);
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (!spawner) continue;
    // Set before the spawner is initialised, so that it already sees itself as enabled on start.
    if (enabledOnStart && !spawner->ignoreParentEnables) spawner->enabledOnStart = true;
    spawner->onDefeated.Add(*this, &EnemyEncounterGroup::OnChildSpawnerDefeated);
    spawner->Initialize(mode);
  }
  if (enabledOnStart) {
    if (mode == InitializeMode::FirstSetup) {
      EnableAndSpawn(SpawnAndEnableOption::SkipRepeatSpawns);
      return;
    }
    // Loaded as defeated or culled, so the enemies are put away until a later spawn. The loop runs
    // over a copy because despawning can change `enemies`.
    for (const Ref<VPEnemy> enemy : Enemies(enemies)) {
      if (enemy) enemy->SetSpawned(false, true);
    }
    return;
  }
  for (const Ref<VPEnemy> enemy : Enemies(enemies)) {
    if (!enemy) continue;
    const Ref<BaseEnemyGroup> owner = enemy->ownerGroup;
    // The encounter is not starting yet, but a spawner that starts by itself or has already
    // spawned keeps its enemies. Placed enemies are always put away here.
    const bool isOwnersToKeep =
        !IsPrePlaced(*enemy) && owner &&
        (owner->enabledOnStart || owner->spawnStatus == SpawnStatus::HasSpawned);
    if (!isOwnersToKeep) enemy->SetSpawned(false, true);
  }
}

bool EnemyEncounterGroup::EnableAndSpawn(SpawnAndEnableOption options) {
  // Read before the base call, which changes the status to `HasSpawned`.
  const SpawnStatus before = spawnStatus;
  if (!BaseEnemyGroup::EnableAndSpawn(options)) return false;
  for (const Ref<VPEnemy> enemy : prePlacedEnemies) {
    if (enemy) enemy->SetSpawned(true, false);
  }
  // The handlers are added only on the first spawn, so a respawn after a reset does not add them
  // again.
  if (before == SpawnStatus::NotSpawned) {
    Enemies present;
    for (const Ref<VPEnemy> enemy : prePlacedEnemies) {
      if (enemy) present.push_back(enemy);
    }
    RegisterEnemies(present);
  }
  // The base call has already marked this group as spawned, so the spawners see a spawned parent
  // and stay off the reset list. Those with `ignoreParentEnables` wait for their own trigger.
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (spawner && !spawner->ignoreParentEnables && spawner->IsActiveAndEnabled()) {
      spawner->EnableAndSpawn(options);
    }
  }
  return true;
}

void EnemyEncounterGroup::AggroAll() {
  if (playCombatMusic && spawnStatus == SpawnStatus::HasSpawned) {
    VPMusicManager::Find()->StartCombatMusic(GetSceneObject(), combatMusicIntensity,
                                             VPEnemyManager::kCombatMusicFadeIn);
  }
  // Covers only the placed enemies, since `enemies` also holds the spawners' and those are aggroed
  // below.
  for (const Ref<VPEnemy> enemy : prePlacedEnemies) {
    if (!IsDefeatedOrNull(enemy)) enemy->Aggro();
  }
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (spawner) spawner->AggroAll();
  }
}

bool EnemyEncounterGroup::CalculateDefeatedness() {
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    // A spawner still to come holds back the defeat, even when all present enemies are down. Until
    // it has spawned, the share defeated is not updated and `onMostlyDefeated` is not raised.
    if (spawner && spawner->spawnStatus == SpawnStatus::NotSpawned) return false;
  }
  return BaseEnemyGroup::CalculateDefeatedness();
}

void EnemyEncounterGroup::SetDefeatedness(bool isdefeated) {
  BaseEnemyGroup::SetDefeatedness(isdefeated);
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (spawner) spawner->SetDefeatedness(isdefeated);
  }
}

void EnemyEncounterGroup::ExecuteReset(ResetReason reason) {
  // The base call can already ask the spawners to spawn, but one that still counts as spawned
  // turns that down. Its respawn comes from its own reset below.
  BaseEnemyGroup::ExecuteReset(reason);
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (spawner) spawner->ExecuteReset(reason);
  }
}

void EnemyEncounterGroup::DespawnEnemy(VPEnemy& enemy) {
  if (IsPrePlaced(enemy)) {
    // Reset first and then hidden, so the enemy is ready for its next spawn.
    enemy.DoReset();
    BaseEnemyGroup::DespawnEnemy(enemy);
    return;
  }
  // The enemy goes to the first spawner that lists it, so that spawner's own despawn runs. One
  // that no spawner lists is left as it is.
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (!spawner || std::ranges::count(spawner->GetEnemies(), Ref<VPEnemy>(enemy)) == 0) continue;
    spawner->DespawnEnemy(enemy);
    return;
  }
}

float EnemyEncounterGroup::GetClosestSqrDistOfAnyEnemyForCulling(const Enemies& list) const {
  float closest = BaseEnemyGroup::GetClosestSqrDistOfAnyEnemyForCulling(list);
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    // An undefeated spawner counts by its position even with no enemies out, so the encounter is
    // not culled for distance while the reference point is near it.
    if (!spawner || spawner->isDefeated) continue;
    closest = std::min(closest, SqrDistanceToReference(spawner->GetTransform()->GetPosition()));
  }
  return closest;
}

bool EnemyEncounterGroup::AreAllEnemiesInNonVisibleRooms(const Enemies& list) {
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (!spawner || spawner->isDefeated) continue;
    spawner->EnsureHasFirstSpawnCenterRoom();
    // One undefeated spawner seen recently is enough to keep the whole encounter.
    if (spawner->GetTimeSinceSpawnCenterVisible() <
        VPEnemyManager::k_roomBasedCullingDurationThreshold) {
      return false;
    }
  }
  return BaseEnemyGroup::AreAllEnemiesInNonVisibleRooms(list);
}

bool EnemyEncounterGroup::WantsUncull() {
  float closest = Math::kInfinity;
  for (const Ref<VPEnemy> enemy : prePlacedEnemies) {
    if (enemy)
      closest = std::min(closest, SqrDistanceToReference(enemy->GetRespawnTrans().position));
  }
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (spawner) {
      closest = std::min(closest, SqrDistanceToReference(spawner->GetTransform()->GetPosition()));
    }
  }
  const float reach = GetUncullDistance();
  // With no placed enemies and no spawners, `closest` is still infinite and the encounter stays
  // culled. A reach of 80 is compared as 6400.
  if (!(closest <= reach * reach)) return false;
  // Once near enough, a single placed enemy or spawner seen recently brings back the whole
  // encounter.
  for (const Ref<VPEnemy> enemy : prePlacedEnemies) {
    if (enemy && enemy->GetTimeSinceVisible() < VPEnemyManager::k_roomBasedCullingDurationThreshold)
      return true;
  }
  for (const Ref<BaseEnemyGroup> spawner : spawners) {
    if (!spawner) continue;
    spawner->EnsureHasFirstSpawnCenterRoom();
    if (spawner->GetTimeSinceSpawnCenterVisible() <
        VPEnemyManager::k_roomBasedCullingDurationThreshold) {
      return true;
    }
  }
  return false;
}

void EnemyEncounterGroup::ReplacePrePlacedEnemy(Ref<VPEnemy> old, Ref<VPEnemy> replacement) {
  for (Enemies* list : {&miscPrePlacedEnemies, &enemies}) {
    std::erase(*list, old);
    // The replacement goes to the end of the list and does not take over the old enemy's place.
    list->push_back(replacement);
  }
}

}  // namespace vp
