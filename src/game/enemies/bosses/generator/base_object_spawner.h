#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/layers.h"
#include "engine/scene/routine.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"

namespace vp {

class ClassInfo;
class IGeneratorInfo;
class SpawnObjectProvider;

/// Places copies of spawn templates in its own area, and runs the spawners inside them one level
/// deeper. The kinds differ only in their capacity, their set-up and where they put one copy.
class BaseObjectSpawner : public Component {
 public:
  enum class SpawnerTypes {
    Target = 0,
    MultiPoint = 1,
    Grid = 2,
    Spline = 3,
    Mesh = 4,
    Bounds = 5
  };
  enum class TemplateSource : int32_t {
    UseSpawnInfo = 2,
    UseOverrideSpawnObjProvider = 4,
    UseDirectTemplateReferences = 8,
  };
  enum class SpawnDelay { None = 0, Fixed = 1, RandomFixed = 2, RandomPerSpawn = 3 };
  enum class SnapSpace { World = 0, Self = 1 };
  using OnEachSpawned = std::function<void(SpawnObjectTemplate&)>;
  using OnObjectSpawned = std::function<void(SceneObject&)>;

  /// The class of each kind.
  static const std::map<SpawnerTypes, const ClassInfo*>& TypeDict();

  /// One pass: draws and places the copies, then runs the spawners inside them one level deeper.
  Routine DoSpawn(Ref<IGeneratorInfo> info, int depth, OnEachSpawned onEachSpawned);
  /// Gives every copy back to the info's pool, the nested spawners' first.
  Routine UnSpawn(Ref<IGeneratorInfo> info);
  /// Readies the spawner; the spawn pass itself is stepped only outside play.
  void DebugSpawn(Ref<IGeneratorInfo> info, OnObjectSpawned onObjectSpawned, int depth);
  virtual void DebugSetUp() {}

  const std::vector<Ref<SpawnObjectTemplate>>& GetSpawns() const { return _spawns; }
  const std::vector<Ref<BaseObjectSpawner>>& GetChildSpawners() const { return _childSpawners; }
  int GetSpawnTotal() const { return _spawnTotal; }

 protected:
  VP_DESCRIBED(BaseObjectSpawner);

  static constexpr int kNestedFrameBudget = 10000;

  virtual bool UseSingeSpawnTemplate() const { return false; }
  virtual int GetMaxCapacity() const = 0;
  virtual void Initialize() = 0;
  /// Positions one copy; false when it cannot.
  virtual bool SpawnInObject(SpawnObjectTemplate& copy) = 0;

 private:
  std::vector<const IWeightedSpawnTemplate*> GetPotentialSpawns(const IGeneratorInfo& info);
  float GetDelay();
  void OnSpawned(bool isSuccess, Ref<SpawnObjectTemplate> copy);
  void SnapToGround(SpawnObjectTemplate& copy) const;
  bool IsRangeDelay() const {
    return _useDelay == SpawnDelay::RandomFixed || _useDelay == SpawnDelay::RandomPerSpawn;
  }
  bool IsFixedDelay() const { return _useDelay == SpawnDelay::Fixed; }

  SpawnObjectTemplate::Category _spawnCategoriesMask = SpawnObjectTemplate::Category(-1);
  float _spawnChance = 1;  ///< Of each capacity slot to be filled.
  TemplateSource _templateSource = TemplateSource::UseSpawnInfo;
  Ref<SpawnObjectProvider> _spawnObjectProvider;
  std::vector<WeightedSpawnObjTemplate> _directTemplateReferences;
  Ref<SpawnObjectTemplate> _previousTemplate;
  bool _snapToGround = false;
  SnapSpace _snapDirectionSpace = SnapSpace::World;
  bool _alignToSurfaceNormal = false;
  bool _hideIfNoGround = false;
  LayerMask _groundLayerMask = 0;
  LayerMask _dontShowLayerMask = 0;
  SpawnDelay _useDelay = SpawnDelay::None;
  float _fixedDelay = 0;  ///< Seconds.
  Vec2 _delayRange;
  float _randomDelay = -1;  ///< Not drawn yet while negative.

  int _spawnTotal = 0;
  int _spawnCount = 0;
  Ref<IGeneratorInfo> _cachedInfo;
  OnEachSpawned _cachedOnEachCallback;
  std::vector<Ref<SpawnObjectTemplate>> _spawns;
  std::vector<Ref<BaseObjectSpawner>> _childSpawners;
};

VP_ENUM(BaseObjectSpawner::SpawnerTypes, Target, MultiPoint, Grid, Spline, Mesh, Bounds);
VP_ENUM(BaseObjectSpawner::TemplateSource, UseSpawnInfo, UseOverrideSpawnObjProvider,
        UseDirectTemplateReferences);
VP_FLAGS(BaseObjectSpawner::TemplateSource);
VP_ENUM(BaseObjectSpawner::SpawnDelay, None, Fixed, RandomFixed, RandomPerSpawn);
VP_ENUM(BaseObjectSpawner::SnapSpace, World, Self);

}  // namespace vp
