// Robot enemies fighting the possessed mech in the booted game.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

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
  constexpr int kSettleFrames = 72;
  constexpr int kWarmUpFrames = 288;
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  VPMech& mech = *VPGlobals::GetMech();
  mech.transitioner->TeleportMechAndBody(Vec3::Zero(), Quat::Identity(),
                                         VPSpawnPoint::SpawnConfig::PossessingMech);
  // The teleport resets the level's groups as it lands; spawn once that is over.
  for (int i = 0; i < kSettleFrames; ++i) Frame::Run(Time::kSimulatedFrame);
  const Ref<SceneObject> stage =
      SceneObject::Create("Swarm", VPSceneManager::lastActivatedSceneRoot->GetTransform());
  const Ref<HoverDroneSpawnGroup> group =
      SceneObject::Create("Drones", stage->GetTransform())->AddComponent<HoverDroneSpawnGroup>();
  group->GetTransform()->SetPosition({0.0f, 4.0f, 14.0f});
  group->numToSpawn = kDrones;
  group->spawnRadii = MinMaxRange(8.0f, 16.0f);
  group->Initialize(BaseEnemyGroup::InitializeMode::FirstSetup);
  group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::AllowRepeatSpawns);
  const Ref<SceneObject> turretTemplate =
      Content::Load<SceneObject>("templates/enemies/owl_turret");
  for (int i = 0; i < kTurrets; ++i) {
    const float x = (static_cast<float>(i) - 1.0f) * 8.0f;
    // Behind the mech, so that their blasts stay clear of the drones.
    Instantiate(turretTemplate, Vec3(x, 0.0f, -18.0f), Quat::Identity(), stage->GetTransform());
  }
  group->AggroAll();

  // The mech takes every hit but never dies, which would reset the level and the swarm with it.
  const float fullHealth = Duzu9000::i->GetHealth();
  const auto runFrame = [fullHealth] {
    Duzu9000::i->SetHealth(fullHealth);
    const std::clock_t start = std::clock();
    Frame::Run(Time::kSimulatedFrame);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  };
  for (int i = 0; i < kWarmUpFrames; ++i) runFrame();
  const int dronesAtStart = group->GetNumLivingEnemies();
  for (auto _ : state) state.SetIterationTime(runFrame());
  state.counters["drones_at_start"] = dronesAtStart;
  state.counters["drones"] = group->GetNumLivingEnemies();
  state.counters["turrets"] = TurretManager::I()->GetActiveTurretCount();
  state.counters["pool"] = DroneManager::I()->GetPool()->GetStretchedCapacity();
  DestroyImmediately(stage);
}
BENCHMARK(DroneSwarm)
    ->Name("Enemies/DroneSwarm")
    ->Iterations(10 * 72)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
