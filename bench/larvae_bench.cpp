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

/// 40 larvae from the pool around the possessed mech, all of them hunting it, topped up as they
/// fall or get into it.
void LarvaeSwarm(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");
  PossessMechAtOrigin();
  WakePooledInvaders();
  const Ref<SceneObject> stage = CreateBenchStage("Swarm");
  HuntingLarvae larvae(stage, kLarvae, {0.0f, 0.5f, 9.0f}, MinMaxRange(2.0f, 8.0f));

  // The mech takes every bite but never dies, which would reset the level and the swarm with it.
  const float fullHealth = MechHealth();
  const auto runFrame = [&] {
    larvae.Replenish();
    return RunTimedFrame(fullHealth);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) runFrame();
  const int larvaeAtStart = larvae.CountLiving();
  std::vector<double> seconds = MeasureFrames(state, runFrame);
  state.counters["larvae_at_start"] = larvaeAtStart;
  state.counters["larvae"] = larvae.CountLiving();
  state.counters["larvae_sent"] = larvae.CountSent();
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
