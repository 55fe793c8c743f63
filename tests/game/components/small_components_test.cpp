/*
 * Tests a set of small, independent components, each in its own scene of one or two objects. A
 * test boots the scene, triggers the component or lets it run, and compares poses, flags and
 * elapsed times with values that follow from the settings in the scene text. Time windows are
 * narrow on purpose, as many of the checks are about when something happens and not only whether
 * it does.
 */
#include "engine/physics/rigid_body.h"
#include "game/core/components/lifetime/spawners.h"
#include "game/core/components/motion/transform_motion_helper.h"
#include "game/core/components/presence/ws_player_collision_trigger.h"
#include "game/core/components/resetters/reset_obj_helper.h"
#include "game/core/components/resetters/small_resetters.h"
#include "game/core/components/toys/boids.h"
#include "game/core/components/toys/targets.h"
#include "game/core/components/visuals/play_animation.h"
#include "game/core/components/visuals/simple_blinker.h"
#include "game/objects/object/vp_object.h"
#include "support/arms_test.h"

namespace vp {
namespace {

class SmallComponentsTest : public ArmsTest {
 protected:
  static Transform& PoseOf(std::string_view name) { return *Find(name)->GetTransform(); }
};

TEST_F(SmallComponentsTest, AMoveToATargetHoldsTheSpinAndThenGivesTheBodyBack) {
  BootOnFoot(
      R"({"name": "Prize", "components": {"TransformMotionHelper": {}, "RigidBody": {"useGravity": false}}},
                {"name": "Shelf spot", "position": [0, 2, 4]})");
  const auto helper = Find<TransformMotionHelper>("Prize");
  helper->SetRotateInPlace();
  helper->SetRotateInPlace(Vec3::Up(), RelativeTo::Self, 2.0f);
  RunSeconds(1.0f);
  EXPECT_NEAR(PoseOf("Prize").GetEuler().y, 10.0f, 0.3f);

  // The move also has to bring the 10 degrees of yaw back to the target's rotation. If the spin
  // went on during or after it, the check for less than 0.5 degrees would fail.
  const RoutineHandle move = helper->SetMoveToTargetOverDuration(PoseOf("Shelf spot"), 1.0f);
  // The body is kinematic for the length of the move, so physics does not pull against it, and
  // dynamic again once the move has ended.
  EXPECT_TRUE(Find<RigidBody>("Prize")->IsKinematic());
  ASSERT_TRUE(RunToEnd(move));
  EXPECT_LT(Distance(PoseOf("Prize").GetPosition(), {0, 2, 4}), 0.01f);
  EXPECT_LT(Angle(PoseOf("Prize").GetRotation(), Quat::Identity()), 0.5f);
  EXPECT_FALSE(Find<RigidBody>("Prize")->IsKinematic());
}

TEST_F(SmallComponentsTest, AnAnimationPlaysOnceThroughASecondCallAndAgainAfterAReset) {
  BootOnFoot(R"({"name": "Gate", "components": {"PlayAnimation": {
      "animationRoot": "Leaf", "combinedRoot": "Merged", "speed": 1.5,
      "anim": {"curves": [{"field": "position.y", "curve": [[0, 0], [2, 3]]}]}}},
    "children": [{"name": "Leaf"}, {"name": "Merged"}]})");
  const auto gate = Find<PlayAnimation>("Gate");
  // The second round shows that a reset makes the component playable again and not just puts the
  // leaf back.
  for (int round = 0; round < 2; ++round) {
    gate->Play();
    RunSeconds(1.0f);
    gate->Play();
    EXPECT_FALSE(Find("Merged")->IsActiveSelf());
    // The curve is 2 s long and speed is 1.5, yet the whole run takes 3 s: here speed multiplies
    // the duration. One second has passed, so 2 s remain; had the second Play restarted it, 3 s
    // would remain.
    EXPECT_NEAR(SecondsUntil([&] { return gate->HasFinishedPlaying(); }), 2.0f, 0.05f);
    EXPECT_FLOAT_EQ(PoseOf("Leaf").GetLocalPosition().y, 3.0f);
    gate->DoReset();
    EXPECT_FLOAT_EQ(PoseOf("Leaf").GetLocalPosition().y, 0.0f);
  }
}

TEST_F(SmallComponentsTest, EyesHeldShutOpenAfterOneMoreBlinkAndBlinkOn) {
  BootOnFoot(R"({"name": "Face", "components": {"SimpleBlinker": {"_eyesOpenRoot": "Open eyes"}},
                 "children": [{"name": "Open eyes"}]})");
  const Ref<SceneObject> eyes = Find("Open eyes");
  Find<SimpleBlinker>("Face")->SetEyesClosedFleeting(2.0f);
  // The eyes stay shut for the 2 s asked for, and the closing blink adds about 0.13 s before they
  // open.
  EXPECT_NEAR(SecondsUntil([&] { return eyes->IsActiveSelf(); }), 2.13f, 0.06f);
  // Normal blinking must take up again by itself, with the next blink roughly 3 to 4 s later.
  EXPECT_NEAR(SecondsUntil([&] { return !eyes->IsActiveSelf(); }), 3.5f, 0.55f);
}

TEST_F(SmallComponentsTest, AShatteredTargetSinksRebuildsAndRises) {
  BootOnFoot(R"({"name": "Plate", "position": [0, 2, 5], "components": {"ShatterTarget": {
      "targetIntact": "Whole", "shardsParent": "Shards", "targetShards": ["Shards/Shard"],
      "resetting": true, "resetTime": 1, "retractSpeed": 2, "fx": {"sound": "@sounds/voice_2s"}}},
    "children": [{"name": "Whole"}, {"name": "Shards", "children": [
      {"name": "Shard", "components": {"RigidBody": {"mass": 0.1}}}]}]})");
  const auto plate = Find<ShatterTarget>("Plate");
  plate->Shatter(11.0f, Vec3::Forward());
  // Read before any frame has run, so the shard must get its push inside Shatter itself.
  EXPECT_GT(Find<RigidBody>("Shard")->GetVelocity().z, 5.0f);
  RunSeconds(0.5f);
  // The plate has sunk 0.5 m, from 2 to 1.5. It is whole again about 1.7 s after the hit, which is
  // longer than resetTime alone, and then needs up to half a second to rise.
  EXPECT_NEAR(PoseOf("Plate").GetPosition().y, 1.5f, 0.011f);
  EXPECT_NEAR(SecondsUntil([&] { return !plate->IsShattered(); }), 1.2f, 0.05f);
  EXPECT_FALSE(Find("Shard")->IsActiveSelf());
  RunSeconds(0.5f);
  EXPECT_NEAR(PoseOf("Plate").GetPosition().y, 2.0f, 0.011f);
}

TEST_F(SmallComponentsTest, AnObjectLeftLyingElsewhereFliesHome) {
  BootOnFoot(R"({"name": "Prop", "position": [0, 2, 5], "components": {
    "VPObject": {}, "RigidBody": {"useGravity": false}, "BoxCollider": {},
    "ResetObjHelper": {"_vpObject": ".", "_setActiveOnStart": true, "_allowGrabWhileResetting": false}}})");
  const auto helper = Find<ResetObjHelper>("Prop");
  PoseOf("Prop").SetPosition({4, 1, 5});
  // The prop lies about 4.1 m from home and is left there for 2 s before the flight begins; the
  // flight itself takes no more than 1.1 s.
  EXPECT_NEAR(SecondsUntil([&] { return helper->IsResetting(); }), 2.0f, 0.05f);
  // Grabbing is blocked for the flight because the scene sets _allowGrabWhileResetting to false.
  // Both this flag and the kinematic state must be undone on arrival, or the prop could no longer
  // be used.
  EXPECT_TRUE(Find<VPObject>("Prop")->ungrabbable);
  ASSERT_TRUE(RunUntil([&] { return !helper->IsResetting(); }, 1.1f));
  EXPECT_LT(Distance(PoseOf("Prop").GetPosition(), {0, 2, 5}), 0.01f);
  EXPECT_FALSE(Find<VPObject>("Prop")->ungrabbable);
  EXPECT_FALSE(Find<RigidBody>("Prop")->IsKinematic());
}

TEST_F(SmallComponentsTest, AJointedPartRestsInItsFirstPoseWhileDisabled) {
  BootOnFoot(R"({"name": "Lid", "position": [0, 1, 3], "components": {"HingeJointFix": {}}})");
  const auto fix = Find<HingeJointFix>("Lid");
  const Quat swung = Quat::Euler({60, 0, 0});
  PoseOf("Lid").SetLocalPose({0, 1.5f, 3}, swung);
  // Disabling stores the swung pose and puts the part in the pose it woke with; enabling brings
  // the stored pose back. No frame runs in between, so both changes must happen inside SetEnabled.
  fix->SetEnabled(false);
  EXPECT_EQ(PoseOf("Lid").GetLocalPosition(), Vec3(0, 1, 3));
  EXPECT_LT(Angle(PoseOf("Lid").GetLocalRotation(), Quat::Identity()), 0.01f);
  fix->SetEnabled(true);
  EXPECT_EQ(PoseOf("Lid").GetLocalPosition(), Vec3(0, 1.5f, 3));
  EXPECT_LT(Angle(PoseOf("Lid").GetLocalRotation(), swung), 0.01f);
}

TEST_F(SmallComponentsTest, ABallSetComesBackAfterFourChecksFindTheSpotEmpty) {
  BootOnFoot(R"({"name": "Tee", "position": [0, 1, 3], "components": {"BallSpawner": {
      "ballPool": ["#Tee ball"], "currBalls": ["#Tee ball"], "refreshRate": 0.1}}},
    {"name": "Tee ball", "position": [0, 1, 3], "components": {
      "VPObject": {}, "RigidBody": {"useGravity": false}, "SphereCollider": {"radius": 0.1}}})");
  // The checks made while the ball is still on its spot must not count towards the four.
  RunSeconds(0.5f);
  PoseOf("Tee ball").SetPosition({5, 1, 3});
  // Checks come every 0.1 s, so after 0.35 s the fourth empty one is still due. The ball returns
  // 0.40 to 0.50 s after it was taken away.
  RunSeconds(0.35f);
  EXPECT_EQ(PoseOf("Tee ball").GetPosition(), Vec3(5, 1, 3));
  EXPECT_NEAR(
      SecondsUntil([&] { return Distance(PoseOf("Tee ball").GetPosition(), {0, 1, 3}) < 0.001f; }),
      0.1f, 0.05f);
}

TEST_F(SmallComponentsTest, ThePlayerTriggerKnowsTheDataBodyOnFoot) {
  BootOnFoot(R"({"name": "Zone", "position": [0, 0, 10], "components": {
    "WSPlayerCollisionTrigger": {"SupportedCollisions": ["StandaloneDataBody", "Headset"], "BaseTrigger": "."},
    "BoxCollider": {"size": 6, "isTrigger": true}}})");
  const auto zone = Find<WSPlayerCollisionTrigger>("Zone");
  int entries = 0;
  zone->OnPlayerEnter.Add(*zone, [&] { ++entries; });
  // The box is 6 m wide around z 10 and so covers 7 to 13: the first place is inside and the
  // second outside. Leaving must not raise the enter event, hence a single entry at the end.
  for (const float z : {10.0f, 20.0f}) {
    Player().SetPlayerTransform({0, 0, z}, {}, true);
    RunSeconds(1.0f);
    EXPECT_EQ(zone->IsOccupied(), z == 10.0f);
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(SmallComponentsTest, AFlockStaysWithItsTarget) {
  BootOnFoot(R"({"name": "Flock", "position": [0, 10, 0], "components": {"BoidController": {
      "boidTemplate": "@templates/objects/moth",
      "targets": ["#Flower"], "flockCenterMoveSpeed": 10}}},
    {"name": "Flower", "position": [20, 10, 0]})");
  // The flock centre needs about 2 s for the 20 m to the flower at speed 10; the rest of the time
  // shows that the boids stay there. Any boid left at the start would be 20 m away and fail the 12
  // m limit.
  RunSeconds(15.0f);
  const auto& boids = Find<BoidController>("Flock")->GetBoids();
  ASSERT_EQ(boids.size(), 10u);
  for (Ref<BoidBehaviour> boid : boids) {
    EXPECT_LT(Distance(boid->GetTransform()->GetPosition(), {20, 10, 0}), 12.0f);
  }
}

TEST_F(SmallComponentsTest, TheSprinklerTurnsInStepsAndWindsBack) {
  BootOnFoot(R"({"name": "Sprinkler", "components": {"ParticleSystem": {}, "VennsSprinkler": {
    "spurtSystem": ".", "rewindSystem": ".", "numberOfTwistsBeforeRewind": 2,
    "spurtSFX": {"sound": "@sounds/voice_2s"}, "rewindSFX": {"sound": "@sounds/voice_2s"}}}})");
  // The waits add up: 20 degrees at 0.7 s, 40 at 1.4 s, and after the two twists allowed it is
  // back at 0 by 3.9 s.
  const std::pair<float, float> kSteps[] = {{0.7f, 20}, {0.7f, 40}, {2.5f, 0}};
  for (const auto& [seconds, yaw] : kSteps) {
    RunSeconds(seconds);
    // DeltaAngle compares around the circle, so a yaw of 359.95 counts as 0.05 away from 0.
    EXPECT_NEAR(Math::DeltaAngle(PoseOf("Sprinkler").GetEuler().y, yaw), 0.0f, 0.1f);
  }
}

}  // namespace
}  // namespace vp
