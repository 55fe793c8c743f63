/*
 * Places a segment by its origin point, runs its filling and emptying as routines on the global
 * container, and passes the mech's entry on to listeners. Derived segments supply contents by
 * overriding `OnSpawn` and `OnDespawn`, and report each placed object through `OnEachSpawned`,
 * which collects the listeners.
 */
#include "game/vehicles/autowalk/base_autowalk_segment.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/vehicles/autowalk/autowalk_biomes.h"
#include "game/vehicles/autowalk/autowalk_events.h"
#include "game/vehicles/autowalk/base_autowalk_path.h"

namespace vp {

VP_DESCRIBE(BaseAutowalkSegment, Component) {
  VP_FIELDS(_autowalkPath, _originPoint, _connectionPoint);
}

void BaseAutowalkSegment::OnEnterSegment() {
  for (const Ref<OnEnterSegmentEvent>& listener : _enterListeners) {
    if (listener) listener->OnEnterSegment();
  }
}

void BaseAutowalkSegment::SetRotation(Quat rotation) { GetTransform()->SetRotation(rotation); }

// The offset is measured anew on each call, because turning the segment or shifting its origin
// point changes it; so rotate first, then position. With the segment at x = 10 and its origin
// point at 8, the offset is 2: a call for 50 puts the segment at 52 and the origin point at 50.
void BaseAutowalkSegment::SetPosition(Vec3 position) {
  _originOffset = GetTransform()->GetPosition() - _originPoint->GetPosition();
  GetTransform()->SetPosition(position + _originOffset);
}

RoutineHandle BaseAutowalkSegment::Spawn(Ref<BaseAutowalkBiome> biome) {
  // Stored even when null, so that a reused segment does not go on reporting the biome of its last
  // use.
  _biome = biome;
  if (!biome) return {};
  return GlobalCoroutineContainer::AddThread(OnSpawn(biome->GetInfo()), this);
}

RoutineHandle BaseAutowalkSegment::Despawn(Ref<GeneratorSystemInfo> info) {
  // Dropped before the null check, so that no listener of the old contents is carried into the
  // next use.
  _enterListeners.clear();
  if (!info) return {};
  return GlobalCoroutineContainer::AddThread(OnDespawn(info), this);
}

void BaseAutowalkSegment::OnEachSpawned(SceneObject& spawned) {
  if (const Ref<OnEnterSegmentEvent> listener = spawned.FindComponent<OnEnterSegmentEvent>()) {
    _enterListeners.push_back(listener);
  }
}

Routine BaseAutowalkSegment::OnSpawn(Ref<GeneratorSystemInfo> /*info*/) { co_return; }

Routine BaseAutowalkSegment::OnDespawn(Ref<GeneratorSystemInfo> /*info*/) { co_return; }

}  // namespace vp
