/*
 * Builds a small yard from JSON and checks point queries, paths and agents on its navigation mesh.
 * The fixture loads the yard and finds the walker before each test, and the queries follow without
 * a frame in between. Paths are either asked for directly through Navigation or followed by the
 * agent, which moves its own transform unless a test takes that over. Tests change the scene by
 * switching objects off or adding obstacles, and expect later answers to follow.
 */
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_link.h"
#include "engine/navigation/nav_obstacle.h"
#include "engine/navigation/nav_surface.h"
#include "support/world_test.h"

namespace vp {
namespace {

/// A yard with a wall across most of it, a tower, a ramp to a terrace, and a loft with a lift.
constexpr const char* kYard = R"(
  {"name": "Yard", "components": {"NavSurface": {}}, "children": [
    {"position": [0, -0.5, 0], "components": {"BoxCollider": {"size": [20, 1, 20]}}},
    {"position": [0, 1.5, -2], "components": {"BoxCollider": {"size": [0.4, 3, 16]}}},
    {"position": [-7, 4, 7], "components": {"BoxCollider": {"size": [4, 10, 4]}}},
    {"position": [-10, 0, -5], "rotation": [0, 0, -30],
     "components": {"BoxCollider": {"size": [4, 1, 4], "center": [-2, -0.5, 0]}}},
    {"position": [-15.45, 1.5, -5], "components": {"BoxCollider": {"size": [4, 1, 4]}, "NavArea": {"area": 3}}},
    {"position": [6, 4.9, -6], "components": {"BoxCollider": {"size": [6, 0.2, 6]}}},
    {"position": [-5, 1, 0], "components": {"BoxCollider": {"size": 3, "isTrigger": true}}},
    {"name": "Lift", "position": [6, 0, -4], "components": {"NavLink": {"endPoint": [0, 5, 0]}}}]},
  {"name": "Walker", "position": [-5, 0, 0], "components": {"NavAgent": {"stoppingDistance": 0.2}}})";

// The heights follow from the boxes: the loft's top is 4.9 + 0.1 = 5 and the terrace's 1.5 + 0.5 =
// 2. The start lies inside the trigger box, which must not count as an obstacle.
constexpr Vec3 kStart(-5, 0, 0);
constexpr Vec3 kLoft(6, 5, -7);
constexpr Vec3 kTerrace(-15.5f, 2, -5);

class NavigationTest : public WorldTest {
 protected:
  NavigationTest() {
    LoadObjects(kYard);
    agent = Find<NavAgent>("Walker");
  }

  Vec3 GetPosition() const { return agent->GetTransform()->GetPosition(); }
  // The tolerance is a little wider than the walker's stopping distance of 0.2, so an agent that
  // stops short still counts as arrived.
  bool IsAt(Vec3 goal) const { return Distance(GetPosition(), goal) < 0.25f; }

  Ref<NavAgent> agent;
};

TEST_F(NavigationTest, SamplingHeedsDistanceAreaAndAgentType) {
  const std::optional<NavHit> hit = Navigation::FindNearest({-5, 1, 0}, 2);
  ASSERT_TRUE(hit);
  EXPECT_TRUE(IsNear(hit->position, kStart, 0.01f));
  EXPECT_EQ(hit->area, 1);
  // The point is 1 above the ground, so a reach of 0.9 falls just short.
  EXPECT_FALSE(Navigation::FindNearest({-5, 1, 0}, 0.9f));
  EXPECT_FALSE(Navigation::FindNearest({-7, 0, 7}, 1)) << "inside the tower";
  EXPECT_FALSE(Navigation::FindNearest(kStart, 2, {.agentType = 1}));
  EXPECT_FALSE(Navigation::FindNearest({Math::kNaN, 0, 0}, 2));

  // The filter and the reported area are bit masks: area 3 is 1 << 3 = 8. The ground is far
  // nearer, so the mask alone makes the terrace the answer.
  const std::optional<NavHit> terrace = Navigation::FindNearest(kStart, Math::kInfinity, {8});
  ASSERT_TRUE(terrace);
  EXPECT_EQ(terrace->area, 8);
  EXPECT_NEAR(terrace->position.y, 2, 0.15f);

  // No frame runs after this, so the mesh must be gone for queries and agents at once.
  Find("Yard")->SetActive(false);
  EXPECT_FALSE(Navigation::FindNearest(kStart, 2));
  EXPECT_FALSE(agent->IsOnMesh());
}

TEST_F(NavigationTest, PathsAreCompletePartialOrInvalid) {
  const NavPath round = Navigation::FindPath(kStart, {5, 0, 0});
  EXPECT_EQ(round.status, NavPathStatus::Complete);
  ASSERT_GE(round.corners.size(), 3u);
  // The wall ends at z = 6, so the first turn has to lie beyond it.
  EXPECT_GT(round.corners[1].z, 6.0f);
  EXPECT_TRUE(IsNear(round.corners.back(), {5, 0, 0}, 0.01f));

  EXPECT_EQ(Navigation::FindPath(kStart, kTerrace).status, NavPathStatus::Complete);
  // The lift is the one way to the loft, so this also shows that a link can be taken from its end
  // to its start.
  EXPECT_EQ(Navigation::FindPath(kLoft, kStart).status, NavPathStatus::Complete);
  // A goal off the mesh still gives a path part of the way, while a start off the mesh gives none.
  EXPECT_EQ(Navigation::FindPath(kStart, {40, 0, 0}).status, NavPathStatus::Partial);
  EXPECT_EQ(Navigation::FindPath({40, 0, 0}, kStart).status, NavPathStatus::Invalid);

  // A kept path is found again in its own room, and emptied where there is none.
  NavPath kept = Navigation::FindPath(kStart, {5, 0, 0});
  EXPECT_EQ(CountAllocations([&] { Navigation::FindPath(kStart, {5, 0, 0}, kept); }), 0);
  EXPECT_EQ(kept.corners, round.corners);
  Navigation::FindPath({40, 0, 0}, kStart, kept);
  EXPECT_EQ(kept.status, NavPathStatus::Invalid);
  EXPECT_TRUE(kept.corners.empty());
  Find("Lift")->SetActive(false);
  EXPECT_EQ(Navigation::FindPath(kStart, kLoft).status, NavPathStatus::Partial);
}

TEST_F(NavigationTest, ADetachedAgentRoundsTheWallWaitsAtTheLiftAndGoesOn) {
  agent->movesTransform = false;
  Transform& root = *agent->GetTransform();
  int frame = 0;
  const auto follow = [&] {
    // The agent just supplies a velocity here. The test moves the transform and then reports the
    // place back, so that the agent plans on from where the walker really is.
    root.Translate(agent->GetVelocity() * Time::kSimulatedFrame);
    agent->SetNextPosition(root.GetPosition());
    // The goal flips between two places 0.02 apart, so it changes in every frame. The agent has to
    // keep a path through this and go on making progress.
    EXPECT_TRUE(agent->SetDestination(kLoft + Vec3(0.02f, 0, 0) * (++frame % 2)));
    EXPECT_TRUE(agent->HasPath());
    EXPECT_FALSE(Math::Abs(GetPosition().x) < 0.5f && GetPosition().z < 6) << "in the wall";
  };
  ASSERT_TRUE(RunUntil([&] { return follow(), agent->IsOnLink(); }, 15));
  EXPECT_EQ(agent->GetCrossing().link, Find<NavLink>("Lift"));
  EXPECT_TRUE(IsNear(agent->GetCrossing().to, {6, 5, -4}, 0.05f));
  // Nothing crosses the link for a detached agent, so it has to stay on it, close to the near end,
  // until it is told otherwise.
  EXPECT_FALSE(RunUntil([&] { return follow(), !agent->IsOnLink(); }, 1));
  EXPECT_LT(Distance(GetPosition(), {6, 0, -4}), 0.6f);

  // The walker is put at the far end first, and CompleteLink then lets the agent go on from there.
  root.SetPosition(agent->GetCrossing().to);
  agent->CompleteLink();
  EXPECT_TRUE(RunUntil([&] { return follow(), IsAt(kLoft); }));
}

TEST_F(NavigationTest, AnAgentClimbsCrossesAndStopsByItself) {
  agent->crossesLinks = true;
  // The last leg is fast: at 75 and 72 frames a second a full step is over 1, four times the
  // tolerance of IsAt, so the agent must not shoot past the goal.
  for (const auto& [goal, speed] : {std::pair(kTerrace, 3.5f), {kLoft, 3.5f}, {kStart, 75.0f}}) {
    agent->speed = speed;
    ASSERT_TRUE(agent->SetPath(Navigation::FindPath(GetPosition(), goal)));
    EXPECT_TRUE(RunUntil([&] { return IsAt(goal); }, 20)) << goal.x;
    // Waiting on after the arrival catches an agent that drifts away or swings about the goal.
    RunSeconds(0.5f);
    EXPECT_TRUE(IsAt(goal));
    EXPECT_EQ(agent->GetVelocity(), Vec3::Zero());
  }
  EXPECT_FALSE(agent->Warp({50, 0, 0}));
  EXPECT_TRUE(agent->Warp(kLoft));
  EXPECT_FALSE(agent->HasPath());
  RunFrames();
  EXPECT_TRUE(IsAt(kLoft));
}

TEST_F(NavigationTest, AnAgentGoesRoundObstaclesButNotItsOwn) {
  // This obstacle is a child of the agent and moves with it, so heeding it would block each path
  // at its start.
  SceneObject::Create("Own", agent->GetTransform())->AddComponent<NavObstacle>();
  const Ref<NavObstacle> obstacle = Spawn<NavObstacle>();
  obstacle->size = {2, 2, 1};
  const struct {
    NavObstacleShape shape;
    // The obstacle stands at x and the agent walks along walkX. The last box covers -2.6 to -0.6
    // and leaves 0.4 to the wall's face at -0.2, so the agent has to take the longer way round.
    float x, walkX;
  } cases[] = {{NavObstacleShape::Cylinder, -5, -5},
               {NavObstacleShape::Box, -5, -5},
               {NavObstacleShape::Box, -1.6f, -1.4f}};  // the nearer side is shut by the wall
  for (const auto& [shape, x, walkX] : cases) {
    obstacle->shape = shape;
    obstacle->GetTransform()->SetPosition({x, 1, -4});
    agent->Warp({walkX, 0, 0});
    agent->SetDestination({walkX, 0, -8});
    EXPECT_TRUE(RunUntil([&] {
      // Checked inside the condition, so that it covers the way and not just the place where the
      // agent ends.
      EXPECT_GT(Distance(GetPosition(), {x, 0, -4}), 0.98f);
      return IsAt({walkX, 0, -8});
    })) << x;
  }
}

TEST_F(NavigationTest, ASurfaceWithNothingToWalkOnSaysSo) {
  ExpectError("nothing is walkable");
  // The surface is spawned bare. Its failure must leave the yard's mesh in place, as the agent
  // shows below.
  Spawn<NavSurface>();
  RunFrames();
  EXPECT_TRUE(agent->IsOnMesh());
}

}  // namespace
}  // namespace vp
