/*
 * Exercises the outside body of the mech: its legs, zap laser, hatch and the story moments that
 * drive them. Every test calls Boot first, which builds the yard and fills the shared legs and
 * body references, then gives one order and watches the result over frames or seconds. Several
 * checks bracket a time, asserting that something still runs shortly before the limit and has
 * ended shortly after it.
 */
#include "engine/render/line_renderer.h"
#include "game/characters/roro/laser_system.h"
#include "game/characters/roro/roro_npc_hanger_controller.h"
#include "game/characters/roro/roro_npc_laser_controller.h"
#include "game/characters/roro/roro_npc_locomotion.h"
#include "game/story/moments/base_sequence_moment.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// The mech seen from outside, standing 6 m in front of the player, with a few marks about it.
class RoroBodyTest : public PlayerTest {
 protected:
  // Places in the yard are offsets from its origin at z 6. The wall is 40 m wide and stands 2 m in
  // front of the Unreachable mark, so a walk there cannot arrive by itself. A test must call this
  // before it uses legs or body.
  void Boot() {
    BootOnFoot(R"({"name": "Yard", "position": [0, 0, 6], "children": [
      {"name": "Outside", "template": "@templates/characters/roro_body"},
      {"name": "Near", "position": [0.3, 0, 0.2], "components": {"TransformProvider": {}}},
      {"name": "Unreachable", "position": [0, 0, 30], "children": [
        {"name": "Wall", "position": [0, 1, -2], "scale": [40, 4, 1], "layer": "ExteriorFixed", "static": true,
         "components": {"BoxCollider": {}}}],
        "components": {"TransformProvider": {}}},
      {"name": "Zap target", "position": [4, 1, 3]},
      {"name": "Moments", "children": [
        {"name": "Walk", "components": {"MoveRoroNpcSequenceMoment": {"_roro": "#Roro body", "_moveGoal": "#Unreachable"}}},
        {"name": "Open", "components": {"SetHangerOpenStateSequenceMoment": {"_controller": "#Roro body", "_hangerOpenState": false}}}
      ]}]})");
    legs = Find<RoroNpcLocomotion>("Roro body");
    body = legs->GetTransform();
  }

  Ref<RoroNpcLocomotion> legs;
  Ref<Transform> body;
};

TEST_F(RoroBodyTest, AGoalWithinTheSuccessDistanceIsReachedWithoutMoving) {
  Boot();
  RunSeconds(0.5f);
  const Vec3 start = body->GetPosition();
  // The goal is about 0.36 m away (0.3 across and 0.2 ahead), well inside the success distance of
  // 1 m. Arrival is judged on a frame and not in this call, hence the false before RunFrames and
  // the true after it.
  legs->SetGoals(start + Vec3(0.3f, 0, 0.2f), 1.0f, 1.0f, nullptr);
  EXPECT_FALSE(legs->IsAtGoal());
  RunFrames();
  EXPECT_TRUE(legs->IsAtGoal());
  EXPECT_TRUE(IsNear(body->GetPosition(), start, 0.01f));

  legs->SetGoals(start + Vec3(0, 0, 4), 0.5f, 1.0f, nullptr);
  ASSERT_TRUE(RunUntil([&] { return legs->IsAtGoal(); }, 10));
  Vec3 gap = body->GetPosition() - (start + Vec3(0, 0, 4));
  // Only the distance over the ground counts; the body's height may differ from that of the goal.
  // The limit of 0.6 leaves 0.1 m over the success distance of 0.5.
  gap.y = 0;
  EXPECT_LT(gap.Length(), 0.6f);
}

TEST_F(RoroBodyTest, TwoLeapRequestsBeforeTheLandingBothHearIt) {
  Boot();
  RunSeconds(0.5f);
  int landed = 0;
  legs->SetGoals(body->GetPosition() + Vec3(0, 0, 6), 0.5f, 1.0f, nullptr);
  legs->SetJumpFlag(1, 1, [&] { ++landed; });
  // No frame runs between the two requests, so the second comes before the first leap can land.
  // Its callback must join the first and not replace it, and each must run once: a count of 1
  // means one was lost, 3 that one was repeated.
  legs->SetJumpFlag(1.5f, 1, [&] { ++landed; });
  EXPECT_TRUE(legs->IsJumping());
  ASSERT_TRUE(RunUntil([&] { return !legs->IsJumping(); }, 5));
  EXPECT_EQ(landed, 2);
}

TEST_F(RoroBodyTest, AZapReachesItsTargetHoldsAndSwitchesOff) {
  Boot();
  const Ref<RoroNpcLaserController> laser = Find<RoroNpcLaserController>("Roro body");
  const Ref<LaserSystem> beam = laser->_laserSystem;
  const Ref<Transform> target = Find("Zap target")->GetTransform();
  // The checks below show what the two times mean: the beam end takes 0.5 s to reach the target,
  // and 2 s is the length of the whole zap, travel included.
  const RoutineHandle zap = laser->DoLaser(target, 2, 0.5f);
  EXPECT_TRUE(beam->GetSceneObject()->IsActiveSelf());
  RunSeconds(0.25f);
  const Vec3 halfway = beam->_end->GetPosition();
  EXPECT_GT(Distance(halfway, target->GetPosition()), 0.5f);
  RunSeconds(0.3f);
  EXPECT_TRUE(IsNear(beam->_end->GetPosition(), target->GetPosition()));
  // The total is now 1.85 s, so the zap must still be on; the next wait allows it until 2.15 s.
  // Had the 2 s been counted from the hit, it would end at 2.5 s and fail.
  RunSeconds(1.3f);
  EXPECT_TRUE(zap.IsActive());
  ASSERT_TRUE(RunToEnd(zap, 0.3f));
  EXPECT_FALSE(beam->GetSceneObject()->IsActiveSelf());
}

TEST_F(RoroBodyTest, TheBeamHasAPointPerHalfMetreBetweenTwoAndFifty) {
  Boot();
  const Ref<LaserSystem> beam = Find<RoroNpcLaserController>("Roro body")->_laserSystem;
  const Ref<LineRenderer> line = beam->_lineRenderer;
  // Points are length / 0.5 + 1, kept between 2 and 50: 10 m gives 21, 0.2 m is raised to 2, and
  // 40 m would give 81 but is cut to 50.
  for (const auto [length, points] : {std::pair{0.2f, 2}, {10.0f, 21}, {40.0f, 50}}) {
    beam->SetEndPosition(beam->GetRoot()->GetPosition() + Vec3(0, 0, length));
    beam->UpdateLaser();
    EXPECT_EQ(line->GetPositionCount(), points) << length;
    EXPECT_EQ(line->GetPosition(points - 1), beam->_end->GetPosition());
  }
  // A repeat at an unchanged length must reuse its storage and not touch the heap.
  EXPECT_EQ(CountAllocations([&] { beam->UpdateLaser(); }), 0);
}

TEST_F(RoroBodyTest, AHatchSentBackBeforeItOpenedTellsBothCallersItIsShut) {
  Boot();
  const Ref<RoroNpcHangerController> hangar = Find<RoroNpcHangerController>("Roro body");
  std::vector<bool> heard;
  hangar->SetOpenState(true, [&](bool open) { heard.push_back(open); });
  RunSeconds(0.1f);
  hangar->SetOpenState(false, [&](bool open) { heard.push_back(open); });
  ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }, 3));
  // Callbacks hear the state that the hatch reached, not the one they asked for: the first caller
  // wanted it open and is still told false. Both are told by the same frame, as the wait ends at
  // the first entry.
  EXPECT_EQ(heard, (std::vector{false, false}));
  EXPECT_EQ(hangar->_hangerTransformRoot->GetLocalPosition(), Vec3::Zero());
}

TEST_F(RoroBodyTest, MomentsPutAStuckBodyOnItsMarkAndWaitForTheHatch) {
  Boot();
  const RoutineHandle walk = Find<BaseSequenceMoment>("Walk")->RunMoment();
  // The wall holds the body back, so the moment can end only by giving up, some time between 14
  // and 16 s. It then places the body on the mark itself, so that the story goes on with the mech
  // where it expects it.
  RunSeconds(14);
  EXPECT_TRUE(walk.IsActive());
  ASSERT_TRUE(RunToEnd(walk, 2));
  EXPECT_TRUE(IsNear(body->GetPosition(), Find("Unreachable")->GetTransform()->GetPosition()));

  // Asked for the state that it holds, the hatch arrives at once.
  const RoutineHandle shut = Find<BaseSequenceMoment>("Open")->RunMoment();
  // Despite its name, this moment asks for the closed state, which the hatch has had since Boot.
  ASSERT_TRUE(RunToEnd(shut, 0.2f));
}

}  // namespace
}  // namespace vp
