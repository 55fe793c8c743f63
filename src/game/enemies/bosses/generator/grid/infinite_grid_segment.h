#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class BaseInfiniteGridBiome;
class BaseObjectSpawner;
class Collider;
class SpawnObjectTemplate;
class VPSpawnPoint;

/// One square tile of the endless grid. Spawned into a cell, it fills itself through its spawner
/// with the generator info of the biome it was spawned under; leaving the grid, it gives every
/// copy back to that info's pool.
class InfiniteGridSegment : public Component {
 public:
  using UnSpawnCallback = std::function<void(InfiniteGridSegment&)>;

  /// Told when the segment leaves the grid, once its copies are back in their pool.
  Event<InfiniteGridSegment&> OnUnSpawn;

  void Init(Ref<BaseInfiniteGridBiome> biome) { _biome = biome; }
  /// Starts the fill; an empty handle when there is no spawner or biome. Stops a fill still under
  /// way first.
  virtual RoutineHandle DoSpawn();
  /// Stops a fill still under way and gives the copies back. `onComplete` follows once they are
  /// back; without a spawner or biome it follows at once. Empty without a spawner or biome.
  RoutineHandle UnSpawn(UnSpawnCallback onComplete);
  /// Hides the cull root when `c`; shows it otherwise.
  void Cull(bool c);

  Ref<BaseInfiniteGridBiome> GetBiome() const { return _biome; }
  Ref<Collider> GetBounds() const { return _bounds; }
  Ref<BaseObjectSpawner> GetBaseSpawner() const { return _baseSpawner; }
  const RoutineHandle& GetSpawnRoutine() const { return _spawnRoutine; }

 protected:
  VP_DESCRIBED(InfiniteGridSegment);

  bool CanSpawn() const;
  /// Stops every fill still under way.
  virtual void StopFill();
  /// The spawners given back on unspawn besides the base one.
  virtual std::vector<Ref<BaseObjectSpawner>> GetExtraSpawners() const { return {}; }
  void OnEachSpawned(SpawnObjectTemplate& copy);

 private:
  Routine C_UnSpawn(UnSpawnCallback onComplete);

  Ref<SceneObject> _cullRoot;
  Ref<BaseObjectSpawner> _baseSpawner;
  Ref<Collider> _bounds;
  Ref<BaseInfiniteGridBiome> _biome;

  RoutineHandle _spawnRoutine;
  RoutineHandle _unSpawnRoutine;
};

/// A segment with spawners of its own beside the base one, and a spawn point that may take the
/// player when it spawns and serves the headset as its reset point while it is the centre tile.
class MulitSpawnerInfiniteGridSegment final : public InfiniteGridSegment {
 public:
  RoutineHandle DoSpawn() override;
  /// The pilotable headset's reset point becomes `spawn`.
  void SetRespawn();

 protected:
  void StopFill() override;
  std::vector<Ref<BaseObjectSpawner>> GetExtraSpawners() const override;

 private:
  VP_DESCRIBED(MulitSpawnerInfiniteGridSegment);

  std::vector<Ref<BaseObjectSpawner>> additionalSpawners;
  Ref<VPSpawnPoint> spawn;
  bool spawnPlayerOnSpawn = false;

  std::vector<RoutineHandle> _additionalRoutines;
};

}  // namespace vp
