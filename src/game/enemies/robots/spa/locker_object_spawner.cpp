/*
 * Rolls separately for four kinds of clothing when a locker is filled, asks the pool for each one
 * that passes, and raises OnObjectSpawned if at least two did.
 */
#include "game/enemies/robots/spa/locker_object_spawner.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/chapters/spa/lockers/locker_room_controller.h"
#include "game/core/components/pools/locker_spawner.h"

namespace vp {
namespace {

constexpr int kMinObjectsToReport = 2;

}  // namespace

VP_DESCRIBE(LockerObjectSpawner, Component) {
  VP_FIELDS(pool, drawerSpawn, hatSpawn, coatSpawn, shoeSpawn, spawnChance, OnObjectSpawned);
  VP_OPERATIONS(SpawnObject);
  VP_READOUT("objectSpawned", self.objectSpawned);
}

void LockerObjectSpawner::WhenStarted() {
  OnObjectSpawned.Raise();
  // Only a spawner that somebody already listens to tells the locker rooms about its clothes.
  if (OnObjectSpawned.HasListeners() && LockerRoomController::i) {
    OnObjectSpawned.Add(*LockerRoomController::i, &LockerRoomController::LockerOpened);
  }
}

// The comparison is strict: at a spawnChance of 50 the rolls 51 to 99 pass, 49 in 100, and at 0
// none does.
bool LockerObjectSpawner::RollSpawn() const { return Random::Range(0, 100) > 100 - spawnChance; }

void LockerObjectSpawner::SpawnObject() {
  if (objectSpawned) return;
  // Set before the rolls, so a locker whose rolls all fail still counts as filled and is not tried
  // again.
  objectSpawned = true;
  int spawnedCount = 0;
  if (RollSpawn()) {
    pool->TrySpawnAccessory(drawerSpawn);
    ++spawnedCount;
  }
  if (RollSpawn()) {
    pool->TrySpawnHat(hatSpawn);
    ++spawnedCount;
  }
  if (RollSpawn()) {
    pool->TrySpawnCoat(coatSpawn);
    ++spawnedCount;
  }
  if (RollSpawn()) {
    pool->TrySpawnShoe(shoeSpawn);
    ++spawnedCount;
  }
  // At the default chance about 17 openings in 100 get this far.
  if (spawnedCount >= kMinObjectsToReport) OnObjectSpawned.Raise();
}

}  // namespace vp
