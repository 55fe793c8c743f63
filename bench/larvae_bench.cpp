// Larvae hunting the possessed mech in the booted game.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <vector>

#include "booted_game.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_pool.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

constexpr int kLarvae = 40;

/// 40 larvae from the pool around the possessed mech, all of them hunting it.
void LarvaeSwarm(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");
  PossessMechAtOrigin();
  const Ref<SceneObject> stage = CreateBenchStage("Swarm");
  const Ref<LarvaeSpawnGroup> group = SpawnEnemyGroup<LarvaeSpawnGroup>(
      stage, "Larvae", {0.0f, 0.5f, 9.0f}, kLarvae, MinMaxRange(2.0f, 8.0f));
  group->AggroAll();

  // The mech takes every bite but never dies, which would reset the level and the swarm with it.
  const float fullHealth = MechHealth();
  for (int i = 0; i < kWarmUpFrames; ++i) RunTimedFrame(fullHealth);
  const int larvaeAtStart = group->GetNumLivingEnemies();
  std::vector<double> seconds = MeasureFrames(state, [&] { return RunTimedFrame(fullHealth); });
  state.counters["larvae_at_start"] = larvaeAtStart;
  state.counters["larvae"] = group->GetNumLivingEnemies();
  state.counters["pool"] = LarvaeManager::I()->GetPool()->GetStretchedCapacity();
  ReportFrameTimes(state, std::move(seconds));
  DestroyImmediately(stage);
}
BENCHMARK(LarvaeSwarm)
    ->Name("Enemies/LarvaeSwarm")
    ->Iterations(10 * 72)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
