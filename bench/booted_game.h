#pragma once

#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/math/vector.h"
#include "engine/scene/scene_object.h"
#include "game/core/math/min_max_range.h"
#include "game/enemies/framework/base_enemy_group.h"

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

/// Brings the plaza's passers-by up to 20 on their square, the newcomers under `parent`.
void GatherCrowd(Ref<Transform> parent);

/// Adds the 99th percentile of the frames' times and the process's peak memory to the counters.
void ReportFrameTimes(benchmark::State& state, std::vector<double> seconds);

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

}  // namespace vp
