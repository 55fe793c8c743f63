#pragma once

#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/framework/base_enemy_group.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"

namespace vp {

/// Frames for the mech to land after a teleport, and before a fight is measured.
inline constexpr int kSettleFrames = 72;
inline constexpr int kWarmUpFrames = 288;

/// Boots the game into the plaza the first time it is called; later calls only report. Answers
/// whether the game has booted. The game stays loaded for the benchmarks that follow.
bool BootGameOnce();

/// The possessed mech at the origin, once the teleport's reset of the level is over.
void PossessMechAtOrigin();

/// An empty object under the level's root, for what a benchmark adds; destroy it at the end.
Ref<SceneObject> CreateBenchStage(std::string name);

/// Runs one simulated frame and answers its processor time in seconds. With a health, the mech is
/// held at it first, so that it never dies and resets the level.
double RunTimedFrame(std::optional<float> mechHealth = {});
/// The mech's present health, to hold it at.
float MechHealth();

/// Takes every larva of the mech's interior pool once and kills it again, as a long fight does when
/// larvae get in, so that the frames measured after it do not wake pooled invaders for the first
/// time. No lockdown starts meanwhile.
void WakePooledInvaders();

/// Brings the plaza's passers-by up to 20 on their square, the newcomers under `parent`.
void GatherCrowd(Ref<Transform> parent);

/// Adds the 99th percentile of the frames' times and the process's peak memory to the counters.
void ReportFrameTimes(benchmark::State& state, std::vector<double> seconds);

/// Runs the benchmark's iterations, each a frame that `runFrame` runs and answers the time of, and
/// answers those times. Sets `allocs_per_frame` to the heap blocks the frames took on average, and
/// prints where they came from when VENNPORT_BENCH_ALLOCATION_SITES asks for it.
template <class RunFrame>
std::vector<double> MeasureFrames(benchmark::State& state, RunFrame runFrame) {
  std::vector<double> seconds;
  seconds.reserve(state.max_iterations);
  const bool sites = AllocationSitesAsked();
  const uint64_t allocationsBefore = CountAllocations();
  if (sites) RecordAllocationSites(true);
  for (auto _ : state) state.SetIterationTime(seconds.emplace_back(runFrame()));
  if (sites) RecordAllocationSites(false);
  const uint64_t allocations = CountAllocations() - allocationsBefore;
  if (sites) PrintAllocationSites();
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
  return seconds;
}

/// A spawn group of `count` enemies about `center`, spawned at once.
template <class Group>
Ref<Group> SpawnEnemyGroup(const Ref<SceneObject>& stage, std::string name, Vec3 center, int count,
                           MinMaxRange radii) {
  const Ref<Group> group =
      SceneObject::Create(std::move(name), stage->GetTransform())->template AddComponent<Group>();
  group->GetTransform()->SetPosition(center);
  group->numToSpawn = count;
  group->spawnRadii = radii;
  group->Initialize(BaseEnemyGroup::InitializeMode::FirstSetup);
  group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::AllowRepeatSpawns);
  return group;
}

/// Larvae hunting the mech, topped up to their number as they fall or get into it. One group sends
/// them all, so that the top-up itself adds nothing to the heap.
class HuntingLarvae {
 public:
  HuntingLarvae(const Ref<SceneObject>& stage, int count, Vec3 center, MinMaxRange radii);

  /// Sends as many as have fallen or got in since.
  void Replenish();
  int CountLiving() const { return group->GetNumLivingEnemies(); }
  int CountSent() const { return sent; }

 private:
  Ref<LarvaeSpawnGroup> group;
  int count;
  int sent = 0;
};

}  // namespace vp
