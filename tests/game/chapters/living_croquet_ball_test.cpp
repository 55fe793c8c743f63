/*
 * Builds two living croquet balls, each on a pair of legs, and checks how they share a target,
 * stand still, step and come back after a fall; a last test covers a rig that swaps a character
 * for loose balls and back. The fixture writes both balls from one text template and keeps a
 * reference to each. The tests give a ball a target or move its body, run frames, and then read
 * the flags and positions that the ball has worked out. The point the balls spread around is
 * static, so both balls read and write the same one.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/plaza/croquet/croquet_balls_spawn.h"
#include "game/chapters/plaza/croquet/legs.h"
#include "game/chapters/plaza/croquet/living_ammo_croquet_ball.h"
#include "game/chapters/topiary/critics/vurara_agent_topiary.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// Two living balls on two legs each, beside the player's mech.
class LivingCroquetBallTest : public PlayerTest {
 protected:
  // Returns two sibling objects with a comma between them, ready to be dropped into a "children"
  // list: the ball and the goal it moves towards. Ball("LivingOne", -1) gives "LivingOne" and
  // "LivingOne goal", both at (-1, 0.4, 8), and the ball finds its goal through "../LivingOne
  // goal". Renaming one without the other breaks that path.
  static std::string Ball(std::string_view name, float x) {
    // Doubled braces come out of fmt as single JSON braces; only {0} and {1} are filled in. Each
    // leg names the other as its partner, so the two must be changed together. The feet start 0.35
    // below the hips, inside the leg's range of 0.1 to 0.6, and at a height of 0.4 - 0.35 = 0.05.
    return fmt::format(
        R"({{"name": "{0}", "position": [{1}, 0.4, 8], "layer": "ExteriorDynamic", "components": {{
        "RigidBody": {{"mass": 1}}, "SphereCollider": {{"radius": 0.15}}, "VPObject": {{}},
        "MoveWithPhysics": {{"_rb": ".", "_target": "../{0} goal"}},
        "LegController": {{"col": "Legs area:BoxCollider", "baseObj": ":VPObject"}},
        "LivingAmmoCroquetBall": {{"physicsMover": ":MoveWithPhysics", "legs": ":LegController", "rb": ":RigidBody"}}}},
      "children": [{{"name": "Legs area", "components": {{"BoxCollider": {{"size": [0.3, 0.3, 0.3]}}}}}},
        {{"name": "Left hip", "position": [-0.08, 0, 0], "components": {{"Leg": {{"partner": "../Right hip", "foot": "Foot",
           "footTarget": "Foot target", "kneeTarget": "Knee", "l": "Line", "mask": ["ExteriorFixed"], "maxLength": 0.6, "minLength": 0.1}}}},
         "children": [{{"name": "Foot", "position": [0, -0.35, 0]}}, {{"name": "Foot target", "position": [0, -0.35, 0]}},
                      {{"name": "Knee"}}, {{"name": "Line", "components": {{"LineRenderer": {{}}}}}}]}},
        {{"name": "Right hip", "position": [0.08, 0, 0], "components": {{"Leg": {{"partner": "../Left hip", "foot": "Foot",
           "footTarget": "Foot target", "kneeTarget": "Knee", "l": "Line", "mask": ["ExteriorFixed"], "maxLength": 0.6, "minLength": 0.1}}}},
         "children": [{{"name": "Foot", "position": [0, -0.35, 0]}}, {{"name": "Foot target", "position": [0, -0.35, 0]}},
                      {{"name": "Knee"}}, {{"name": "Line", "components": {{"LineRenderer": {{}}}}}}]}}]}},
      {{"name": "{0} goal", "position": [{1}, 0.4, 8]}})",
        name, x);
  }

  void SetUp() override {
    PlayerTest::SetUp();
    // The two balls start two metres apart, at x = -1 and x = 1.
    BootOnFoot(fmt::format(R"({{"name": "LivingBalls", "children": [{}, {}]}})",
                           Ball("LivingOne", -1), Ball("LivingTwo", 1)));
    one = Find<LivingAmmoCroquetBall>("LivingOne");
    two = Find<LivingAmmoCroquetBall>("LivingTwo");
  }

  Ref<LivingAmmoCroquetBall> one;
  Ref<LivingAmmoCroquetBall> two;
};

// Both goals are compared with one static point, which is why the two balls must be initialised
// before the frames run. Only the distance is fixed, at 0.5 m; the direction in which a ball is
// pushed aside is left open.
TEST_F(LivingCroquetBallTest, BallsShareOneTargetInFrontOfTheMechAndSpreadHalfAMetre) {
  one->Initialize();
  two->Initialize();
  EXPECT_TRUE(one->shouldWalk);
  RunFrames(2);
  const Vec3 common = LivingAmmoCroquetBall::lastMechTarget;
  const Vec3 a = one->physicsMover->_target->GetPosition();
  const Vec3 b = two->physicsMover->_target->GetPosition();
  EXPECT_NEAR(Distance(a, common), 0.5f, 1e-4f);
  EXPECT_NEAR(Distance(b, common), 0.5f, 1e-4f);
  EXPECT_NEAR(a.y, common.y, 1e-4f);
}

TEST_F(LivingCroquetBallTest, ABallAtItsTargetStandsAndOneFarAwayWalksAgain) {
  // The target is the ball's own position, so the distance left is about zero and the walk that
  // EnableWalk asks for is dropped within two frames.
  one->GoToCustomTarget(one->GetTransform()->GetPosition(), false);
  one->EnableWalk();
  RunFrames(2);
  EXPECT_FALSE(one->shouldWalk);
  EXPECT_FALSE(one->legs->walk());
  // No second EnableWalk here: a target 5 m away is enough for the ball to set shouldWalk again by
  // itself.
  one->GoToCustomTarget(one->GetTransform()->GetPosition() + Vec3(5, 0, 0), false);
  RunFrames(2);
  EXPECT_TRUE(one->shouldWalk);
}

TEST_F(LivingCroquetBallTest, ABallBelowTheKillFloorComesBackNearTheCatchUpPointAtRest) {
  one->GoToCustomTarget(Vec3(0, -400, 0), false);
  // Body and transform are moved together, so neither still holds the old place when the next
  // frame runs.
  one->rb->SetPosition(Vec3(0, -301, 8));
  one->GetTransform()->SetPosition(Vec3(0, -301, 8));
  RunFrames(1);
  const Vec3 catchup = CharmedLarvaeManager::GetDiscreetCatchupLocation();
  const Vec3 back = one->GetTransform()->GetPosition();
  // The ball comes back about 1.25 m above the catch-up point and has had one frame in which to
  // move, hence the wide tolerance of 0.2.
  EXPECT_NEAR(back.y, catchup.y + 1.25f, 0.2f);
  // Heights are set to zero on both sides so that only the sideways distance counts.
  EXPECT_LE(Distance(Vec3(back.x, 0, back.z), Vec3(catchup.x, 0, catchup.z)), 1.6f);
  EXPECT_TRUE(one->GetSceneObject()->IsActiveInHierarchy());
}

// Samples both legs after each of 3 * 72 = 216 runs while the ball walks towards a point 6 m
// ahead.
TEST_F(LivingCroquetBallTest, ALegWaitsWhileItsPartnerSteps) {
  const Ref<Leg> left = Find<Leg>("LivingOne/Left hip");
  const Ref<Leg> right = Find<Leg>("LivingOne/Right hip");
  one->GoToCustomTarget(one->GetTransform()->GetPosition() + Vec3(0, 0, 6), false);
  one->EnableWalk();
  bool bothStepped = false;
  bool anyStepped = false;
  for (int i = 0; i < 3 * 72; ++i) {
    RunFrames();
    bothStepped = bothStepped || (left->isMoving && right->isMoving);
    anyStepped = anyStepped || left->isMoving || right->isMoving;
  }
  // Without this check the test would also pass for a ball that stood still, since then the legs
  // could not step together either.
  EXPECT_TRUE(anyStepped);
  EXPECT_FALSE(bothStepped);
}

TEST_F(LivingCroquetBallTest, TheBurstRigTurnsVazerIntoHerBallsAndBack) {
  LoadObjects(R"({"name": "BurstRig", "components": {"CroquetBallsSpawn": {
      "vazerT": "#BurstVazer", "vuraraT": "#BurstVurara", "vazerBody": "#BurstVazerBody",
      "vuraraBody": "#BurstVuraraBody", "vazerPool": "VazerPool", "vuraraPool": "VuraraPool", "puff": "Puff"},
      "DebugTransformVisualizer": {"radius": 0.4}},
    "children": [{"name": "Puff", "components": {"ParticleSystem": {}}},
      {"name": "VazerPool", "children": [
        {"name": "VazerBall1", "components": {"RigidBody": {"mass": 0.2}, "SphereCollider": {"radius": 0.1}}},
        {"name": "VazerBall2", "components": {"RigidBody": {"mass": 0.2}, "SphereCollider": {"radius": 0.1}}}]},
      {"name": "VuraraPool"}]},
    {"name": "BurstVazer", "position": [3, 0.5, 3], "components": {"VuraraAgentTopiary": {}}, "children": [{"name": "BurstVazerBody"}]},
    {"name": "BurstVurara", "position": [-3, 0.5, 3], "components": {"VuraraAgentTopiary": {}}, "children": [{"name": "BurstVuraraBody"}]})");
  // The pool of balls is expected to be hidden once the rig has had a frame to start up.
  RunFrames(1);
  EXPECT_FALSE(Find("BurstRig/VazerPool")->IsActiveSelf());
  const Ref<CroquetBallsSpawn> rig = Find<CroquetBallsSpawn>("BurstRig");
  // The rig takes its scatter radius from the visualizer on the same object, so 0.4 set there
  // turns up here.
  EXPECT_FLOAT_EQ(rig->radiousFromVisual, 0.4f);
  const Vec3 at(3, 0.5, 3);
  // The flag true selects the Vazer side: her pool appears, her body is hidden and her agent is
  // switched off, while the Vurara agent stays enabled.
  rig->SpawnNow(true, at);
  EXPECT_TRUE(Find("BurstRig/VazerPool")->IsActiveSelf());
  EXPECT_FALSE(Find("BurstVazerBody")->IsActiveSelf());
  EXPECT_FALSE(Find<VuraraAgentTopiary>("BurstVazer")->IsEnabled());
  EXPECT_TRUE(Find<VuraraAgentTopiary>("BurstVurara")->IsEnabled());
  // The scatter radius of 0.4 plus 0.01 for rounding.
  EXPECT_LE(Distance(Find("VazerBall1")->GetTransform()->GetPosition(), at), 0.41f);

  // The flag must match the one given to SpawnNow, since it again selects whose pool is hidden and
  // whose body and agent return.
  rig->GoBackToNormal(true, Vec3(4, 0.5, 3));
  EXPECT_FALSE(Find("BurstRig/VazerPool")->IsActiveSelf());
  EXPECT_TRUE(Find("BurstVazerBody")->IsActiveSelf());
  EXPECT_TRUE(Find<VuraraAgentTopiary>("BurstVazer")->IsEnabled());
}

}  // namespace
}  // namespace vp
