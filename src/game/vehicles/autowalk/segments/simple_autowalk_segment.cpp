/*
 * Leaves the filling and emptying of a segment to one spawner, and waits for the spawner's routine
 * before its own ends. Each spawned copy passes through `OnEachSpawned`, without which its enter
 * listener would never hear the mech arrive. With no spawner set, the base routines run and do
 * nothing.
 */
#include "game/vehicles/autowalk/segments/simple_autowalk_segment.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/generator/base_object_spawner.h"
#include "game/enemies/bosses/generator/generator_system_info.h"

namespace vp {

VP_DESCRIBE(SimpleAutowalkSegment, BaseAutowalkSegment) { VP_FIELDS(_segmentSpawner); }

Routine SimpleAutowalkSegment::OnSpawn(Ref<GeneratorSystemInfo> info) {
  if (!_segmentSpawner) {
    co_yield BaseAutowalkSegment::OnSpawn(info);
    co_return;
  }
  co_yield GlobalCoroutineContainer::AddThread(
      _segmentSpawner->DoSpawn(
          info, 0, [this](SpawnObjectTemplate& copy) { OnEachSpawned(*copy.GetSceneObject()); }),
      this);
}

// `Despawn` has already dropped the enter listeners, so only the spawned objects are left to undo.
Routine SimpleAutowalkSegment::OnDespawn(Ref<GeneratorSystemInfo> info) {
  if (!_segmentSpawner) {
    co_yield BaseAutowalkSegment::OnDespawn(info);
    co_return;
  }
  co_yield GlobalCoroutineContainer::AddThread(_segmentSpawner->UnSpawn(info), this);
}

}  // namespace vp
