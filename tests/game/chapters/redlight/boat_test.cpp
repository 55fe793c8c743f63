/*
 * Checks the river boat in two settings. BoatTest builds a two-point river from inline JSON and
 * reads the speed that the boat hands to its walker before and after joining the spline.
 * BoatRideTest boots the district level, starts the ride once the player has an oar, and follows
 * it until the milestone changes.
 */
#include "game/chapters/redlight/boat/flamingo_boat_trigger.h"
#include "game/chapters/redlight/boat/lazy_river_boat_controller.h"
#include "game/chapters/redlight/boat/preparing_for_launch_sequence.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/rooms/splines/bezier_walkers.h"
#include "game/shell/milestones/milestone_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

class BoatTest : public GameTest {
 protected:
  // The walker's own speed is 0 and the boat lies 0.5 short of P0, so the boat has a short gap to
  // cover before it joins, and a non-zero speed read from the walker later was put there during
  // the test.
  void SetUp() override {
    BootWith(R"({"name": "River", "components": {"BezierSpline": {"loop": false}}, "children": [
        {"name": "P0", "position": [0, 0, 10], "components": {"BezierPoint": {}}},
        {"name": "P1", "position": [0, 0, 60], "components": {"BezierPoint": {}}}]},
      {"name": "Walker", "components": {"BezierWalkerWithSpeed": {"spline": "../River", "speed": 0}}},
      {"name": "Boat", "position": [0, 0, 9.5], "components": {"LazyRiverBoatController": {
         "_riverSpline": "../River", "_walker": "../Walker", "_baseMovementSpeed": 2}}},
      {"name": "Flamingo", "components": {"FlamingoBoatTrigger": {"_trigger": "Near"}}, "children": [
         {"name": "Near", "components": {"MechCollisionTrigger": {}}}]})");
    boat = Find<LazyRiverBoatController>("Boat");
  }

  Ref<LazyRiverBoatController> boat;
};

TEST_F(BoatTest, TheBoatSailsOntoTheRiverThenTrailsTheWalkerAtAChangingSpeed) {
  RunFrames(1);
  EXPECT_FALSE(Find("Walker")->IsActiveSelf());
  boat->JoinSpline();
  ASSERT_TRUE(RunUntil([&] { return boat->HasJoinedSpline(); }, 2.0f));
  EXPECT_TRUE(Find("Walker")->IsActiveSelf());
  // Base speed 2 times a modifier still at 1.
  EXPECT_FLOAT_EQ(Find<Curvanta::BezierWalkerWithSpeed>("Walker")->speed, 2.0f);

  boat->ChangeBoatSpeed(3.0f, 0.0f);
  RunFrames(1);
  EXPECT_FLOAT_EQ(boat->GetMovementSpeedModifier(), 3.0f);
  // From 3 to 1 in one second: after 0.5 s the modifier should be 3 - 2 * 0.5 = 2.
  boat->ChangeBoatSpeed(1.0f, 1.0f);
  RunSeconds(0.5f);
  const float halfway = boat->GetMovementSpeedModifier();
  EXPECT_NEAR(halfway, 2.0f, 0.1f);
  boat->ChangeBoatSpeed(5.0f, 1.0f);  // carries on from where the first got to
  // One frame in, the value must still be near 2; a restart from 3 or a jump to the old target 1
  // would miss the tolerance.
  RunFrames(1);
  EXPECT_NEAR(boat->GetMovementSpeedModifier(), halfway, 0.1f);
  RunSeconds(1.2f);
  EXPECT_FLOAT_EQ(boat->GetMovementSpeedModifier(), 5.0f);
  // Base speed 2 times modifier 5.
  EXPECT_FLOAT_EQ(Find<Curvanta::BezierWalkerWithSpeed>("Walker")->speed, 10.0f);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

class BoatRideTest : public GameTest {};

TEST_F(BoatRideTest, TheRideTakesOnlyAnOarHolderAboardAndEndsInThePhoenixCave) {
  BootToLevel("scenes/SCN_District");
  const auto ride = Find<PreparingForLaunchSequence_New>("Boat launch");
  // Vavira's talk at the desk comes first.
  const auto desk = Find<VPScriptedSequence>("Take a number");
  // With the desk talk over, the missing oar is what separates the refused start from the accepted
  // one.
  ASSERT_TRUE(RunUntil([&] { return !desk->IsPlayingOrPaused(); }, 20.0f));
  EXPECT_FALSE(ride->TryStartSequence(false));
  Find<RLDQuestlineController>("Quests")->SetPlayerHasOar(true);
  ASSERT_TRUE(ride->TryStartSequence(false));
  ASSERT_TRUE(RunUntil([&] { return ride->IsAllAboard(); }, 8.0f));
  ASSERT_TRUE(RunUntil(
      [&] { return Find<LazyRiverBoatController>("Varidid's boat")->HasJoinedSpline(); }, 20.0f));
  // The ride's end loads the phoenix cave, which takes the district away; the outdoor blend has
  // begun by then.
  float blend = 0.0f;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The ride goes away with the district, so its blend is copied at each poll while the
        // reference still holds.
        if (ride) blend = ride->GetEnvPropsBlend();
        return MilestoneManager::CurrentMilestone() == VPMilestone::_160_PhoenixCave_FirstVisit;
      },
      70.0f));
  EXPECT_GT(blend, 1.0f);
}

}  // namespace
}  // namespace vp
