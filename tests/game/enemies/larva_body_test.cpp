/*
 * Boots a scene with one larva, gives its body orders and checks how the tasks run, finish, fail
 * or abort, along with the kill for a long fall. SpawnLarva gives the brain no starting behaviour,
 * so the orders come from the tests. Frames or simulated seconds run where an effect needs time,
 * and then task state, joints, velocity or callback results are read. Callbacks write to locals
 * captured by reference, so those locals must live as long as a task may still report.
 */
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

using TaskState = LarvaeBody::TaskState;

class LarvaBodyTest : public GameTest {
 protected:
  /// A larva on the floor, 30 m to the right of the mech, facing +z.
  static LarvaeBody& SpawnLarva(std::string_view extra = {}) {
    // This is a format string, so its JSON braces are doubled. The extra text lands right after
    // the larva's closing brace and must begin with a comma; as an argument it is inserted
    // unchanged and keeps single braces.
    BootWith(fmt::format(R"({{"name": "Larva", "template": "@templates/enemies/larva",
      "position": [30, 0.1, 0],
      "components": {{"EnemyLarvaeBrain": {{"startingBehavior": null}}}}}}{})",
                         extra));
    RunFrames(2);
    return *Find<LarvaeBody>("Larva");
  }

  /// The points of a four-point path that the larva makes for, from index 2, in order.
  static std::vector<int> FollowPathFromTwo(LarvaeBody& larva, std::optional<bool>& finished) {
    const Ref<WaypointPath> path = Find<WaypointPath>("Path");
    std::vector<int> visited;
    // The 2 is the index of the first point to make for. The callback refers to the caller's
    // variable because a looping path's task is still running when this function returns.
    const auto pathTask =
        larva.AssignWaypointPathTask(path, [&](bool success) { finished = success; }, 2);
    const auto watch = [&] {
      const auto leg = std::dynamic_pointer_cast<LarvaeBody::MoveTask>(pathTask->activeSubtask);
      // A null leg means the active subtask is no move, and the scan is skipped. Many polls see
      // the same goal, so a point is added only when it differs from the last: 2, 2, 3, 3 is kept
      // as 2, 3, while a later return to 2 still counts.
      for (int i = 0; i < 4 && leg; ++i) {
        if (leg->goal.WrapsTransform(path->points[i]) && (visited.empty() || visited.back() != i)) {
          visited.push_back(i);
        }
      }
      return finished.has_value() || visited.size() >= 6;
    };
    EXPECT_TRUE(RunUntil(watch, 20.0f));
    return visited;
  }
};

TEST_F(LarvaBodyTest, AReplacedMoveFinishesThroughItsCallbackFirst) {
  LarvaeBody& larva = SpawnLarva();
  std::vector<std::string> heard;
  const auto near = larva.AssignMovementTask(
      VPSpatialTarget(larva.GetHeadPosition()),
      [&](bool success) { heard.push_back(success ? "near ok" : "near fail"); });
  const auto far = larva.AssignMovementTask(VPSpatialTarget(Vec3(30, 0, 30)), [&](bool success) {
    heard.push_back(success ? "far ok" : "far fail");
  });
  // No frame runs between the orders, so states and callbacks must be settled inside the assigning
  // calls themselves.
  EXPECT_EQ(near->state, TaskState::Success) << "its goal was within reach";
  EXPECT_EQ(larva.GetActiveTask(), far);
  larva.StandAtAttention(VPSpatialTarget(Vec3(30, 1, 5)));
  EXPECT_EQ(far->state, TaskState::Failure);
  EXPECT_EQ(heard, (std::vector<std::string>{"near ok", "far fail"}));
}

TEST_F(LarvaBodyTest, SlithersToAGoalWeavingLessAsItArrives) {
  LarvaeBody& larva = SpawnLarva();
  bool finished = false;
  const auto task = larva.AssignMovementTask(VPSpatialTarget(Vec3(30, 0, 5)),
                                             [&](bool success) { finished = success; });
  float widest = 0.0f;
  ASSERT_TRUE(RunUntil([&] {
    // Start and goal share x = 30, so a sideways offset of the head is weave and not progress.
    widest = Math::Max(widest, Math::Abs(larva.GetHeadPosition().x - 30.0f));
    return finished;
  }));
  EXPECT_EQ(task->state, TaskState::Success);
  EXPECT_GT(widest, 0.05f) << "it weaves on the way";
  EXPECT_LT(Math::Abs(larva.GetHeadPosition().x - 30.0f), 0.2f) << "and not at the end";
  EXPECT_FALSE(larva.HasMoveTask());
}

// Also a format string: its one placeholder takes a bool, which prints as true or false and so is
// valid JSON.
constexpr std::string_view kPath = R"(, {{"name": "Path", "components":
  {{"WaypointPath": {{"isLooping": {}}}}}, "children": [
    {{"name": "P0", "position": [30, 0, 2]}}, {{"name": "P1", "position": [32, 0, 2]}},
    {{"name": "P2", "position": [32, 0, 0]}}, {{"name": "P3", "position": [31, 0, -1]}}]}})";

TEST_F(LarvaBodyTest, ALoopingPathGoesRoundForEver) {
  LarvaeBody& larva = SpawnLarva(fmt::format(kPath, true));
  std::optional<bool> finished;
  EXPECT_EQ(FollowPathFromTwo(larva, finished), (std::vector<int>{2, 3, 0, 1, 2, 3}));
  EXPECT_FALSE(finished.has_value());
}

TEST_F(LarvaBodyTest, AnOpenPathFinishesAtItsLastPoint) {
  LarvaeBody& larva = SpawnLarva(fmt::format(kPath, false));
  std::optional<bool> finished;
  EXPECT_EQ(FollowPathFromTwo(larva, finished), (std::vector<int>{2, 3}));
  EXPECT_EQ(finished, true);
}

TEST_F(LarvaBodyTest, RisesToAttentionInFourTenthsOfASecond) {
  LarvaeBody& larva = SpawnLarva();
  const auto task = larva.StandAtAttention(VPSpatialTarget(Vec3(30, 0.5f, 5)));
  // The height is sampled at 0.2, 0.45 and 0.95 s: during the rise, just past its 0.4 s, and long
  // after, when it must no longer change.
  RunSeconds(0.2f);
  const float halfway = larva.GetHeadPosition().y;
  RunSeconds(0.25f);
  const float risen = larva.GetHeadPosition().y;
  RunSeconds(0.5f);
  EXPECT_LT(halfway, risen - 0.1f);
  EXPECT_NEAR(larva.GetHeadPosition().y, risen, 1e-3f) << "risen after 0.4 s";
  EXPECT_GT(risen, 0.4f) << "about its standing height above the floor";
  EXPECT_EQ(task->state, TaskState::Running) << "it stands until it is told otherwise";
  task->TryAbort();
  EXPECT_FALSE(larva.rb->IsKinematic());
}

TEST_F(LarvaBodyTest, AFastFallIntoNothingKillsAtTheThirdTestInARow) {
  LarvaeBody& larva = SpawnLarva();
  Find<EnemyLarvaeBrain>("Larva")->ignoreGrouplessCulling = true;
  larva.Teleport(VPTransform(Vec3(500, 1000, 500)), true);
  const float start = Time::Now();
  bool killed = false;
  larva.onKilled.Add(larva, [&](LarvaeBody&, bool byPlayer) { killed = !byPlayer; });
  float killedAt = -1.0f;
  ASSERT_TRUE(RunUntil(
      [&] {
        // The speed is set again on each poll so that nothing slows the fall. At 40 m/s the 12 s
        // limit allows about 480 m, from 1000 down to 520, so the larva stays high up throughout.
        larva.rb->SetVelocity(Vec3(0, -40, 0));
        if (killed && killedAt < 0.0f) killedAt = Time::Now();
        return killed;
      },
      12.0f));
  EXPECT_GE(killedAt - start, 4.0f) << "three tests, two seconds apart";
  EXPECT_FALSE(larva.GetSceneObject()->IsActiveSelf());
}

TEST_F(LarvaBodyTest, ALatchAbortedMidSpinPutsTheLarvaBackAndInvadesNothing) {
  LarvaeBody& larva = SpawnLarva(R"(, {"name": "Post", "position": [30, 0.1, 0.3],
    "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 0.1}}})");
  const Vec3 headScale = larva.joints[0]->GetLocalScale();
  bool finished = false;
  const auto latch = larva.LatchAndInvade(Find<RigidBody>("Post"), [&] { finished = true; });
  RunSeconds(1.25f);
  EXPECT_LT(larva.joints[1]->GetLocalScale().x, 0.14f * 0.99f) << "shrinking as it bores";
  larva.AbortActiveTask();
  EXPECT_EQ(latch->state, TaskState::Aborted);
  // A latch that kept running after the abort would have this second in which to shrink the larva
  // further or report that it finished.
  RunSeconds(1.0f);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(larva.isMarkedForKill);
  EXPECT_TRUE(IsNear(larva.joints[0]->GetLocalScale(), headScale));
  EXPECT_TRUE(IsNear(larva.joints[1]->GetLocalScale(), Vec3::Splat(0.14f)));
  const Ref<Material> segments = larva.segmentRenderers[0]->GetMaterial();
  EXPECT_FLOAT_EQ(segments->GetFloat("_BlockScale"), 5.0f);
}

TEST_F(LarvaBodyTest, HiddenInACrateItGoesOnEatingAndComesOutWhenTheCrateGoes) {
  LarvaeBody& larva = SpawnLarva(R"(, {"name": "Meal", "template": "@templates/objects/crate",
    "position": [31, 0.15, 0]})");
  const Ref<VPObject> crate = Find<VPObject>("Meal");
  larva.StartInfest(crate.As<IInfestable>(), /*eatInfested=*/true, /*giveInfestedGravity=*/false);
  // What gets switched off is the parent of larvaeBody, not the object that holds the larva's
  // component, so the component stays enabled while the body is out of sight.
  EXPECT_FALSE(larva.larvaeBody->GetParent()->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_TRUE(larva.IsActiveAndEnabled()) << "only the body hides";
  crate->GetSceneObject()->SetActive(false);
  ASSERT_TRUE(RunUntil([&] { return !larva.IsInfesting(); }, 1.0f));
  EXPECT_TRUE(larva.larvaeBody->GetParent()->GetSceneObject()->IsActiveInHierarchy());
}

TEST_F(LarvaBodyTest, ALeapStraightUpStaysFinite) {
  LarvaeBody& larva = SpawnLarva();
  // The target is directly overhead, so the horizontal distance is zero; dividing by it to find a
  // launch velocity would give infinity or NaN.
  const auto leap = larva.PhysicsLeap(larva.GetHeadPosition() + Vec3(0, 2, 0));
  RunFrames(2);
  const Vec3 velocity = larva.rb->GetVelocity();
  EXPECT_TRUE(std::isfinite(velocity.y));
  EXPECT_GT(velocity.y, 4.0f) << "enough to rise two metres";
  EXPECT_LT(Math::Abs(velocity.x) + Math::Abs(velocity.z), 0.01f);
  leap->TryAbort();
}

}  // namespace
}  // namespace vp
