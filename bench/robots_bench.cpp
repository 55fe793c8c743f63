// Robot enemies fighting the possessed mech in the booted game.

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
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/drone/drone_pool.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

constexpr int kDrones = 20;
constexpr int kTurrets = 3;

/// 20 drones from the pool and 3 turrets around the possessed mech, all of them fighting it.
void DroneSwarm(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");
  // The teleport resets the level's groups as it lands; spawn once that is over.
  PossessMechAtOrigin();
  const Ref<SceneObject> stage = CreateBenchStage("Swarm");
  const Ref<HoverDroneSpawnGroup> group = SpawnEnemyGroup<HoverDroneSpawnGroup>(
      stage, "Drones", {0.0f, 4.0f, 14.0f}, kDrones, MinMaxRange(8.0f, 16.0f));
  const Ref<SceneObject> turretTemplate =
      Content::Load<SceneObject>("templates/enemies/owl_turret");
  for (int i = 0; i < kTurrets; ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * 8.0f;
    // Behind the mech, so that their blasts stay clear of the drones.
    Instantiate(turretTemplate, Vec3(x, 0.0f, -18.0f), Quat::Identity(), stage->GetTransform());
  }
  group->AggroAll();

  // The mech takes every hit but never dies, which would reset the level and the swarm with it.
  const float fullHealth = MechHealth();
  for (int i = 0; i < kWarmUpFrames; ++i) RunTimedFrame(fullHealth);
  const int dronesAtStart = group->GetNumLivingEnemies();
  std::vector<double> seconds = MeasureFrames(state, [&] { return RunTimedFrame(fullHealth); });
  state.counters["drones_at_start"] = dronesAtStart;
  state.counters["drones"] = group->GetNumLivingEnemies();
  state.counters["turrets"] = TurretManager::I()->GetActiveTurretCount();
  state.counters["pool"] = DroneManager::I()->GetPool()->GetStretchedCapacity();
  ReportFrameTimes(state, std::move(seconds));
  DestroyImmediately(stage);
}
BENCHMARK(DroneSwarm)
    ->Name("Enemies/DroneSwarm")
    ->Iterations(10 * 72)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
