#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace vp {

class BaseAutowalkBiome;
class BaseAutowalkPath;
class GeneratorSystemInfo;
class OnEnterSegmentEvent;
class SceneObject;

/// A pooled piece of the autowalk's scenery: where it attaches (its origin point), where the next
/// one attaches (its connection point) and the path that the mech walks across it.
class BaseAutowalkSegment : public Component {
 public:
  /// Before each placement.
  virtual void OnPrePositionSet() {}
  /// Tells every enter listener of its contents.
  virtual void OnEnterSegment();
  virtual void OnExitSegment() {}

  void SetRotation(Quat rotation);
  /// Puts the origin point on `position`.
  void SetPosition(Vec3 position);
  /// Fills the segment from the biome's generator info, if it has one. Null when nothing starts.
  RoutineHandle Spawn(Ref<BaseAutowalkBiome> biome);
  RoutineHandle Despawn(Ref<GeneratorSystemInfo> info);
  /// Takes the enter listener of an object that a spawner placed.
  void OnEachSpawned(SceneObject& spawned);

  Ref<Transform> GetOriginPoint() const { return _originPoint; }
  Ref<Transform> GetConnectionPoint() const { return _connectionPoint; }
  Ref<BaseAutowalkPath> GetPath() const { return _autowalkPath; }
  Ref<BaseAutowalkBiome> GetBiome() const { return _biome; }

 protected:
  virtual Routine OnSpawn(Ref<GeneratorSystemInfo> info);
  virtual Routine OnDespawn(Ref<GeneratorSystemInfo> info);

 private:
  VP_DESCRIBED(BaseAutowalkSegment);

  Ref<BaseAutowalkPath> _autowalkPath;
  Ref<Transform> _originPoint;
  Ref<Transform> _connectionPoint;
  Ref<BaseAutowalkBiome> _biome;
  Vec3 _originOffset;  // the segment's position less its origin point's, at the last placement
  std::vector<Ref<OnEnterSegmentEvent>> _enterListeners;
};

}  // namespace vp
