// Whole frames of the booted game, by what the data body is doing. The game stays loaded, so these
// run after the benchmarks that build worlds of their own.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"
#include "engine/scene/scene.h"
#include "engine/xr/simulated_headset.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"
#include "game/story/moments/base_sequence_moment.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

enum class Activity { Standing, Walking, Aiming, Holding };

bool HasBooted() {
  return VPGlobals::I && VPGlobals::I->initializer && VPGlobals::I->initializer->HasBooted();
}

void Boot() {
  constexpr int kMaxFrames = 3000;
  Content::Open(Content::GetBundledFolder());
  Application::Setup setup = Application::GetSetup();
  setup.startScene = "scenes/SCN_Plaza";
  setup.dataFolder = (std::filesystem::temp_directory_path() / "vennport_bench").string();
  std::filesystem::create_directories(setup.dataFolder);
  Application::SetSetup(setup);
  Scenes::LoadNow("scenes/SCN_VPGlobal_BaseScene", Scenes::LoadMode::Single);
  for (int i = 0; i < kMaxFrames && !HasBooted(); ++i) Frame::Run(Time::kSimulatedFrame);
}

void PlayerFrame(benchmark::State& state, Activity activity) {
  if (!HasBooted()) Boot();
  if (!HasBooted()) return state.SkipWithError("The game did not boot");

  SimulatedHeadset& device = SimulatedHeadset::Get();
  for (Side side : {Side::Left, Side::Right}) {
    device.SetButton(side, ControllerButton::Primary, activity == Activity::Aiming);
  }
  device.SetGrip(Side::Right, activity == Activity::Holding ? 0.5f : 0.0f);
  MindHandTool& hand = *VPGlobals::GetPlayer()->rightMindHand;
  if (activity == Activity::Holding && !hand.IsGrabbing()) {
    const Ref<SceneObject> mug =
        Instantiate(Content::Load<SceneObject>("templates/objects/mug"), hand.GetPosition(),
                    Quat::Identity(), VPGlobals::GetPlayer()->container);
    hand.Grab(*mug->FindComponent<VPObject>(), hand.GetPosition());
  }

  for (auto _ : state) {
    const float turn = Time::Now() * 3.0f;
    const Vec2 circling(Math::Cos(turn), Math::Sin(turn));
    device.SetStick(Side::Left, activity == Activity::Walking ? circling : Vec2::Zero());
    Frame::Run(Time::kSimulatedFrame);
  }
}
BENCHMARK_CAPTURE(PlayerFrame, Standing, Activity::Standing)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayerFrame, Walking, Activity::Walking)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayerFrame, Holding, Activity::Holding)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PlayerFrame, Aiming, Activity::Aiming)->Unit(benchmark::kMicrosecond);

/// Possessing: both arms follow circling hands, and both gloves punch as often as they can.
void PlayerFramePunching(benchmark::State& state) {
  if (!HasBooted()) Boot();
  if (!HasBooted()) return state.SkipWithError("The game did not boot");

  VPMech& mech = *VPGlobals::GetMech();
  mech.transitioner->TeleportMechAndBody(Vec3::Zero(), Quat::Identity(),
                                         VPSpawnPoint::SpawnConfig::PossessingMech);
  mech.handManager->SetToolQuickForMechHand(mech.boxingGloveToolLeft, VPInput::Hand::left);
  mech.handManager->SetToolQuickForMechHand(mech.boxingGloveTool, VPInput::Hand::right);
  SimulatedHeadset& device = SimulatedHeadset::Get();
  for (auto _ : state) {
    const float turn = Time::Now() * 3.0f;
    const Vec3 sway = Vec3(Math::Cos(turn), Math::Sin(turn), 1.0f) * 0.15f;
    device.SetPose(TrackedPart::LeftHand, {SimulatedHeadset::kRestingLeftHand + sway, {}});
    device.SetPose(TrackedPart::RightHand, {SimulatedHeadset::kRestingRightHand + sway, {}});
    for (Side side : {Side::Left, Side::Right}) {
      device.SetButton(side, ControllerButton::Trigger, Time::FrameCount() % 20 < 10);
    }
    Frame::Run(Time::kSimulatedFrame);
  }
}
BENCHMARK(PlayerFramePunching)->Unit(benchmark::kMicrosecond);

/// What the scheduler costs in a frame between two polls.
void StorySchedulerFrame(benchmark::State& state) {
  if (!HasBooted()) Boot();
  if (!HasBooted()) return state.SkipWithError("The game did not boot");

  const auto scheduler = InteriorSequenceScheduler::Find();
  for (auto _ : state) scheduler->UpdateFromStageManager();
}
BENCHMARK(StorySchedulerFrame);

/// A whole frame with that many trees of moments waiting for the mech.
void StoryWaitingMoments(benchmark::State& state) {
  if (!HasBooted()) Boot();
  if (!HasBooted()) return state.SkipWithError("The game did not boot");

  const Ref<SceneObject> trees = SceneObject::Create("Trees");
  for (int i = 0; i < state.range(0); ++i) {
    Instantiate(Content::Load<SceneObject>("templates/story/beacon"),
                Vec3(100.0f + 10.0f * static_cast<float>(i), 0.0f, 0.0f), Quat::Identity(),
                trees->GetTransform())
        ->FindInChildren<BaseSequenceMoment>()
        ->RunMoment();
  }
  for (auto _ : state) Frame::Run(Time::kSimulatedFrame);
  DestroyImmediately(trees);
}
BENCHMARK(StoryWaitingMoments)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

/// Possessing: the shop-vac tugs at a hundred crates that it cannot eat and drinks a stream of goo,
/// while the claw aims into the same heap.
void PlayerFrameVacuuming(benchmark::State& state) {
  if (!HasBooted()) Boot();
  if (!HasBooted()) return state.SkipWithError("The game did not boot");

  VPMech& mech = *VPGlobals::GetMech();
  mech.transitioner->TeleportMechAndBody(Vec3::Zero(), Quat::Identity(),
                                         VPSpawnPoint::SpawnConfig::PossessingMech);
  mech.handManager->OnTransitionToMech(false, MechHandManager::kBothLevers);
  mech.handManager->SetToolQuickForMechHand(mech.clawManipulatorTool, VPInput::Hand::left);
  mech.handManager->SetToolQuickForMechHand(mech.vacuumTool, VPInput::Hand::right);
  mech.vacuumTool->EnableHackedTool(true);
  SimulatedHeadset::Get().SetTrigger(Side::Left, 0.0f);
  SimulatedHeadset::Get().SetTrigger(Side::Right, 1.0f);

  const Ref<SceneObject> heap = SceneObject::Create("Heap");
  for (int i = 0; i < 100; ++i) {
    const Vec3 place = Vec3(i % 5 - 2, i / 5 % 4 + 1, i / 20 + 8) * 0.4f;
    Instantiate(Content::Load<SceneObject>("templates/objects/crate"), place, Quat::Identity(),
                heap->GetTransform())
        ->FindComponent<VPObject>()
        ->isConsumable = false;
  }
  vaDovManager& goo = *VPGlobals::I->gooManager;
  for (auto _ : state) {
    goo.TrySpawnGoo({0.0f, 1.0f, 6.0f}, Vec3::Zero(), 8.0f, true);
    goo.EmitAt({0.0f, 1.2f, 4.0f}, 5);
    Frame::Run(Time::kSimulatedFrame);
  }
  DestroyImmediately(heap);
}
BENCHMARK(PlayerFrameVacuuming)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vp
