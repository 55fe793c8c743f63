/*
 * Drives a worm boss over a grid and checks its controller: hiding and surfacing, the walk that
 * its goals are picked from, and the attacks of an encounter. BootWorm builds floor, grid, worm,
 * target and driver and puts the mech at the origin. The controller moves a target object for the
 * worm to follow, and an attack goes on once the head is at that target, so the tests teleport the
 * head there instead of waiting for the worm to travel.
 */
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_data_eater_controller.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// A grid of 20 m tiles round the mech at the origin, over a wide floor, with a worm roaming it.
class InfiniteGridDataEaterTest : public PlayerTest {
 protected:
  static Ref<InfiniteGridDataEaterController> BootWorm() {
    // The floor's centre is 0.5 m down and it is 1 m thick, so its top lies at y = 0. Both ends of
    // the charge interval are 0.5, which takes chance out of that timing.
    BootWith(R"(
      {"name": "Eater floor", "position": [0, -0.5, 0], "layer": "ExteriorFixed",
       "components": {"BoxCollider": {"size": [800, 1, 800]}}},
      {"name": "Grid", "components": {"InfiniteGridController": {"_gridRoot": "Grid root", "_segmentTemplate": "Tile"}},
       "children": [{"name": "Grid root"}, {"name": "Tile", "components": {
         "BoxCollider": {"size": [20, 1, 20], "isTrigger": true}, "InfiniteGridSegment": {"_bounds": "."}}}]},
      {"name": "Grid worm", "template": "@templates/enemies/bosses/data_eater", "position": [0, 2.35, 60]},
      {"name": "Worm target"},
      {"name": "Worm driver", "components": {"InfiniteGridDataEaterController": {"_dataEater": "#Grid worm",
        "_dataEaterTarget": "#Worm target", "TimeBetweenDataEaterCharges": [0.5, 0.5]}}})");
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
    RunFrames(1);
    return Find<InfiniteGridDataEaterController>("Worm driver");
  }
  static DataEater& Worm() { return *Find<DataEater>("Grid worm"); }
  static Vec3 Target() { return Find("Worm target")->GetTransform()->GetPosition(); }
  static void HeadTo(Vec3 p) { Worm().Teleport(VPTransform(p)); }
};

TEST_F(InfiniteGridDataEaterTest, TheWormHidesThenRoamsBelowGroundAroundTheCentre) {
  const Ref<InfiniteGridDataEaterController> driver = BootWorm();
  EXPECT_FALSE(Worm().GetSceneObject()->IsActiveSelf());
  const auto follow = Worm().GetActiveMoveTask();
  ASSERT_TRUE(follow);
  EXPECT_TRUE(follow->followIndefinitely);
  ASSERT_TRUE(RunUntil([] { return Worm().GetSceneObject()->IsActiveSelf(); }, 2.1f));
  EXPECT_TRUE(driver->GetCurrentAppearanceRoutine().IsActive());
  // Each goal lies 30 to 39 m from a cell near the centre, which the walk drifts down to.
  const Vec3 goal = driver->GetGoalPosition();
  // Four tiles of 20 m plus a little over the farthest offset of 39 m give 120 m. Height is left
  // out, as the worm roams below ground.
  EXPECT_LT(goal.XZ().Length(), 4 * 20.0f + 40.0f);
  RunSeconds(3);
  EXPECT_TRUE(Worm().IsBurrowed());
}

TEST_F(InfiniteGridDataEaterTest, TheWalkOnlyGoesDownAndNeverRestsOnTheCentre) {
  const Ref<InfiniteGridDataEaterController> driver = BootWorm();
  for (int draw = 1; draw <= 40; ++draw) {
    driver->StepGridWalk();
    const std::pair<int, int> at{driver->GetLastX(), driver->GetLastY()};
    EXPECT_NE(at, std::make_pair(0, 0));
    if (draw <= 2) EXPECT_GE(at.first, 1) << "three draws at least to reach the centre";
    // By the twentieth draw the walk has to have come down to x = 1 with y at 0 or -1, and it may
    // swap between these two cells from then on.
    if (draw >= 20) {
      EXPECT_TRUE(at == std::make_pair(1, 0) || at == std::make_pair(1, -1))
          << at.first << ", " << at.second;
    }
  }
}

TEST_F(InfiniteGridDataEaterTest, AnAttackWaitsForTheHeadAndOnlyOneRunsAtATime) {
  const Ref<InfiniteGridDataEaterController> driver = BootWorm();
  RunSeconds(2.5f);
  driver->StartEncounter();
  RunFrames(2);
  EXPECT_TRUE(
      IsNear(Target(), Mech().motionRoot->GetPosition() + Mech().motionRoot->GetForward() * 50.0f));
  EXPECT_FALSE(driver->IsInEncounter()) << "not before the head has come";
  HeadTo(Target());
  RunSeconds(2.5f);
  ASSERT_TRUE(driver->IsInEncounter());

  // The first attack: while the head keeps away the timer stays at 0.
  ASSERT_TRUE(RunUntil(
      [&] { return driver->GetAttackRoutine().IsActive() && !driver->IsDoingAppearanceRoutine(); },
      2));
  // Kept to compare with later: the same handle after the timer has passed its goal shows that no
  // second attack took its place.
  const RoutineHandle attack = driver->GetAttackRoutine();
  HeadTo(Target() + Vec3(0, 0, 100));
  RunSeconds(1);
  EXPECT_EQ(driver->GetCurrentTimer(), 0.0f);
  // Arrived: the timer counts past its goal during the two-second wait, and no second attack
  // starts.
  HeadTo(Target());
  // 1.5 s still falls inside the two-second wait; the further second below carries the attack past
  // it.
  RunSeconds(1.5f);
  EXPECT_GT(driver->GetCurrentTimer(), driver->GetGoalTimer());
  EXPECT_EQ(driver->GetAttackRoutine(), attack);
  RunSeconds(1);
  EXPECT_TRUE(driver->IsDoingAppearanceRoutine()) << "diving and surfacing again";
}

}  // namespace
}  // namespace vp
