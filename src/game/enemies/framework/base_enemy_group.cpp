/*
 * Runs the life of a group of enemies: whether it may spawn, when it counts as defeated, and how
 * it is culled and reset. `spawnStatus` decides most of this and is kept apart from `isDefeated`
 * and `isCulled`, so a culled group can still be `HasSpawned`. Defeats and charms reach
 * `CheckIfDefeated` through the handlers added in `RegisterEnemy`, and resets and returns from
 * culling go through `ExecuteReset`, which spawns again by way of `EnableAndSpawn`. Culling weighs
 * distance to a reference point and how long the rooms have been out of sight.
 */
#include "game/enemies/framework/base_enemy_group.h"

#include "engine/scene/prelude.h"
#include "game/core/marks/field_marks.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/framework/vp_enemy_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/save/vp_scene_save_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(BaseEnemyGroup, Component) {
  VP_FIELDS(onDefeated, ignoreParentEnables, saveDefeatedness, saveId, enabledOnStart,
            stayEnabledOnReset, ResetOnDeath, resetLinkedObjects, isUncullable,
            useCustomCullingDistances, overrideCullDistance, overrideUncullDistance,
            spawnInEasyMode, playCombatMusic, stopCombatMusicWhenDone, combatMusicIntensity);
  VP_MARK(saveId, ReadOnlyAttribute{});
  VP_OPERATIONS(EnableAndSpawnAllowRepeats, RespawnIfDefeated, AggroAll, KillAll,
                KillAllPreventCallbacks, SetDefeatedness, MarkDefeatedOnDisk,
                UpCombatMusicIntensity, LowerCombatMusicIntensity);
  // The name is overloaded, so the lambda picks the version without arguments, which skips repeat
  // spawns.
  VP_OPERATION_AS("EnableAndSpawn", [](BaseEnemyGroup& self) { self.EnableAndSpawn(); });
  VP_READOUT("PercentDefeated", self.GetPercentDefeated());
}

namespace {

using VPEnemyExtensions::IsDefeatedOrNull;

constexpr float kUnseenLimit = VPEnemyManager::k_roomBasedCullingDurationThreshold;
constexpr float kRoomLookUpInterval = 0.5f;  // seconds

// Shared by all groups, so one group's room look-up puts off the next look-up of the others.
float globalLastRoomAssignmentTs = 0.0f;

}  // namespace

void BaseEnemyGroup::WhenWoken() {
  sceneRoot = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  channel = WrenChannelHandle(GetName(), fmt::format("{0} ({1})", GetName(), saveId));
}

void BaseEnemyGroup::WhenStarted() {
  // A child group is initialised by its parent and is not registered here, so the manager does not
  // also handle it. `parentGroup` must therefore be set before this runs; an encounter does so in
  // its `WhenWoken`.
  if (parentGroup) return;
  // A saved defeat is tested first, so such a group is not loaded as culled, however far away it
  // is.
  if (saveDefeatedness && sceneRoot->GetSaveManager()->IsEnemyGroupDefeatedOnDisk(saveId)) {
    Initialize(InitializeMode::LoadAlreadyDefeated);
  } else if (enabledOnStart && !isUncullable && WantsCull()) {
    Initialize(InitializeMode::LoadCulled);
    isCulled = true;
  } else {
    Initialize(InitializeMode::FirstSetup);
  }
  VPEnemyManager::Find()->RegisterGroup(this);
}

void BaseEnemyGroup::WhenDestroyed() {
  // On shutdown the manager may already be gone, hence the test.
  if (const auto manager = VPEnemyManager::Find()) manager->DeregisterGroup(this);
  if (VPTimeInfo::HasApplicationQuit()) return;
  ForEachEnemyBackwards([this](VPEnemy& enemy) {
    if (!enemy.IsDefeated()) DespawnEnemy(enemy);
  });
}

void BaseEnemyGroup::Initialize(InitializeMode mode) {
  const bool wasDefeated = mode == InitializeMode::LoadAlreadyDefeated;
  // Only ever adds a defeat: initialising in another mode does not clear one set before.
  isDefeated |= wasDefeated;
  _percentDefeated = wasDefeated ? 1.0f : 0.0f;
}

// Decides whether a spawn may go ahead and records it; spawning the enemies is left to the
// override, which must stop on false. `AwaitingRespawnAfterReset` and `SkippedSpawn` pass both
// repeat checks below, so a group skipped in easy mode can spawn on a later call once that mode is
// off.
bool BaseEnemyGroup::EnableAndSpawn(SpawnAndEnableOption options) {
  if (!spawnInEasyMode && Duzu9000::i && Duzu9000::i->IsEasyMode()) {
    spawnStatus = SpawnStatus::SkippedSpawn;
    return false;
  }
  // A group that began as defeated, as the scene save holds it, stays defeated when it is asked
  // again to spawn: only a repeat spawn brings it back.
  if (options != SpawnAndEnableOption::AllowRepeatSpawns &&
      spawnStatus == SpawnStatus::NotSpawned && isDefeated) {
    return false;
  }
  if (options != SpawnAndEnableOption::AllowRepeatSpawns &&
      spawnStatus == SpawnStatus::HasSpawned) {
    // The parent may have spawned since this group did. It then resets this group itself, so the
    // group's own entry in the reset list has to go.
    if (HasParentSpawned()) LeaveResetList();
    return false;
  }
  if (!HasParentSpawned()) {
    VPSceneManager::AddResettable(this);
    isAddedToResetList = true;
  }
  spawnStatus = SpawnStatus::HasSpawned;
  isDefeated = false;
  return true;
}

void BaseEnemyGroup::RespawnIfDefeated() {
  if (isDefeated) EnableAndSpawnAllowRepeats();
}

bool BaseEnemyGroup::HasParentSpawned() const {
  return parentGroup && parentGroup->spawnStatus == SpawnStatus::HasSpawned;
}

void BaseEnemyGroup::LeaveResetList() {
  // Clearing the flag in the same step makes a second call do nothing.
  if (std::exchange(isAddedToResetList, false)) sceneRoot->RemoveResettable(this);
}

void BaseEnemyGroup::ForEachEnemyBackwards(FunctionRef<void(VPEnemy&)> visit) {
  for (Ref<VPEnemy> enemy : Enemies(GetEnemies().rbegin(), GetEnemies().rend())) {
    // Visiting one enemy may take others off the list too, so each is looked up in the current
    // list before its turn.
    if (enemy && std::ranges::count(GetEnemies(), enemy) > 0) visit(*enemy);
  }
}

// Unlike `CountAlive`, this includes charmed enemies and leaves out those not yet spawned.
int BaseEnemyGroup::GetNumLivingEnemies() const {
  return std::ranges::count_if(GetEnemies(), [](Ref<VPEnemy> enemy) {
    return !IsDefeatedOrNull(enemy) && enemy->hasBeenSpawned;
  });
}

// The list must hold no nulls, as each entry is dereferenced. It is copied because listeners to
// `OnSpawnEnemy` may change the list passed in.
void BaseEnemyGroup::RegisterEnemies(const Enemies& enemies) {
  for (Ref<VPEnemy> enemy : Enemies(enemies)) RegisterEnemy(*enemy);
}

void BaseEnemyGroup::RegisterEnemy(VPEnemy& enemy) {
  enemy.AssignOwnerGroup(this);
  enemy.OnCharmed().Add(*this, &BaseEnemyGroup::OnEnemyCharmed);
  enemy.OnDefeated().Add(*this, &BaseEnemyGroup::OnEnemyDefeated);
  enemy.OnAggroed().Add(*this, &BaseEnemyGroup::OnAnyEnemyAggroed);
  // Raised last, so listeners get an enemy that already has its owner and its handlers.
  OnSpawnEnemy.Raise(enemy);
}

void BaseEnemyGroup::DeregisterEnemy(VPEnemy& enemy) {
  enemy.OnCharmed().Remove(*this, &BaseEnemyGroup::OnEnemyCharmed);
  enemy.OnAggroed().Remove(*this, &BaseEnemyGroup::OnAnyEnemyAggroed);
  enemy.OnDefeated().Remove(*this, &BaseEnemyGroup::OnEnemyDefeated);
  OnDeregisterEnemy.Raise(enemy);
}

void BaseEnemyGroup::DespawnEnemy(VPEnemy& enemy) {
  enemy.SetSpawned(false);
  StopCombatMusicIfWanted();
}

void BaseEnemyGroup::AggroAll() {
  if (spawnStatus == SpawnStatus::NotSpawned) {
    // Only a warning: the enemies that are there are still aggroed.
    Log::Info("<color=red>Warning: {0} was called on {1} before {2} was called</color>", "AggroAll",
              GetLabel(), "EnableAndSpawn");
  }
  for (Ref<VPEnemy> enemy : Enemies(GetEnemies())) {
    if (!IsDefeatedOrNull(enemy)) enemy->Aggro();
  }
}

void BaseEnemyGroup::KillAll() {
  ForEachEnemyBackwards([](VPEnemy& enemy) { enemy.Kill(); });
}

void BaseEnemyGroup::KillAllPreventCallbacks() {
  // Set before the killing, so that `CheckIfDefeated` returns at once for each enemy that falls.
  // `OnAnyEnemyDefeated` is still raised for each defeat that is reported.
  isDefeated = true;
  _percentDefeated = 1.0f;
  KillAll();
}

void BaseEnemyGroup::OnEnemyDefeated(VPEnemy& enemy) {
  OnAnyEnemyDefeated.Raise(enemy);
  CheckIfDefeated();
}

void BaseEnemyGroup::CheckIfDefeated() {
  if (isDefeated || !CalculateDefeatedness()) return;
  // Set before the event, so a listener that leads back here does not set off the defeat a second
  // time.
  isDefeated = true;
  if (saveDefeatedness) MarkDefeatedOnDisk();
  onDefeated.Raise();
  // It stays defeated when a checkpoint is reloaded.
  LeaveResetList();
  StopCombatMusicIfWanted();
}

bool BaseEnemyGroup::CalculateDefeatedness() {
  if (spawnStatus != SpawnStatus::HasSpawned) return false;
  const int alive = CountAlive();
  // Raised before the share is stored, so a listener that reads `GetPercentDefeated` still gets
  // the previous value.
  CheckMostlyDefeated(alive);
  _percentDefeated = ShareDefeated(alive);
  return alive == 0;
}

int BaseEnemyGroup::CountAlive() const {
  return std::ranges::count_if(GetEnemies(), [](Ref<VPEnemy> enemy) {
    return !IsDefeatedOrNull(enemy) && !enemy->IsCharmed();
  });
}

// With 4 starting enemies and 1 alive the share is 0.75. Without a starting count, the living
// stand in for it: 3 alive gives 0, and none alive gives 1 rather than a division by zero.
float BaseEnemyGroup::ShareDefeated(int alive) const {
  const int starting = GetNumStartingEnemies();
  return 1.0f - static_cast<float>(alive) / (starting > 0 ? starting : std::max(alive, 1));
}

void BaseEnemyGroup::CheckMostlyDefeated(int numEnemiesAlive) {
  // Multiplying avoids the rounding of an integer division. Of 10 starting enemies, 2 alive raises
  // the event (10 <= 10) and 3 does not (15 > 10).
  if (numEnemiesAlive < 2 || numEnemiesAlive * 5 <= GetNumStartingEnemies())
    onMostlyDefeated.Raise();
}

void BaseEnemyGroup::MarkDefeatedOnDisk() {
  sceneRoot->GetSaveManager()->MarkEnemyGroupDefeated(saveId);
}

void BaseEnemyGroup::OnAnyEnemyAggroed(VPEnemy& /*enemy*/) {
  if (!playCombatMusic || spawnStatus != SpawnStatus::HasSpawned) return;
  VPMusicManager::Find()->StartCombatMusic(GetSceneObject(), combatMusicIntensity,
                                           VPEnemyManager::kCombatMusicFadeIn);
}

// All combat music, whoever started it.
void BaseEnemyGroup::StopCombatMusicIfWanted() {
  if (!stopCombatMusicWhenDone || VPTimeInfo::HasApplicationQuit()) return;
  if (const auto music = VPMusicManager::Find()) {
    music->StopAllCombatMusic(VPEnemyManager::kCombatMusicFadeOut, /*immediate=*/false);
  }
}

void BaseEnemyGroup::UpCombatMusicIntensity() {
  VPMusicManager::Find()->IncrementCombatMusicIntensity();
}

void BaseEnemyGroup::LowerCombatMusicIntensity() {
  VPMusicManager::Find()->DecrementCombatMusicIntensity();
}

void BaseEnemyGroup::DoReset() {
  // Such a group is reset when it comes back.
  if (spawnStatus == SpawnStatus::HasSpawned && isCulled && !WantsUncull()) return;
  ExecuteReset(ResetReason::LevelReload);
}

void BaseEnemyGroup::ExecuteReset(ResetReason reason) {
  const bool isUncull = reason == ResetReason::Uncull;
  for (Ref<VPObject> object : resetLinkedObjects) {
    if (object && !isUncull) object->DoReset();
  }
  // Linked objects have been reset by now, even for a group that never spawned or does not reset
  // on death.
  if (spawnStatus == SpawnStatus::NotSpawned || (!isUncull && !ResetOnDeath)) return;

  ForEachEnemyBackwards([this](VPEnemy& enemy) { DespawnEnemy(enemy); });
  // Must come before `EnableAndSpawn`, which turns down a plain call while the status is
  // `HasSpawned`. The new status also lets a defeated group spawn again.
  spawnStatus = SpawnStatus::AwaitingRespawnAfterReset;
  if (enabledOnStart || isUncull || stayEnabledOnReset) EnableAndSpawn();
}

float BaseEnemyGroup::GetCullDistance() const {
  return useCustomCullingDistances ? overrideCullDistance
                                   : VPEnemyManager::Find()->defaultCullDistance;
}

float BaseEnemyGroup::GetUncullDistance() const {
  return useCustomCullingDistances ? overrideUncullDistance
                                   : VPEnemyManager::Find()->defaultUncullDistance;
}

bool BaseEnemyGroup::WantsCull() {
  // While the player is in the mech and not looking out, every room outside seems unseen.
  const bool isLookingInside = VPRoomManager::GetInstance()->GetInteriorLODMode() ==
                               VPRoomManager::InteriorLODModes::ForcingLowExterior;
  if (isUncullable || isLookingInside) return false;
  // Either reason is enough: everything is too far away, or nothing has been in a visible room
  // lately. Distances are compared squared, so a cull distance of 90 is tested as 8100.
  return GetClosestSqrDistOfAnyEnemyForCulling(GetEnemies()) >
             GetCullDistance() * GetCullDistance() ||
         AreAllEnemiesInNonVisibleRooms(GetEnemies());
}

// Needs both nearness and a recently visible room, though a group whose room is not known yet
// passes on distance alone. With the override distances of 90 and 80, a group standing at 85 is
// neither culled nor brought back, which stops it from flickering between the two.
bool BaseEnemyGroup::WantsUncull() {
  const Vec3 mech = VPEnemyManager::GetCullReferencePoint();
  if (Distance(mech, GetTransform()->GetPosition()) > GetUncullDistance()) return false;
  return !lastSpawnCenterRoom || GetTimeSinceSpawnCenterVisible() < kUnseenLimit;
}

float BaseEnemyGroup::GetClosestSqrDistOfAnyEnemyForCulling(const Enemies& enemies) const {
  const Vec3 mech = VPEnemyManager::GetCullReferencePoint();
  float closest = DistanceSquared(mech, GetTransform()->GetPosition());
  for (Ref<VPEnemy> enemy : enemies) {
    if (IsDefeatedOrNull(enemy)) continue;
    closest = std::min(closest, DistanceSquared(mech, enemy->GetBodyTrans().position));
  }
  return closest;
}

bool BaseEnemyGroup::AreAllEnemiesInNonVisibleRooms(const Enemies& enemies) {
  for (Ref<VPEnemy> enemy : enemies) {
    if (enemy && enemy->GetTimeSinceVisible() < kUnseenLimit) return false;
  }
  EnsureHasFirstSpawnCenterRoom();
  return GetTimeSinceSpawnCenterVisible() >= kUnseenLimit;
}

void BaseEnemyGroup::SetCulled(bool shouldBeCulled) {
  // Acts only on a change, so it may be called repeatedly with the same value.
  if (std::exchange(isCulled, shouldBeCulled) == shouldBeCulled) return;
  if (isCulled) {
    if (spawnStatus != SpawnStatus::HasSpawned) return;
    // The status stays `HasSpawned`, which is how the switch below knows to bring the group back
    // through a reset.
    ForEachEnemyBackwards([this](VPEnemy& enemy) { DespawnEnemy(enemy); });
    return;
  }
  if (!IsActiveAndEnabled()) return;
  switch (spawnStatus) {
    case SpawnStatus::NotSpawned:
      // The first spawn of a group that was loaded culled.
      return EnableAndSpawn();
    case SpawnStatus::HasSpawned:
      return ExecuteReset(ResetReason::Uncull);
    case SpawnStatus::AwaitingRespawnAfterReset:
      return EnableAndSpawnAllowRepeats();
    case SpawnStatus::SkippedSpawn:
      return;
  }
}

void BaseEnemyGroup::UpdateSpawnCenterRoom() {
  const float now = VPTimeInfo::Now();
  // A group without a room looks one up at once, whatever the shared interval says. Otherwise the
  // known room is only tested for visibility until the interval has passed.
  if (lastSpawnCenterRoom && now - globalLastRoomAssignmentTs < kRoomLookUpInterval) {
    lastSpawnCenterRoomCheckTs = now;
    if (VPEnemyManager::IsRoomVisible(lastSpawnCenterRoom)) lastVisibleSpawnCenterRoomCheckTs = now;
    return;
  }
  // This path leaves both check times alone. After a group's first look-up they are still equal,
  // so the time since it was visible is 0 and it does not yet count as long unseen.
  globalLastRoomAssignmentTs = now;
  lastSpawnCenterRoom = VPRoomManager::GetInstance()->GetRoomForPosition(
      GetTransform()->GetPosition(), VPSpaces::World);
}

void BaseEnemyGroup::EnsureHasFirstSpawnCenterRoom() {
  if (lastSpawnCenterRoomCheckTs <= 0.0f) UpdateSpawnCenterRoom();
}

float BaseEnemyGroup::GetTimeSinceSpawnCenterVisible() const {
  // Measured up to the last check and not up to now, so it stands still while nobody calls
  // `UpdateSpawnCenterRoom`. A last check at 40 and a last visible one at 33 give 7 seconds.
  return lastSpawnCenterRoomCheckTs - lastVisibleSpawnCenterRoomCheckTs;
}

std::string BaseEnemyGroup::DescribeEnemyRooms() const {
  using ZoExtensions::GetNameSafe;
  std::string text;
  for (Ref<VPEnemy> enemy : GetEnemies()) {
    // A missing enemy or room still gets its line, with the level of detail left blank when there
    // is no room.
    const Ref<VPRoom> room = enemy ? enemy->lastRoom : nullptr;
    text += fmt::format("{}: {} {}\n", GetNameSafe(enemy), GetNameSafe(room),
                        room ? EnumName(room->currentLOD) : "");
  }
  return text;
}

}  // namespace vp
