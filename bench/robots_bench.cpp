// Robot enemies fighting the possessed mech in the booted game.

#include <benchmark/benchmark.h>

#include <algorithm>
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
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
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
/// Half a minute of simulated time at most for the swarm's first shots and hits.
constexpr int kMaxWarmUpFrames = 30 * 72;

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

  // A steady fight: beyond the usual warm-up, every drone and turret of the swarm has fired once
  // and every drone has taken a hit, so that what their first shots and hits wake, grow and copy is
  // behind the frames measured.
  std::vector<Ref<VPEnemy>> fighters(group->GetEnemies().begin(), group->GetEnemies().end());
  for (const Ref<OwlTurretBrain>& turret : TurretManager::I()->GetActiveTurrets()) {
    if (turret->GetTransform()->IsChildOf(stage->GetTransform())) fighters.push_back(turret);
  }
  std::vector<Ref<VPEnemy>> fired;
  const auto isFiring = [](const Ref<VPEnemy>& enemy) {
    if (const auto drone = enemy.As<HoverDroneBrain>()) {
      return drone->GetState() == HoverDroneBrain::HoverDroneState::Attacking;
    }
    const auto turret = enemy.As<OwlTurretBrain>();
    return turret && turret->GetState() == OwlTurretBrain::TurretState::Attacking;
  };
  const auto isWaiting = [&](const Ref<VPEnemy>& enemy) {
    if (!enemy || enemy->IsDefeated()) return false;
    const auto drone = enemy.As<HoverDroneBrain>();
    const bool isUnhurt = drone && drone->GetDamageState() == HoverDroneBrain::DamageState::Zero;
    return isUnhurt || std::ranges::count(fired, enemy) == 0;
  };
  // The mech takes every hit but never dies, which would reset the level and the swarm with it.
  const float fullHealth = MechHealth();
  int warmUpFrames = 0;
  while (warmUpFrames < kWarmUpFrames ||
         (warmUpFrames < kMaxWarmUpFrames && std::ranges::any_of(fighters, isWaiting))) {
    RunTimedFrame(fullHealth);
    ++warmUpFrames;
    for (const Ref<VPEnemy>& enemy : fighters) {
      if (isWaiting(enemy) && isFiring(enemy)) fired.push_back(enemy);
    }
  }
  const int dronesAtStart = group->GetNumLivingEnemies();
  std::vector<double> seconds = MeasureFrames(state, [&] { return RunTimedFrame(fullHealth); });
  state.counters["warm_up_frames"] = warmUpFrames;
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
