/*
 * Fills a grid tile through its spawners and gives the copies back when the tile leaves the grid.
 * Both jobs run as routines in GlobalCoroutineContainer, and the segment keeps the handles so that
 * a later call can stop what is still running. Unspawning stops the fills, empties the base
 * spawner and then the extra ones, and only then raises the event and the callback. The variant
 * with more spawners joins in by overriding StopFill and GetExtraSpawners, so it needs no unspawn
 * code of its own.
 */
#include "game/enemies/bosses/generator/grid/infinite_grid_segment.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/generator/base_object_spawner.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_biomes.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(InfiniteGridSegment, Component) {
  VP_FIELDS(_cullRoot, _baseSpawner, _bounds, _biome, OnUnSpawn);
  VP_OPERATIONS(DoSpawn);
}

VP_DESCRIBE(MulitSpawnerInfiniteGridSegment, InfiniteGridSegment) {
  VP_FIELDS(additionalSpawners, spawn, spawnPlayerOnSpawn);
  VP_OPERATIONS(SetRespawn);
}

namespace {

// Clears the caller's handle even when the routine has already ended, so no stale handle is kept.
void StopIfActive(RoutineHandle& handle) {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(handle)) handle.Stop();
  handle = nullptr;
}

}  // namespace

// --- The plain segment ---

bool InfiniteGridSegment::CanSpawn() const { return _baseSpawner && _biome; }

void InfiniteGridSegment::OnEachSpawned(SpawnObjectTemplate& /*copy*/) {}

void InfiniteGridSegment::StopFill() { StopIfActive(_spawnRoutine); }

RoutineHandle InfiniteGridSegment::DoSpawn() {
  StopIfActive(_spawnRoutine);
  if (!CanSpawn()) return nullptr;
  _spawnRoutine = GlobalCoroutineContainer::AddThread(
      _baseSpawner->DoSpawn(_biome->GetInfo(), 0,
                            [this](SpawnObjectTemplate& copy) { OnEachSpawned(copy); }),
      this);
  return _spawnRoutine;
}

RoutineHandle InfiniteGridSegment::UnSpawn(UnSpawnCallback onComplete) {
  // A fill still under way would otherwise go on writing into the lists being given back, or
  // resume on a parked segment once it is reused elsewhere.
  StopFill();
  // An unspawn still waiting on a spawner is dropped together with its onComplete; the new one
  // starts over from the base spawner.
  StopIfActive(_unSpawnRoutine);
  if (!CanSpawn()) {
    OnUnSpawn.Raise(*this);
    if (onComplete) onComplete(*this);
    return nullptr;
  }
  _unSpawnRoutine = GlobalCoroutineContainer::AddThread(C_UnSpawn(std::move(onComplete)), this);
  return _unSpawnRoutine;
}

Routine InfiniteGridSegment::C_UnSpawn(UnSpawnCallback onComplete) {
  // Taken once, so every spawner is emptied with the same info even if Init sets another biome
  // while this routine waits.
  const Ref<GeneratorSystemInfo> info = _biome->GetInfo();
  co_yield GlobalCoroutineContainer::AddThread(_baseSpawner->UnSpawn(info), _baseSpawner);
  for (const Ref<BaseObjectSpawner>& extra : GetExtraSpawners()) {
    if (extra) co_yield GlobalCoroutineContainer::AddThread(extra->UnSpawn(info), extra);
  }
  // Told only now: a biome hides its own segment in its handler, which would hold this routine.
  OnUnSpawn.Raise(*this);
  if (onComplete) onComplete(*this);
}

void InfiniteGridSegment::Cull(bool c) {
  if (_cullRoot) ZoExtensions::SetActiveGentle(*_cullRoot, !c);
}

// --- With more spawners ---

void MulitSpawnerInfiniteGridSegment::StopFill() {
  for (RoutineHandle& routine : _additionalRoutines) StopIfActive(routine);
  _additionalRoutines.clear();
  InfiniteGridSegment::StopFill();
}

RoutineHandle MulitSpawnerInfiniteGridSegment::DoSpawn() {
  // The base DoSpawn stops only its own routine, so the additional ones must be stopped and their
  // list emptied here.
  StopFill();
  if (!CanSpawn()) return nullptr;
  const Ref<GeneratorSystemInfo> info = GetBiome()->GetInfo();
  for (const Ref<BaseObjectSpawner>& spawner : additionalSpawners) {
    if (!spawner) continue;
    _additionalRoutines.push_back(GlobalCoroutineContainer::AddThread(
        spawner->DoSpawn(info, 0, [this](SpawnObjectTemplate& copy) { OnEachSpawned(copy); }),
        this));
  }
  if (spawnPlayerOnSpawn && spawn) spawn->TeleportPlayer();
  // The handle returned covers the base spawner's fill alone; waiting on it does not wait for the
  // additional spawners.
  return InfiniteGridSegment::DoSpawn();
}

std::vector<Ref<BaseObjectSpawner>> MulitSpawnerInfiniteGridSegment::GetExtraSpawners() const {
  return additionalSpawners;
}

void MulitSpawnerInfiniteGridSegment::SetRespawn() {
  if (spawn) PilotableHeadsetManager::SetCheckpoint(spawn->GetTransform());
}

}  // namespace vp
