#include "game/vehicles/autowalk/segments/simple_autowalk_segment.h"

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/generator/base_object_spawner.h"

namespace vp {

VP_DESCRIBE(SimpleAutowalkSegment, BaseAutowalkSegment) { VP_FIELDS(_segmentSpawner); }

Routine SimpleAutowalkSegment::OnSpawn(Ref<GeneratorSystemInfo> info) {
  // TODO(bosses): with a spawner, run its DoSpawn(info, depth 0, OnEachSpawned) as this routine.
  co_yield BaseAutowalkSegment::OnSpawn(info);
}

Routine SimpleAutowalkSegment::OnDespawn(Ref<GeneratorSystemInfo> info) {
  // TODO(bosses): with a spawner, run its UnSpawn(info) as this routine.
  co_yield BaseAutowalkSegment::OnDespawn(info);
}

}  // namespace vp
