/*
 * Holds the enemy pools by type and the lists of groups and groupless enemies, and runs two
 * endless culling routines over those lists. Both wait for the mech, then go round their list by
 * an index that survives from frame to frame, so that the work is spread out. A new set of player
 * globals fills the pools and restarts both routines, and the frame update starts either one again
 * if it has stopped running. The aggro queries read the same lists and pass over what is culled.
 */
#include "game/enemies/framework/vp_enemy_manager.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_pool.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/drone/drone_pool.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(VPEnemyManager, Component) {
  VP_FIELDS(defaultUncullDistance, defaultCullDistance, enemyRoomChecksPerFrame);
  // Forced, so each reading counts afresh and also renews the answer that other callers may reuse.
  VP_READOUT("IsAnyEnemyAggroed", self.IsAnyEnemyAggroed(true, 0));
}

namespace {

using VPEnemyExtensions::IsDefeatedOrNull;
using SpawnStatus = BaseEnemyGroup::SpawnStatus;

// A room at one of these levels counts as out of sight, and any other as visible.
constexpr VPRoomLODs cullLods[] = {VPRoomLODs::RoomLevel3, VPRoomLODs::RoomLevel4,
                                   VPRoomLODs::Culled};
/// A culling routine that has not run for this many frames is started anew.
constexpr int kFramesUntilRevival = 72;

/// Answers the entry's former position, or -1, and keeps a rotating index on what came after it.
template <class T>
int RemoveFromRotation(std::vector<Ref<T>>& list, Ref<T> entry, int& next) {
  const int index = static_cast<int>(std::ranges::find(list, entry) - list.begin());
  // An entry that is not listed leaves both the list and the index as they were.
  if (index == std::ssize(list)) return -1;
  if (next >= index) next = std::max(next - 1, 0);
  list.erase(list.begin() + index);
  return index;
}

// `count` must not be zero. The index is wrapped before use because the list may have shrunk
// since: with `next` 4 and `count` 3 the turn is 1 and `next` becomes 2.
int TakeTurn(int& next, size_t count) {
  const int turn = next % static_cast<int>(count);
  next = (turn + 1) % static_cast<int>(count);
  return turn;
}

bool NeedsRevival(const RoutineHandle& routine, int& framesNotRunning) {
  // A single running frame sets the count back to 0, so only an unbroken pause leads to a revival.
  framesNotRunning = routine.IsRunning() ? 0 : framesNotRunning + 1;
  return framesNotRunning >= kFramesUntilRevival;
}

bool IsCullCandidate(Ref<BaseEnemyGroup> group, SpawnStatus status) {
  if (!group || group->isDefeated || group->isUncullable) return false;
  // A culled group qualifies whatever its status, or it could not be brought back.
  return group->isCulled || status == SpawnStatus::HasSpawned ||
         status == SpawnStatus::SkippedSpawn;
}

bool IsAttacking(Ref<VPEnemy> enemy) {
  // Culled enemies drop out here, since culling deactivates their objects.
  return !IsDefeatedOrNull(enemy) && enemy->GetSceneObject()->IsActiveInHierarchy() &&
         enemy->IsAggroed();
}

bool IsAnyAttackingIn(Ref<BaseEnemyGroup> group) {
  return group && group->spawnStatus == SpawnStatus::HasSpawned && !group->isCulled &&
         std::ranges::any_of(group->GetEnemies(), IsAttacking);
}

// Ends one frame after it first finds the mech, and so takes at least a frame even when the mech
// is already there.
Routine C_AwaitMech() {
  while (!VPPlayerGlobals::Mech) co_yield Wait::NextFrame();
  co_yield Wait::NextFrame();
}

}  // namespace

Ref<VPEnemyManager> VPEnemyManager::Find() {
  return VPGlobals::I ? VPGlobals::I->enemyManager : nullptr;
}

// Needs a mech. The culling loops check for one in the same frame before they get here.
Vec3 VPEnemyManager::GetCullReferencePoint() { return VPPlayerGlobals::Mech->GetRootPosition(); }

bool VPEnemyManager::IsRoomVisible(Ref<VPRoom> room) {
  return !room || std::ranges::count(cullLods, room->currentLOD) == 0;
}

// Covers both orders of waking: player globals that already exist are used at once, and later ones
// arrive through the event.
void VPEnemyManager::WhenWoken() {
  if (VPPlayerGlobals::I) Initialize(*VPPlayerGlobals::I);
  VPPlayerGlobals::OnNewSingletonSet.Add(*this, &VPEnemyManager::Initialize);
}

void VPEnemyManager::Initialize(VPPlayerGlobals& playerGlobals) {
  if (const Ref<LarvaeManager> larvae = playerGlobals.larvaeManager) {
    // The pool must be built first, because `SetPool` keeps whatever `GetPool` hands over at this
    // moment.
    larvae->InitializePool();
    SetPool<EnemyLarvaeBrain>(larvae->GetPool());
  }
  if (const Ref<DroneManager> drones = playerGlobals.droneManager) {
    drones->InitializePool();
    SetPool<HoverDroneBrain>(drones->GetPool());
  }
  RecheckGroupCoroutine();
}

std::shared_ptr<LarvaePool> VPEnemyManager::GetLarvaePool() const {
  const auto found = enemyPools.find(typeid(EnemyLarvaeBrain));
  if (found == enemyPools.end()) return nullptr;
  // The cast relies on `Initialize` storing the larvae manager's own pool under this key.
  return std::static_pointer_cast<LarvaePool>(found->second);
}

void VPEnemyManager::RecheckGroupCoroutine() {
  // Two loops of a kind would share one rotating index and take each other's turns, so the old
  // ones stop first.
  groupCheckCoroutine.StopIfActive();
  grouplessCheckCoroutine.StopIfActive();
  groupCheckCoroutine = GlobalCoroutineContainer::AddThread(C_GroupCullCheckLoop(), this);
  grouplessCheckCoroutine = GlobalCoroutineContainer::AddThread(C_EnemyCullCheckLoop(), this);
}

void VPEnemyManager::EveryFrame() {
  if (NeedsRevival(groupCheckCoroutine, groupRoutineNotRunningCounter)) {
    groupCheckCoroutine = GlobalCoroutineContainer::AddThread(C_GroupCullCheckLoop(), this);
  }
  if (NeedsRevival(grouplessCheckCoroutine, grouplessRoutineNotRunningCounter)) {
    grouplessCheckCoroutine = GlobalCoroutineContainer::AddThread(C_EnemyCullCheckLoop(), this);
  }
}

void VPEnemyManager::DeregisterGroup(Ref<BaseEnemyGroup> group) {
  RemoveFromRotation(_allGroups, group, nextGroupCullCheckIdx);
}

void VPEnemyManager::RegisterGrouplessEnemy(Ref<VPEnemy> enemy) {
  _grouplessEnemies.push_back(enemy);
  // Both lists run in parallel: the flag at an index belongs to the enemy at that index, so they
  // must grow and shrink together.
  grouplessEnemyCulledStatuses.push_back(false);
}

void VPEnemyManager::DeregisterGrouplessEnemy(Ref<VPEnemy> enemy) {
  const int index = RemoveFromRotation(_grouplessEnemies, enemy, nextGrouplessCullCheckIdx);
  if (index >= 0) grouplessEnemyCulledStatuses.erase(grouplessEnemyCulledStatuses.begin() + index);
}

void VPEnemyManager::SetEnemyCulled(VPEnemy& enemy, bool shouldCull, int cullIdx) {
  // `cullIdx` has to be the enemy's present position in `_grouplessEnemies`; one out of range
  // throws before the object is touched.
  grouplessEnemyCulledStatuses.at(cullIdx) = shouldCull;
  enemy.GetSceneObject()->SetActive(!shouldCull);
}

Routine VPEnemyManager::C_GroupCullCheckLoop() {
  co_yield C_AwaitMech();
  for (;;) {
    if (!_allGroups.empty()) co_yield C_JudgeNextGroup();
    // Waits even when there are no groups, as the loop would otherwise never hand back control.
    co_yield Wait::NextFrame();
  }
}

// Goes round the groups once at most and ends at the first one it can put to the question. Groups
// that are no candidates are skipped without costing a frame.
Routine VPEnemyManager::C_JudgeNextGroup() {
  for (size_t visited = 0; visited < _allGroups.size(); ++visited) {
    const Ref<BaseEnemyGroup> group =
        _allGroups[TakeTurn(nextGroupCullCheckIdx, _allGroups.size())];
    const SpawnStatus status = group ? group->spawnStatus : SpawnStatus::NotSpawned;
    if (!IsCullCandidate(group, status)) continue;
    co_yield C_UpdateRooms(group);
    // Updating the rooms can take many frames, in which the group may be destroyed or defeated, or
    // the mech may go.
    if (!IsCullCandidate(group, status) || !VPPlayerGlobals::Mech) continue;

    group->UpdateSpawnCenterRoom();
    if (group->isCulled) {
      if (group->WantsUncull()) group->SetCulled(false);
      co_return;
    }
    if (status == SpawnStatus::HasSpawned) {
      if (group->WantsCull()) group->SetCulled(true);
      co_return;
    }
    // Only an unculled group that skipped its spawn gets here. It has nothing to switch, so the
    // next one has its turn a frame later.
    co_yield Wait::NextFrame();
  }
}

// Spreads the look-ups over frames: at 3 a frame, 7 enemies are done 3, 3 and 1. The group is
// tested again on each round because it may vanish during a wait.
Routine VPEnemyManager::C_UpdateRooms(Ref<BaseEnemyGroup> group) {
  Ref<VPEnemy> previous;
  int checked = 0;
  for (size_t i = 0; group && i < group->GetEnemies().size(); ++i) {
    // The list has changed since the last frame.
    if (i > 0 && group->GetEnemies()[i - 1] != previous) i = 0;
    // Remembered to notice a shift. If A leaves [A, B, C, D] after B was done, the entry before
    // the next index is C instead of B, and the walk starts over.
    previous = group->GetEnemies()[i];
    if (previous) previous->UpdateRoom(group->isCulled);
    if (++checked < enemyRoomChecksPerFrame) continue;
    checked = 0;
    co_yield Wait::NextFrame();
  }
}

Routine VPEnemyManager::C_EnemyCullCheckLoop() {
  co_yield C_AwaitMech();
  for (;;) {
    // One enemy that throws must not end the loop. Its turn is already used up by then, so the
    // next frame goes on to another.
    try {
      if (VPPlayerGlobals::Mech) JudgeNextGrouplessEnemy();
    } catch (const std::exception& exception) {
      Log::Error("Culling loop caught exception {0}", exception.what());
    }
    co_yield Wait::NextFrame();
  }
}

void VPEnemyManager::JudgeNextGrouplessEnemy() {
  for (size_t tried = 0; tried < _grouplessEnemies.size(); ++tried) {
    const int index = TakeTurn(nextGrouplessCullCheckIdx, _grouplessEnemies.size());
    const Ref<VPEnemy> enemy = _grouplessEnemies[index];
    const bool isCulled = grouplessEnemyCulledStatuses[index];
    if (IsDefeatedOrNull(enemy) || enemy->ignoreGrouplessCulling) continue;
    // An inactive enemy that is not marked as culled was switched off by something else and is
    // left alone. Culled ones are inactive too, but must be judged to return.
    if (!isCulled && !enemy->IsActiveAndEnabled()) continue;

    enemy->UpdateRoom(isCulled);
    const float distance = Distance(GetCullReferencePoint(), enemy->GetBodyTrans().position);
    const float unseen = enemy->GetTimeSinceVisible();
    // Coming back takes both nearness and a recent sighting, while either distance or long absence
    // from view is enough to cull. With the default distances, an enemy seen lately is culled at
    // 95 m, stays so at 85 m and returns at 75 m.
    const bool shouldSwitch =
        isCulled ? distance < defaultUncullDistance && unseen < k_roomBasedCullingDurationThreshold
                 : distance > defaultCullDistance || unseen > k_roomBasedCullingDurationThreshold;
    if (shouldSwitch) SetEnemyCulled(*enemy, !isCulled, index);
    return;
  }
}

bool VPEnemyManager::IsAnyEnemyAggroed(bool forceRecalculate, int frameRecalculateInterval) {
  const int frame = Time::FrameCount();
  // With an interval of 10, an answer from frame 100 still serves at frame 105 and is worked out
  // again at 110. All callers share it.
  if (forceRecalculate || frame - lastIsAnyAggroedCheckFrame >= frameRecalculateInterval) {
    lastIsAnyAggroedCheckFrame = frame;
    lastIsAnyAggroedResult = std::ranges::any_of(_allGroups, IsAnyAttackingIn) ||
                             std::ranges::any_of(_grouplessEnemies, IsAttacking);
  }
  return lastIsAnyAggroedResult;
}

// Group enemies come first, then the groupless, in list order and not by distance.
std::vector<Ref<VPEnemy>> VPEnemyManager::FindAttackingEnemiesNear(Vec3 point, float radius) const {
  std::vector<Ref<VPEnemy>> found;
  const auto take = [&](Ref<VPEnemy> enemy) {
    if (IsAttacking(enemy) && Distance(point, enemy->GetBodyTrans().position) <= radius) {
      found.push_back(enemy);
    }
  };
  for (const Ref<BaseEnemyGroup>& group : _allGroups) {
    if (!group || group->spawnStatus != SpawnStatus::HasSpawned || group->isCulled) continue;
    std::ranges::for_each(group->GetEnemies(), take);
  }
  std::ranges::for_each(_grouplessEnemies, take);
  return found;
}

// Empty entries are skipped but defeated enemies count. The result is squared, so a limit of 80 m
// compares as 6400.
float VPEnemyManager::GetClosestSqrDistOfAnyEnemy(const BaseEnemyGroup& group) const {
  float closest = Math::kInfinity;
  for (Ref<VPEnemy> enemy : group.GetEnemies()) {
    if (!enemy) continue;
    closest =
        std::min(closest, DistanceSquared(GetCullReferencePoint(), enemy->GetBodyTrans().position));
  }
  return closest;
}

}  // namespace vp
