// Larvae hunting the possessed mech in the booted game.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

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
  constexpr int kSettleFrames = 72;
  constexpr int kWarmUpFrames = 288;
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  VPMech& mech = *VPGlobals::GetMech();
  mech.transitioner->TeleportMechAndBody(Vec3::Zero(), Quat::Identity(),
                                         VPSpawnPoint::SpawnConfig::PossessingMech);
  for (int i = 0; i < kSettleFrames; ++i) Frame::Run(Time::kSimulatedFrame);
  const Ref<SceneObject> stage =
      SceneObject::Create("Swarm", VPSceneManager::lastActivatedSceneRoot->GetTransform());
  const Ref<LarvaeSpawnGroup> group =
      SceneObject::Create("Larvae", stage->GetTransform())->AddComponent<LarvaeSpawnGroup>();
  group->GetTransform()->SetPosition({0.0f, 0.5f, 9.0f});
  group->numToSpawn = kLarvae;
  group->spawnRadii = MinMaxRange(2.0f, 8.0f);
  group->Initialize(BaseEnemyGroup::InitializeMode::FirstSetup);
  group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::AllowRepeatSpawns);
  group->AggroAll();

  // The mech takes every bite but never dies, which would reset the level and the swarm with it.
  const float fullHealth = Duzu9000::i->GetHealth();
  const auto runFrame = [fullHealth] {
    Duzu9000::i->SetHealth(fullHealth);
    const std::clock_t start = std::clock();
    Frame::Run(Time::kSimulatedFrame);
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  };
  for (int i = 0; i < kWarmUpFrames; ++i) runFrame();
  const int larvaeAtStart = group->GetNumLivingEnemies();
  for (auto _ : state) state.SetIterationTime(runFrame());
  state.counters["larvae_at_start"] = larvaeAtStart;
  state.counters["larvae"] = group->GetNumLivingEnemies();
  state.counters["pool"] = LarvaeManager::I()->GetPool()->GetStretchedCapacity();
  DestroyImmediately(stage);
}
BENCHMARK(LarvaeSwarm)
    ->Name("Enemies/LarvaeSwarm")
    ->Iterations(10 * 72)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
