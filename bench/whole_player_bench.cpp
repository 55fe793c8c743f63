// Whole frames of the booted game, by what the data body is doing. The game stays loaded, so these
// run after the benchmarks that build worlds of their own.

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>

#include "booted_game.h"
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
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/navigation_map.h"
#include "game/objects/hands/mind_hand_tool.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/boot/vp_initializer.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/moments/base_sequence_moment.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/goo/va_dov_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {
namespace {

enum class Activity { Standing, Walking, Aiming, Holding };

void PlayerFrame(benchmark::State& state, Activity activity) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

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
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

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
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  const auto scheduler = InteriorSequenceScheduler::Find();
  for (auto _ : state) scheduler->UpdateFromStageManager();
}
BENCHMARK(StorySchedulerFrame);

/// A whole frame with that many trees of moments waiting for the mech.
void StoryWaitingMoments(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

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

/// At the origin, with the claw on the left and the shop-vac sucking on the right.
void PossessAndVacuum() {
  VPMech& mech = *VPGlobals::GetMech();
  mech.transitioner->TeleportMechAndBody(Vec3::Zero(), Quat::Identity(),
                                         VPSpawnPoint::SpawnConfig::PossessingMech);
  mech.handManager->OnTransitionToMech(false, MechHandManager::kBothLevers);
  mech.handManager->SetToolQuickForMechHand(mech.clawManipulatorTool, VPInput::Hand::left);
  mech.handManager->SetToolQuickForMechHand(mech.vacuumTool, VPInput::Hand::right);
  mech.vacuumTool->EnableHackedTool(true);
  SimulatedHeadset::Get().SetTrigger(Side::Left, 0.0f);
  SimulatedHeadset::Get().SetTrigger(Side::Right, 1.0f);
}

/// Possessing: the shop-vac tugs at a hundred crates that it cannot eat and drinks a stream of goo,
/// while the claw aims into the same heap.
void PlayerFrameVacuuming(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  PossessAndVacuum();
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

/// Loose crates, balls and mugs on the ground before the mech, kept at their number.
class LooseObjects {
 public:
  static constexpr int kCount = 200;

  explicit LooseObjects(Ref<Transform> parent) : parent(parent), objects(kCount) { Replenish(); }

  /// Drops a new one for each that the shop-vac has swallowed.
  void Replenish() {
    constexpr const char* kKinds[] = {"crate", "ball", "mug"};
    for (int i = 0; i < kCount; ++i) {
      if (objects[i] && objects[i]->IsActiveSelf()) continue;
      const Vec3 place((i % 20 - 9.5f) * 0.5f, 0.3f, 2.0f + i / 20 * 0.5f);
      const auto kind =
          Content::Load<SceneObject>(fmt::format("templates/objects/{}", kKinds[i % 3]));
      objects[i] = Instantiate(kind, place, Quat::Identity(), parent);
      ++dropped;
    }
  }

  int CountSwallowed() const { return dropped - kCount; }

 private:
  Ref<Transform> parent;
  std::vector<Ref<SceneObject>> objects;
  int dropped = 0;
};

/// The frame that the game is measured by: the possessed mech sweeps its shop-vac over 200 loose
/// objects, before a crowd of 20 and with the roommates aboard.
void GameFrame(benchmark::State& state) {
  constexpr int kWarmUpFrames = 144;
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  MilestoneManager::Instance->SetMilestone(VPMilestone::_225_PlazaDestroyed_AfterUploadZodida);
  PossessAndVacuum();
  const Ref<SceneObject> stage =
      SceneObject::Create("Stage", VPSceneManager::lastActivatedSceneRoot->GetTransform());
  LooseObjects loose(stage->GetTransform());
  GatherCrowd(stage->GetTransform());

  const auto runFrame = [&] {
    const Quat sweep = Quat::Euler({20.0f, 50.0f * Math::Sin(Time::Now()), 0.0f});
    SimulatedHeadset::Get().SetPose(TrackedPart::RightHand, {{0.2f, 1.35f, 0.35f}, sweep});
    loose.Replenish();
    return RunTimedFrame();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) runFrame();
  std::vector<double> seconds;
  for (auto _ : state) state.SetIterationTime(seconds.emplace_back(runFrame()));
  const int characters = FindAllInScenes<VPNpc>().size();
  DestroyImmediately(stage);
  if (loose.CountSwallowed() == 0) return state.SkipWithError("The shop-vac swallowed nothing");

  ReportFrameTimes(state, std::move(seconds));
  state.counters["characters"] = characters;
  state.counters["swallowed"] = loose.CountSwallowed();
}
BENCHMARK(GameFrame)
    ->Name("Game/Frame")
    ->Iterations(20 * 72)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

/// Every passer-by of a crowd of 20 is sent to a new goal on its square in every frame, so each
/// frame pays for 20 path queries as well as the walks and the stuck samples.
void CrowdRetargeting(benchmark::State& state) {
  constexpr float kSquareHalfWidth = 6.0f;
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  const Ref<SceneObject> stage =
      SceneObject::Create("Stage", VPSceneManager::lastActivatedSceneRoot->GetTransform());
  GatherCrowd(stage->GetTransform());
  const Ref<Transform> square = Scenes::FindObject("Plaza/Crowd")->GetTransform();
  std::vector<Ref<BaseNpcLocomotion>> legs;
  for (const Ref<Transform> group : {square, stage->GetTransform()}) {
    for (const Ref<VPNpc>& npc : group->FindAllInChildren<VPNpc>()) {
      if (npc->locomotion) legs.push_back(npc->locomotion);
    }
  }
  int frame = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < legs.size(); ++i) {
      const float turn = 0.37f * static_cast<float>(frame) + 1.3f * static_cast<float>(i);
      const Vec3 goal = square->GetPosition() +
                        Vec3(Math::Cos(turn), 0.0f, Math::Sin(1.7f * turn)) * kSquareHalfWidth;
      legs[i]->AssignMovementTask(goal, true);
    }
    Frame::Run(Time::kSimulatedFrame);
    ++frame;
  }
  state.counters["characters"] = static_cast<double>(legs.size());
  DestroyImmediately(stage);
}
BENCHMARK(CrowdRetargeting)->Name("Npc/CrowdRetargeting")->Unit(benchmark::kMicrosecond);

/// The longest route that the graph search still finds: a chain of 1001 nodes, end to end.
void GraphSearch(benchmark::State& state) {
  if (!BootGameOnce()) return state.SkipWithError("The game did not boot");

  constexpr int kLastNode = 1000;
  const Ref<SceneObject> holder = SceneObject::Create("Street map");
  const Ref<SimpleNavMap::NavigationMap> map = holder->AddComponent<SimpleNavMap::NavigationMap>();
  Ref<SimpleNavMap::NavNode> last = map->AddNewNode(Vec3::Zero());
  for (int i = 1; i <= kLastNode; ++i) {
    const Ref<SimpleNavMap::NavNode> node = map->AddNewNode(Vec3::Right() * static_cast<float>(i));
    node->ConnectToNode(std::exchange(last, node));
  }
  map->Initialize();
  std::size_t length = 0;
  for (auto _ : state) {
    const auto path = map->GetPath(0, kLastNode);
    length = path ? path->GetPathNodes().size() : 0;
    benchmark::DoNotOptimize(length);
  }
  state.counters["nodes"] = static_cast<double>(length);
  DestroyImmediately(holder);
  if (length == 0) state.SkipWithError("No route was found");
}
BENCHMARK(GraphSearch)->Name("Npc/GraphSearch")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vp
