/*
 * Exercises the stages of the mind sequence apart from one another: scrolling target segments, the
 * progress display, the key and lock, the pong lanes, the ropes and the rope bridge, the flock and
 * the brick wall. Most tests boot just the JSON objects their stage needs, while one loads the
 * bundled scene to see that its level manager fills its pool. Controllers are driven through their
 * public calls and fields in place of hand input, such as Hit, Trigger or the grabbed flag. Frames
 * then run, because the controllers take up those changes in their updates.
 */
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "game/objects/object/vp_object.h"
#include "game/vehicles/mind/mind_flock.h"
#include "game/vehicles/mind/mind_manager.h"
#include "game/vehicles/mind/mind_pong.h"
#include "game/vehicles/mind/mind_rooms.h"
#include "game/vehicles/mind/mind_ropes.h"
#include "game/vehicles/mind/mind_targets.h"
#include "game/vehicles/mind/mind_wall.h"
#include "support/game_test.h"

namespace vp {
namespace {

/// Two segment templates of one target each; the player stands at the origin and the segments
/// start 20 m ahead.
constexpr std::string_view kMind = R"(
  {"name": "Mind anchor", "components": {"Mind_PlayerControls": {}}},
  {"name": "Mind display", "components": {"Mind_UI": {"goal": "Goal", "player": "Marker", "objectives": "Objectives",
      "line": "Line:LineRenderer", "lineSegments": 8}},
   "children": [{"name": "Goal"}, {"name": "Marker"}, {"name": "Objectives"},
     {"name": "Line", "components": {"LineRenderer": {"materials": ["@materials/palette#line"]}}}]},
  {"name": "Mind templates", "active": false, "children": [
    {"name": "Segment one", "components": {"Mind_LevelSegment": {}}, "children": [{"name": "Target", "components": {"Mind_Target": {}}}]},
    {"name": "Segment two", "components": {"Mind_LevelSegment": {}}, "children": [{"name": "Target", "components": {"Mind_Target": {}}}]}]},
  {"name": "Mind spawn", "position": [0, 0, 20]},
  {"name": "Mind obstacles"},
  {"name": "Mind level", "components": {"Mind_LevelManager": {"segments": ["#Segment one", "#Segment two"],
      "scrollSpeed": 10, "spawnPoint": "#Mind spawn", "obstacleParent": "#Mind obstacles"}}},
  {"name": "Mind", "components": {"Mind_Manager": {"levelManager": "#Mind level", "UI": "#Mind display"}}})";

using MindTest = GameTest;

// Segments are taken from the end of the template list toward its start. A lost segment is
// repeated, and only a won one moves the index on: with two templates it stays at 1 after the miss
// and goes to 0 after the hit.
TEST_F(MindTest, SegmentsPlayLastToFirstAndALostOneFlickersAndComesAgain) {
  BootWith(kMind);
  Mind_LevelManager& level = *Find<Mind_LevelManager>("Mind level");
  ASSERT_FALSE(level.GetLevelPool().empty());
  const Ref<Mind_LevelSegment> first = level.GetLevelPool()[0];
  EXPECT_EQ(first->GetSceneObject()->GetName(), "Segment two");
  // It passes the player, its target unstruck.
  ASSERT_TRUE(RunUntil([&] { return first->IsComplete(); }, 5.0f));
  Mind_UI& display = *Find<Mind_UI>("Mind display");
  EXPECT_TRUE(display.IsFreakingOut());
  // The index still points at the template just lost, so the same one is due again.
  EXPECT_EQ(level.GetCurLevelSegment(), 1);
  // The flicker is on when the segment is lost and has to be over 0.4 s later, by itself.
  RunSeconds(0.4f);
  EXPECT_FALSE(display.IsFreakingOut());
  // Nothing has been won yet, so no pooled segment may come from the first template.
  for (const Ref<Mind_LevelSegment>& segment : level.GetLevelPool()) {
    EXPECT_EQ(segment->GetSceneObject()->GetName(), "Segment two");
  }

  // Struck, the next template in line is the first.
  const auto pending = std::ranges::find_if(
      level.GetLevelPool(), [](const auto& segment) { return !segment->IsComplete(); });
  // The pool can still hold the segment that was lost. Striking that one would prove nothing, so
  // one that is not yet complete has to be found first.
  ASSERT_NE(pending, level.GetLevelPool().end());
  const Ref<Mind_LevelSegment> struck = *pending;
  // The segment has a single target, so this one hit is enough to win it. It still completes only
  // as it scrolls past, hence the wait.
  struck->GetSceneObject()->FindInChildren<Mind_Target>()->Hit();
  ASSERT_TRUE(RunUntil([&] { return struck->IsComplete(); }, 5.0f));
  EXPECT_TRUE(struck->IsWon());
  EXPECT_EQ(level.GetCurLevelSegment(), 0);
}

TEST_F(MindTest, TheProgressMarkerRestsAtEachStagesShareOfTheWay) {
  BootWith(kMind);
  Mind_Manager& manager = *Find<Mind_Manager>("Mind");
  for (const auto stage : {Mind_Manager::MergeState::targets, Mind_Manager::MergeState::pong,
                           Mind_Manager::MergeState::jumprope, Mind_Manager::MergeState::end}) {
    manager.SwitchState(stage);
    // The marker travels to its place over time; five seconds let it settle to within the 0.001
    // tolerance.
    RunSeconds(5.0f);
    // The marker's local x runs from -1 to 1, and this maps it to 0 to 1. A stage of value 2
    // should rest at x = 1/3, which gives (1/3 + 1) / 2 = 0.667, two thirds of the way.
    const float share = (Find("Mind display/Marker")->GetTransform()->GetLocalPosition().x + 1) / 2;
    EXPECT_NEAR(share, static_cast<float>(stage) / 3.0f, 1e-3f);
  }
}

// The key starts 3 cm from the lock, outside the 2.5 cm reach, and is then moved to 2 cm, inside
// it. The two distances bracket the limit, so a change to the reach beyond them shows here.
TEST_F(MindTest, AKeySnapsIntoItsLockOnlyWithinTwoAndAHalfCentimetres) {
  BootWith(R"({"name": "Mind lock", "position": [0, 1, 2], "components": {"Mind_Lock": {}}},
    {"name": "Mind key", "position": [0.03, 1, 2], "components": {"RigidBody": {"useGravity": false},
      "BoxCollider": {"size": 0.02}, "VPObject": {}, "Mind_Key": {"target": "#Mind lock"}}})");
  int unlocked = 0;
  Mind_Lock& lock = *Find<Mind_Lock>("Mind lock");
  lock.onUnlocked.Add(lock, [&] { ++unlocked; });
  Mind_Key& key = *Find<Mind_Key>("Mind key");
  RunFrames(3);
  EXPECT_FALSE(key.IsUsed());
  // Transform and rigid body are both set to the new place, so that neither pulls the key back to
  // where the other still has it.
  key.GetTransform()->SetPosition({0.02f, 1, 2});
  key.GetObject()->rb->SetPosition({0.02f, 1, 2});
  RunFrames(2);
  EXPECT_TRUE(key.IsUsed());
  EXPECT_TRUE(key.GetObject()->ungrabbable);
  RunSeconds(1.0f);
  // A full second has passed since the key went in, so a lock that raised its event each frame
  // would have counted far more than one.
  EXPECT_EQ(unlocked, 1);
  // The used key comes to rest 1 cm beyond the lock's own position along z, not right on it.
  EXPECT_TRUE(IsNear(key.GetTransform()->GetPosition(), {0, 1, 2.01f}, 1e-3f));
}

TEST_F(MindTest, TheBundledMindRunsItsTargets) {
  BootToLevel("scenes/SCN_Mind");
  RunSeconds(2.0f);
  EXPECT_FALSE(Find<Mind_LevelManager>("Mind level")->GetLevelPool().empty());
}

TEST_F(MindTest, PongMissesCostTheLaneAndAMatchingKickPaysIt) {
  BootWith(
      R"({"name": "Pong", "components": {"Mind_Pong": {"spawnPoint": "Far end", "lanes": ["#Lane 0"],
      "projectile": "#Note", "buttons": "Buttons", "noteSpeeds": [2, 3]}},
    "children": [
      {"name": "Far end", "position": [0, 0, 20]},
      {"name": "Lane 0", "components": {"Mind_PongLane": {"lineSegments": 10, "l": ":LineRenderer"},
        "LineRenderer": {"materials": ["@materials/palette#line"]}}},
      {"name": "Buttons", "children": [
        {"name": "Button 0", "components": {"Mind_PongButton": {"lane": "#Lane 0"}, "SpriteRenderer": {}}},
        {"name": "Button 1", "components": {"Mind_PongButton": {"lane": "#Lane 0"}, "SpriteRenderer": {}}}]},
      {"name": "Note templates", "active": false, "children": [
        {"name": "Note", "components": {"Mind_PongProjectile": {}, "SpriteRenderer": {}}}]}]})");
  Mind_PongLane& lane = *Find<Mind_PongLane>("Lane 0");
  Mind_PongButton& button = *Find<Mind_PongButton>("Button 0");
  // The scene gives neither button a note type, yet the second button under the same parent has to
  // end up with type 1.
  EXPECT_EQ(Find<Mind_PongButton>("Button 1")->noteType, 1);
  // No note is on its way, so each press is a miss. The first leaves the centre at 5, the second
  // at 0, and the third must keep it at 0 and not take it below.
  for (const float expected : {5.0f, 0.0f, 0.0f}) {
    button.Trigger();
    RunFrames();
    EXPECT_EQ(lane.center, expected);
  }
  lane.SpawnProjectile(0, false);
  // The note needs a moment on its way before it is kicked. The press then has to put exactly one
  // projectile on the player's stack.
  RunSeconds(0.5f);
  button.Trigger();
  ASSERT_EQ(lane.playerProjectileStack.size(), 1u);
  ASSERT_TRUE(RunUntil([&] { return lane.playerProjectileStack.empty(); }, 10.0f));
  // The kicked note and the one it answered are both gone, and the match has raised the centre
  // from 0 back to 5.
  EXPECT_TRUE(lane.enemyProjectileStack.empty());
  EXPECT_EQ(lane.center, 5.0f);
}

TEST_F(MindTest, ARopeRedsAsTheHandLeavesTheGoalsHeightAndCarriesAtMost16Signals) {
  BootWith(
      R"({"name": "Rope", "components": {"Mind_Rope": {"start": "Start", "end": "End", "hand": "Hand",
      "goal": "Goal", "signal": "#Signal", "radius": 0.5, "meshObject": "#Cut look"},
      "LineRenderer": {"materials": ["@materials/palette#line"]}},
    "children": [{"name": "Start", "position": [0, 1, 0]}, {"name": "End", "position": [0, 1, 4]},
      {"name": "Hand", "position": [0, 1, 0]}, {"name": "Goal"}]},
    {"name": "Rope templates", "active": false, "children": [
      {"name": "Signal", "components": {"Mind_Signal": {}}},
      {"name": "Cut look", "components": {"MeshRenderer": {"materials": ["@materials/palette#line"]}}}]})");
  Mind_Rope& rope = *Find<Mind_Rope>("Rope");
  Transform& hand = *Find("Rope/Hand")->GetTransform();
  // The start of the line's gradient stands for the colour of the rope. It is read anew at each
  // call, as the rope recolours itself while frames run.
  const auto shade = [&] { return rope.GetLine()->colorGradient.Evaluate(0.0f); };
  RunFrames(2);
  // The hand takes the goal's present height, so the distance is nothing and the rope is green.
  // Half a metre higher equals the scene's radius of 0.5, where it has to be fully red.
  hand.SetPosition(hand.GetPosition().WithY(Find("Rope/Goal")->GetTransform()->GetPosition().y));
  RunFrames();
  EXPECT_NEAR(shade().g, 1.0f, 0.05f);
  EXPECT_NEAR(shade().r, 0.0f, 0.05f);
  hand.SetPosition(
      hand.GetPosition().WithY(Find("Rope/Goal")->GetTransform()->GetPosition().y + 0.5f));
  RunFrames();
  // The goal rides on the rope, which the signals bend a little.
  EXPECT_NEAR(shade().r, 1.0f, 0.1f);
  EXPECT_NEAR(shade().g, 0.0f, 0.1f);
  // Ten seconds are enough for the rope to fill up with signals. Equality shows both that the
  // limit is reached and that it is not passed.
  RunSeconds(10.0f);
  EXPECT_EQ(rope.GetSignals().size(), static_cast<size_t>(Mind_Rope::kMaxSignals));
  rope.Cut();
  RunFrames();
  // The cut keeps the ribbon as it was drawn; headless, nothing has drawn it.
  const Ref<MeshRenderer> cut = Find<MeshRenderer>("Cut look");
  EXPECT_TRUE(cut->GetSceneObject()->IsActiveInHierarchy());
  EXPECT_TRUE(cut->GetMesh());
}

// The bridge is simulated in a vertical plane: each segment's posNow holds the height in x and the
// world z in y. That is why the ends are compared with (y, z) pairs, and why the sag is read from
// x.
TEST_F(MindTest, TheRopeBridgeKeepsItsEndsOnItsPointsAfterEveryStep) {
  BootWith(
      R"({"name": "Bridge", "components": {"Mind_RopeBridge": {"StartPoint": "A", "EndPoint": "B",
      "lineRenderer": ":LineRenderer", "gravity": -9.8}, "LineRenderer": {"materials": ["@materials/palette#line"]}},
    "children": [{"name": "A", "position": [0, 2, 0]}, {"name": "B", "position": [0, 2, 6]}]})");
  const Mind_RopeBridge& bridge = *Find<Mind_RopeBridge>("Bridge");
  // One second of frames, with the ends checked after each. A solver that lets an end drift for a
  // single step fails at that step, and not only once it has settled.
  for (int step = 0; step < 72; ++step) {
    RunFrames();
    const Vec3 a = Find("Bridge/A")->GetTransform()->GetPosition();
    const Vec3 b = Find("Bridge/B")->GetTransform()->GetPosition();
    // The far end bobs after the step, by at most 2 m/s for a frame.
    ASSERT_EQ(bridge.GetRopeSegments().front().posNow, Vec2(a.y, a.z));
    ASSERT_LE(Distance(bridge.GetRopeSegments().back().posNow, Vec2(b.y, b.z)),
              2.0f / 72.0f + 1e-4f);
  }
  // It sags between them.
  EXPECT_LT(bridge.GetRopeSegments()[50].posNow.x, 2.0f);
}

TEST_F(MindTest, TheFlockWakesOneCreatureASecondAndItComesUpToSpeedInHalfASecond) {
  BootWith(R"({"name": "Flock", "components": {"Mind_BoidController": {"boidTemplate": "#Creature",
      "trellice": "Trellis:MeshRenderer", "target": "Flock target"}},
    "children": [{"name": "Trellis", "position": [0, 1, 4], "components": {"MeshRenderer": {"mesh": "@builtin/quad"}}},
      {"name": "Flock target", "position": [0, 3, 10]}]},
    {"name": "Flock templates", "active": false, "children": [
      {"name": "Creature", "layer": "ExteriorDynamic", "components": {"Mind_Boid": {"velocity": 6},
        "SphereCollider": {"radius": 0.05, "isTrigger": true}}}]})");
  Mind_BoidController& flock = *Find<Mind_BoidController>("Flock");
  // The trellis is a quad, and the flock places one creature on each of its four vertices.
  ASSERT_EQ(flock.boids.size(), 4u);
  const auto awake = [&] {
    return std::ranges::count_if(flock.boids, [](const auto& boid) { return boid->awake; });
  };
  // One a second: the boot took a little over one.
  EXPECT_GE(awake(), 1);
  EXPECT_LE(awake(), 2);
  // A creature still asleep is chosen and woken by hand, so that its wake timer starts at a known
  // moment and not somewhere in the boot.
  const auto asleep =
      std::ranges::find_if(flock.boids, [](const auto& boid) { return !boid->awake; });
  ASSERT_NE(asleep, flock.boids.end());
  const Ref<Mind_Boid> first = *asleep;
  first->awake = true;
  RunSeconds(0.25f);
  // The timer counts a share and not seconds: 0.25 s of the half second is 0.5. After 0.55 s it
  // must read exactly 1, so it stops there and does not run on.
  EXPECT_NEAR(first->wakeTimer, 0.5f, 0.05f);
  RunSeconds(0.3f);
  EXPECT_EQ(first->wakeTimer, 1.0f);

  // Two creatures on one vertex push each other nowhere.
  EXPECT_EQ(first->GetSeparationVector(*first->GetTransform()), Vec3::Zero());
  EXPECT_EQ(first->GetRepulsionVector(first->GetTransform()->GetPosition()), Vec3::Zero());
}

TEST_F(MindTest, TheWallStandsWithTenBricksPulledAndBreaksAtTheEleventh) {
  std::string bricks;
  for (int i = 0; i < 11; ++i) {
    // Writes eleven bricks 0.2 m wide at steps of 0.25 m, with a comma before each but the first.
    // They start kinematic, so the wall stands until it is told to break.
    bricks += fmt::format(R"({}{{"name": "Brick {}", "position": [{}, 0.2, 0], "components": {{
        "RigidBody": {{"isKinematic": true}}, "BoxCollider": {{"size": 0.2}}, "VPObject": {{}}, "Mind_WallBrick": {{}}}}}})",
                          i ? "," : "", i, i * 0.25f);
  }
  BootWith(fmt::format(R"({{"name": "Mirror", "components": {{"MirrorSequenceManager": {{
      "wallTransform": "Wall", "wallProgressBlocker": "Blocker:BoxCollider"}}}},
    "children": [{{"name": "Wall", "active": false, "children": [{}]}},
      {{"name": "Blocker", "components": {{"BoxCollider": {{"size": 2}}}}}}]}})",
                       bricks));
  MirrorSequenceManager& mirror = *Find<MirrorSequenceManager>("Mirror");
  // The wall object is inactive in the scene. The sequence has to reach its wall state before the
  // bricks are pulled.
  ASSERT_TRUE(
      RunUntil([&] { return mirror.GetState() == MirrorSequenceManager::state::wall; }, 3.0f));
  // Setting the flag stands in for a hand's grab. Ten pulled bricks are the most the wall bears,
  // and the eleventh, below, has to bring it down.
  for (int i = 0; i < 10; ++i) Find<Mind_WallBrick>(fmt::format("Brick {}", i))->grabbed = true;
  RunFrames(2);
  EXPECT_EQ(mirror.GetState(), MirrorSequenceManager::state::wall);
  Find<Mind_WallBrick>("Brick 10")->grabbed = true;
  RunFrames(2);
  EXPECT_EQ(mirror.GetState(), MirrorSequenceManager::state::door);
  EXPECT_FALSE(Find<Collider>("Blocker")->IsEnabled());
  // Brick 3 was booted kinematic. The break has to hand the bricks over to physics so that they
  // can fall, and to open the way by switching the blocker off.
  EXPECT_FALSE(Find<RigidBody>("Brick 3")->IsKinematic());
}

}  // namespace
}  // namespace vp
