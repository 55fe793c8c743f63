/*
 * Boots the game and gives the benchmarks their common tools: placing the mech, timing frames,
 * keeping up a number of larvae and filling the plaza. Most of these reach the game through its
 * globals, so BootGameOnce has to have answered true before they are used. Waiting is done by
 * running frames of a fixed simulated length, and the times from RunTimedFrame end up in
 * ReportFrameTimes.
 */
#include "booted_game.h"

#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <filesystem>
#include <utility>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/npc/body/vp_npc.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

bool HasBooted() {
  // Asked before the first frame too, when the globals or the initializer may not exist yet.
  return VPGlobals::I && VPGlobals::I->initializer && VPGlobals::I->initializer->HasBooted();
}

}  // namespace

bool BootGameOnce() {
  constexpr int kMaxFrames = 3000;
  // After a failed boot, the next call goes through the whole attempt again.
  if (HasBooted()) return true;
  Content::Open(Content::GetBundledFolder());
  Application::Setup setup = Application::GetSetup();
  setup.startScene = "scenes/SCN_Plaza";
  setup.dataFolder = (std::filesystem::temp_directory_path() / "vennport_bench").string();
  std::filesystem::create_directories(setup.dataFolder);
  // The edits above were made to a copy, which has to be handed back before the scene loads.
  Application::SetSetup(setup);
  Scenes::LoadNow("scenes/SCN_VPGlobal_BaseScene", Scenes::LoadMode::Single);
  // Stops at the first frame that finds the game booted; the limit ends a boot that hangs.
  for (int i = 0; i < kMaxFrames && !HasBooted(); ++i) Frame::Run(Time::kSimulatedFrame);
  return HasBooted();
}

void PossessMechAtOrigin() {
  VPGlobals::GetMech()->transitioner->TeleportMechAndBody(
      Vec3::Zero(), Quat::Identity(), VPSpawnPoint::SpawnConfig::PossessingMech);
  for (int i = 0; i < kSettleFrames; ++i) Frame::Run(Time::kSimulatedFrame);
}

Ref<SceneObject> CreateBenchStage(std::string name) {
  return SceneObject::Create(std::move(name),
                             VPSceneManager::lastActivatedSceneRoot->GetTransform());
}

float MechHealth() { return Duzu9000::i->GetHealth(); }

double RunTimedFrame(std::optional<float> mechHealth) {
  // Set before the clock is read, so that it is not timed.
  if (mechHealth) Duzu9000::i->SetHealth(*mechHealth);
  // Processor time, since on a busy machine the slowest frames by the clock are just preempted.
  const std::clock_t start = std::clock();
  Frame::Run(Time::kSimulatedFrame);
  // On POSIX this adds up the time of all the process's threads, so it can exceed the time by the
  // clock. 4,000 ticks at 1,000,000 a second give 0.004.
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

void WakePooledInvaders() {
  const Ref<LarvaeInvasionManager> invasion = LarvaeManager::I()->invasionManager;
  if (!invasion) return;
  // No count of invaders goes above INT_MAX. The old threshold returns once the invaders are
  // killed and the frames after that have run.
  const int threshold = std::exchange(invasion->invaderLockdownThreshold, INT_MAX);
  while (invasion->SpawnInvaderLarvae(/*applyToSave=*/false)) {
  }
  // Their trees start in the frames after they woke.
  for (int i = 0; i < kSettleFrames; ++i) Frame::Run(Time::kSimulatedFrame);
  invasion->KillAllInvadingLarvae();
  for (int i = 0; i < kSettleFrames; ++i) Frame::Run(Time::kSimulatedFrame);
  invasion->invaderLockdownThreshold = threshold;
}

HuntingLarvae::HuntingLarvae(const Ref<SceneObject>& stage, int count, Vec3 center,
                             MinMaxRange radii)
    : group(SceneObject::Create("Larvae", stage->GetTransform())->AddComponent<LarvaeSpawnGroup>()),
      count(count) {
  group->GetTransform()->SetPosition(center);
  group->spawnRadii = radii;
  group->aggroOnStart = true;
  // The position, radii and aggro are set before this, and Replenish then sends the first larvae.
  group->Initialize(BaseEnemyGroup::InitializeMode::FirstSetup);
  Replenish();
}

void HuntingLarvae::Replenish() {
  // With 40 wanted and 37 living, 3 are sent and `sent` goes from 40 to 43.
  const int missing = count - CountLiving();
  if (missing <= 0) return;
  group->numToSpawn = missing;
  group->EnableAndSpawn(BaseEnemyGroup::SpawnAndEnableOption::AllowRepeatSpawns);
  sent += missing;
}

void GatherCrowd(Ref<Transform> parent) {
  constexpr int kCrowd = 20;
  const Ref<Transform> square = Scenes::FindObject("Plaza/Crowd")->GetTransform();
  // Starts from the number already there: with 6 on the square, 14 are added.
  for (int i = square->FindAllInChildren<VPNpc>().size(); i < kCrowd; ++i) {
    // Integer division and remainder lay out rows of five, 2.5 apart. Number 7 has column 2 and
    // row 1, so it stands at (0, 0, -2.5) from the square.
    const Vec3 place = square->GetPosition() + Vec3(i % 5 - 2, 0, i / 5 - 2) * 2.5f;
    Instantiate(Content::Load<SceneObject>("templates/npc/passer_by"), place, Quat::Identity(),
                parent);
  }
}

void ReportFrameTimes(benchmark::State& state, std::vector<double> seconds) {
  if (seconds.empty()) return;
  std::ranges::sort(seconds);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Of 720 sorted times this picks index 712, with seven slower ones above it. The index stays
  // below the size for any list that is not empty.
  state.counters["p99_ms"] = seconds[seconds.size() * 99 / 100] * 1000.0;
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;  // of the process, so run it alone
}

}  // namespace vp
