// The booted game in a fight at the enemy managers' budgets: the frame that fights are measured by.

#include <benchmark/benchmark.h>

#include <vector>

#include "booted_game.h"
#include "engine/content/content.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"
#include "game/enemies/robots/turret/turret_manager.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/milestones/milestone_manager.h"

namespace vp {
namespace {

constexpr int kHuntingLarvae = 40;
constexpr int kCharmedLarvae = 6;
constexpr int kDrones = 4;
constexpr int kTurrets = 2;

/// The possessed mech among 40 hunting larvae, 6 charmed followers, 4 hover drones and 2 owl
/// turrets, before a crowd of 20 and with the roommates aboard.
void GameFight(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  MilestoneManager::Instance->SetMilestone(VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
  PossessMechAtOrigin();
  WakePooledInvaders();
  const Ref<SceneObject> stage = CreateBenchStage("Fight");
  GatherCrowd(stage->GetTransform());

  const Ref<LarvaeSpawnGroup> followers = SpawnEnemyGroup<LarvaeSpawnGroup>(
      stage, "Followers", {0.0f, 0.5f, 4.0f}, kCharmedLarvae, MinMaxRange(1.0f, 3.0f));
  for (int i = 0; i < kSettleFrames; ++i) Frame::Run(Time::kSimulatedFrame);
  for (const Ref<VPEnemy>& enemy : std::vector(followers->GetEnemies())) enemy->Charm();

  HuntingLarvae larvae(stage, kHuntingLarvae, {0.0f, 0.5f, 10.0f}, MinMaxRange(3.0f, 9.0f));
  const Ref<HoverDroneSpawnGroup> drones = SpawnEnemyGroup<HoverDroneSpawnGroup>(
      stage, "Drones", {0.0f, 4.0f, 14.0f}, kDrones, MinMaxRange(8.0f, 12.0f));
  const Ref<SceneObject> turret = Content::Load<SceneObject>("templates/enemies/owl_turret");
  // The plaza may have turrets of its own: only the missing ones are added.
  for (int i = TurretManager::I()->GetActiveTurretCount(); i < kTurrets; ++i) {
    // Behind the mech, so that their blasts stay clear of the swarm.
    const float x = i == 0 ? -8.0f : 8.0f;
    Instantiate(turret, Vec3(x, 0.0f, -18.0f), Quat::Identity(), stage->GetTransform());
  }
  drones->AggroAll();

  // The mech takes every hit but never dies, which would reset the level and the fight with it.
  const float fullHealth = MechHealth();
  const auto runFrame = [&] {
    larvae.Replenish();
    return RunTimedFrame(fullHealth);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) runFrame();
  const int larvaeAtStart = larvae.CountLiving();
  const int dronesAtStart = drones->GetNumLivingEnemies();
  const CharmedLarvaeManager& charms = LarvaeManager::I()->GetCharmManager();
  const int followersAtStart = static_cast<int>(charms.charmedLarvae.size());

  std::vector<double> seconds = MeasureFrames(state, runFrame);
  state.counters["larvae_at_start"] = larvaeAtStart;
  state.counters["larvae"] = larvae.CountLiving();
  state.counters["larvae_sent"] = larvae.CountSent();
  state.counters["followers_at_start"] = followersAtStart;
  state.counters["followers"] = static_cast<double>(charms.charmedLarvae.size());
  state.counters["drones_at_start"] = dronesAtStart;
  state.counters["drones"] = drones->GetNumLivingEnemies();
  state.counters["turrets"] = TurretManager::I()->GetActiveTurretCount();
  state.counters["characters"] = static_cast<double>(FindAllInScenes<VPNpc>().size());
  ReportFrameTimes(state, std::move(seconds));
  LarvaeManager::I()->GetCharmManager().ClearAllCharmedLarvae();
  DestroyImmediately(stage);
}
BENCHMARK(GameFight)
    ->Name("Game/Fight")
    ->Iterations(20 * 72)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
