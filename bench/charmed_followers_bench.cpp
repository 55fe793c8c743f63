// Charmed larvae following the possessed mech in the booted game, with globs stuck about.

#include <benchmark/benchmark.h>

#include <ctime>

#include "booted_game.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/larvae/manager/larvae_spawn_group.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {
namespace {

constexpr int kCompanions = 12;
constexpr int kStuckGlobs = 5;

/// 12 companions gathering at the rally point while 5 globs lie stuck on the ground, farther off
/// than any companion is sent to a glob on a surface.
void CharmedFollowers(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");
  PossessMechAtOrigin();
  VPMech& mech = *VPGlobals::GetMech();

  PuppetTool& puppet = *mech.puppetTool;
  puppet.ConfigureProjectileExpiration(-1.0f);
  for (int i = 0; i < kStuckGlobs; ++i) {
    // The globs go at x = -10, -5, 0, 5 and 10, while the larvae spawn about z = 6, 36 away along
    // z.
    const float x = -10.0f + 5.0f * static_cast<float>(i);
    // Indexes the pool directly, so it has to hold at least kStuckGlobs projectiles.
    puppet.GetProjectilePool()[i]->SpawnAndShoot(VPTransform(Vec3(x, 1.0f, -30.0f)), 0.0f);
  }
  const Ref<SceneObject> stage = CreateBenchStage("Companions");
  const Ref<LarvaeSpawnGroup> group = SpawnEnemyGroup<LarvaeSpawnGroup>(
      stage, "Larvae", {0.0f, 0.5f, 6.0f}, kCompanions, MinMaxRange(1.0f, 4.0f));
  // Lets the globs and larvae settle before the larvae are charmed.
  for (int i = 0; i < kSettleFrames; ++i) Frame::Run(Time::kSimulatedFrame);
  // Walks a copy of the list, so that a change to the group's own list while charming cannot upset
  // the loop.
  for (const Ref<VPEnemy>& enemy : std::vector(group->GetEnemies())) enemy->Charm();

  for (int i = 0; i < kWarmUpFrames; ++i) RunTimedFrame();
  // The returned times are dropped here; the call still sets each iteration's time and the
  // allocation counter.
  MeasureFrames(state, [] { return RunTimedFrame(); });
  const CharmedLarvaeManager& charms = LarvaeManager::I()->GetCharmManager();
  // Read before the cleanup below, which would change them. Values under 12 and 5 tell that the
  // scene did not hold through the run.
  state.counters["companions"] = static_cast<double>(charms.charmedLarvae.size());
  state.counters["stuck_globs"] = static_cast<double>(charms.activeProjectiles.size());
  // The booted game stays loaded for later benchmarks, so the companions and globs are cleared as
  // well as the stage.
  LarvaeManager::I()->GetCharmManager().ClearAllCharmedLarvae();
  puppet.ResetProjectiles();
  DestroyImmediately(stage);
}
// 720 frames. With manual time the report uses the processor time from RunTimedFrame instead of
// the library's own clock.
BENCHMARK(CharmedFollowers)
    ->Name("Enemies/CharmedFollowers")
    ->Iterations(10 * 72)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vp
