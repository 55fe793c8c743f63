#pragma once

#include "engine/scene/component.h"

namespace vp {

class LockerObjectPool;

/// Fills a spa locker with random clothes the first time it opens: an accessory, a hat, a coat and
/// shoes, each by its own roll.
class LockerObjectSpawner final : public Component {
 public:
  /// Raised when one opening spawned at least two objects.
  Event<> OnObjectSpawned;

  /// Once per spawner.
  void SpawnObject();
  bool IsObjectSpawned() const { return objectSpawned; }

 private:
  VP_DESCRIBED(LockerObjectSpawner);

  void WhenStarted() override;
  /// A roll of 0 to 99 above 100 - `spawnChance`: 19 in 100 at the default.
  bool RollSpawn() const;

  Ref<LockerObjectPool> pool;
  Ref<Transform> drawerSpawn, hatSpawn, coatSpawn, shoeSpawn;
  int spawnChance = 20;  // percent, as `RollSpawn` reads it
  bool objectSpawned = false;
};

}  // namespace vp
