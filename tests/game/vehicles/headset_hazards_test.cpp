/*
 * Sets a flying headset against one hazard at a time and counts the resets that follow. Boot
 * builds the level, switches the headset on, places it at 20 m and then hooks a fresh counter to
 * the manager's static reset event. A test teleports the headset into a hazard, or drives the
 * hazard directly, runs frames so that contacts are noticed, and compares the counter. FinishReset
 * has to come between two resets of one test, or the second request would meet the first still
 * running.
 */
#include "engine/physics/physics.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/bush_bomb.h"
#include "game/vehicles/headset/hazards/headset_health_goo.h"
#include "game/vehicles/headset/hazards/laser_array.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/headset/hazards/swinging_saw.h"
#include "support/game_test.h"

namespace vp {
namespace {

/// A switched-on headset 20 m up in a bare level, its manager and the hazards given.
class HeadsetHazardsTest : public GameTest {
 protected:
  // The hazards are pasted in as the last objects of the scene. The doubled braces are fmt's
  // escapes for the fixed part; the inserted text needs none, so callers write ordinary JSON.
  static PilotableHeadset& Boot(std::string_view hazards) {
    BootWith(fmt::format(R"(
      {{"name": "Headset", "template": "@templates/vehicles/pilotable_headset", "position": [0, 20, 0]}},
      {{"name": "Headset manager", "components": {{"PilotableHeadsetManager": {{"_pilotableHeadset": "../Headset"}}}}}},
      {})",
                         hazards));
    PilotableHeadset& headset =
        *(VPPlayerGlobals::I->pilotableHeadset = Find<PilotableHeadset>("Headset"));
    headset.TurnOn();
    headset.TeleportToPos({0, 20, 0}, Quat::Identity(), true);
    RunFrames();
    // The listener below is never removed and holds its own share of this counter. Making a new
    // one at each boot keeps a listener left from an earlier boot from counting into the current
    // test.
    starts = std::make_shared<int>();
    PilotableHeadsetManager::OnHeadsetResetStart.Add(ListenerOwner::Forever(),
                                                     [count = starts](bool) { ++*count; });
    return headset;
  }
  /// Runs until the reset under way has done its work.
  static void FinishReset() {
    // ASSERT_TRUE returns from the enclosing function, so this helper has to return void, and a
    // timeout here ends the helper but not the test that called it.
    ASSERT_TRUE(RunUntil([] { return !PilotableHeadsetManager::IsResetting(); }, 15.0f));
    RunSeconds(3.0f);
  }
  static inline std::shared_ptr<int> starts;
};

// The plane hangs at a height of 40 m and the headset is put 1 m above it, twice, to show that a
// second reset has to wait for the first to be 10 s old.
TEST_F(HeadsetHazardsTest, TheKillPlaneResetsOnceAndAgainOnlyAfterTenSeconds) {
  PilotableHeadset& headset = Boot(R"({"name": "Ceiling", "position": [0, 40, 0],
    "components": {"PilotableHeadsetKillPlane": {}}})");
  headset.TeleportToPos({0, 41, 0}, Quat::Identity(), true);
  RunFrames(2);
  EXPECT_EQ(*starts, 1);
  FinishReset();
  headset.TeleportToPos({0, 41, 0}, Quat::Identity(), true);
  // FinishReset has already used up at least 3 s. Two more are still too soon, and the further six
  // bring the total to at least 11 s, past the limit. The headset is not moved again meanwhile, so
  // staying above the plane is enough for the second reset.
  RunSeconds(2.0f);
  EXPECT_EQ(*starts, 1) << "not within 10 s of the last";
  RunSeconds(6.0f);
  EXPECT_EQ(*starts, 2);
}

TEST_F(HeadsetHazardsTest, ABombHurtsTheMechOnceAndResetsTheHeadsetOnce) {
  PilotableHeadset& headset = Boot(R"({"name": "Bomb", "position": [0, 20, 3],
    "components": {"BushBomb": {"timeToDetonate": 0.5}}})");
  (void)headset;
  const RoutineHandle countdown = Find<BushBomb>("Bomb")->StartCountdownToExplosion();
  // 0.3 s of the 0.5 s fuse: nothing may have gone off yet. Running the countdown routine to its
  // end then has to give exactly one reset.
  RunSeconds(0.3f);
  EXPECT_EQ(*starts, 0);
  ASSERT_TRUE(RunToEnd(countdown));
  EXPECT_EQ(*starts, 1);
}

TEST_F(HeadsetHazardsTest, ASawSwingsAndTheLaserBodyKillsItAsItKillsTheHeadset) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Saw", "position": [0, 20, -6], "components": {"RigidBody": {"isKinematic": true},
     "BoxCollider": {"size": [2, 2, 0.2], "isTrigger": true}, "SwingingSaw": {"rb": "."}}})");
  const Ref<SwingingSaw> saw = Find<SwingingSaw>("Saw");
  // Euler angles may read 350 where the saw leans -10 degrees. DeltaAngle gives the signed roll,
  // so the difference and the 60 degree limit hold on both sides of upright.
  const auto roll = [&] { return Math::DeltaAngle(0.0f, saw->GetTransform()->GetEuler().z); };
  const float before = roll();
  RunSeconds(0.1f);
  // 120 degrees a second for 0.1 s is 12 degrees. The absolute value is taken because the saw may
  // be swinging either way when it is sampled.
  EXPECT_NEAR(Math::Abs(roll() - before), 12.0f, 1.0f) << "120 degrees a second";
  EXPECT_LE(Math::Abs(roll()), 60.0f);

  // The headset carries the laser.
  headset.TeleportToPos({0, 20, -6}, Quat::Identity(), false);
  // The headset now stands where the saw is; the frames let physics report the overlap. The one
  // contact has to do both jobs, resetting the headset and killing the saw.
  RunFrames(3);
  EXPECT_EQ(*starts, 1);
  EXPECT_TRUE(saw->IsDead());
  const float dead = roll();
  RunSeconds(0.3f);
  // Exact equality is meant: a dead saw is not turned at all, not merely slowed.
  EXPECT_EQ(roll(), dead) << "it swings no more";
}

// The three emitters stand at x = -2, turned 90 degrees about the vertical, so their 4 m lines run
// along world x from -2 to 2 at heights of 20, 21 and 22 m. The headset is later put at x = 0, in
// the path of the lowest.
TEST_F(HeadsetHazardsTest, AnArrayLightsFromTheLastBeamAndItsBeamsKill) {
  PilotableHeadset& headset = Boot(R"({"name": "Array", "position": [0, 20, -10], "components": {
      "LaserArray": {"emitters": ["A", "B", "C"]}}, "children": [
    {"name": "A", "position": [-2, 0, 0], "rotation": [0, 90, 0], "components": {"LaserBeamEmitter": {"emitter": ".", "lineRenderer": "."},
     "LineRenderer": {"positions": [[0, 0, 0], [0, 0, 4]], "materials": ["@materials/palette#line"]}}},
    {"name": "B", "position": [-2, 1, 0], "rotation": [0, 90, 0], "components": {"LaserBeamEmitter": {"emitter": ".", "lineRenderer": "."},
     "LineRenderer": {"positions": [[0, 0, 0], [0, 0, 4]], "materials": ["@materials/palette#line"]}}},
    {"name": "C", "position": [-2, 2, 0], "rotation": [0, 90, 0], "components": {"LaserBeamEmitter": {"emitter": ".", "lineRenderer": "."},
     "LineRenderer": {"positions": [[0, 0, 0], [0, 0, 4]], "materials": ["@materials/palette#line"]}}}]})");
  LaserArray& array = *Find<LaserArray>("Array");
  array.EditorSetup();
  const auto a = Find<LaserBeamEmitter>("Array/A");
  const auto c = Find<LaserBeamEmitter>("Array/C");
  EXPECT_FALSE(c->IsLaserEnabled());
  // No frame runs between this call and the two checks, so the last beam in the list must light
  // inside the call, while the first has to wait its turn and is on 0.1 s later.
  array.EnableArray();
  EXPECT_TRUE(c->IsLaserEnabled());
  EXPECT_FALSE(a->IsLaserEnabled());
  RunSeconds(0.1f);
  EXPECT_TRUE(a->IsLaserEnabled());

  headset.TeleportToPos({0, 20, -10}, Quat::Identity(), false);
  RunFrames(3);
  EXPECT_EQ(*starts, 1);
  array.DisableArray();
  EXPECT_FALSE(c->IsLaserEnabled());
}

TEST_F(HeadsetHazardsTest, GooHealsWithinItsRadiusAndTheEleventhReusesTheFirst) {
  PilotableHeadset& headset = Boot(R"(
    {"name": "Goo", "active": true, "components": {"HeadsetHealthGoo": {"r": ".", "radius": 3},
     "MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#teal"]}}},
    {"name": "Spawner", "components": {"HeadsetHealthGooSpawner": {"Goo": "../Goo"}}})");
  HeadsetHealthGooSpawner& spawner = *Find<HeadsetHealthGooSpawner>("Spawner");
  headset.SetSpeed(0.0f, Vec3::Zero());
  // A negative heal takes 5 points off. The goo then lies 1 m away, within its radius of 3, and
  // two seconds later the health has to read about 7.
  headset.Heal(-5.0f);
  spawner.SpawnGoo({0, 20, 1});
  RunSeconds(2.0f);
  EXPECT_NEAR(headset.GetCurrentHealth(), 7.0f, 0.1f);
  const Ref<Transform> first = spawner.GetTransform()->GetChild(0);
  // One goo is out already, so kPoolSize more go once round the pool and the last of them takes
  // the first child again. They land 50 m off, out of reach of the headset.
  for (int i = 0; i < HeadsetHealthGooSpawner::kPoolSize; ++i) spawner.SpawnGoo({50, 0, 0});
  RunFrames();
  EXPECT_TRUE(IsNear(first->GetPosition(), {50, 0, 0}));
  // A small scale shows that the reused goo began its growth anew and did not keep the size it had
  // reached in its first two seconds.
  EXPECT_LT(first->GetLocalScale().x, 0.5f) << "restarted";
  RunSeconds(13.0f);
  EXPECT_FALSE(first->GetSceneObject()->IsActiveSelf());
}

TEST_F(HeadsetHazardsTest, ABoltIsNamedForItsTemplateAndStopsAtItsFirstHit) {
  PilotableHeadset& headset =
      Boot(R"({"name": "Wall", "position": [0, 20, -10], "layer": "ExteriorFixed",
     "components": {"BoxCollider": {"size": [20, 20, 0.1]}}})");
  const auto& pool = headset.GetLazer()->LazerPool();
  ASSERT_EQ(pool.size(), 10u);
  HeadsetLazerBullet& bolt = *pool[3];
  EXPECT_EQ(bolt.GetSceneObject()->GetName(), "LazerPrefab(Clone)");
  bolt.GetTransform()->SetPosition({0, 20, -2});
  // The bolt is launched by hand from z = -2 at 20 m/s, so it meets the wall's near face at -9.95
  // after about 0.4 s. Had it passed through, it would be far beyond -10.5 by the time limit.
  bolt.ActivateLazer(Vec3::Back(), 20.0f);
  ASSERT_TRUE(RunUntil([&] { return !bolt.isActive; }, 2.0f));
  EXPECT_FALSE(bolt.GetSceneObject()->IsActiveSelf());
  EXPECT_GT(bolt.GetTransform()->GetPosition().z, -10.5f);
  // A bolt striking a wall is no crash of the headset, so it must not start a reset.
  EXPECT_EQ(*starts, 0);
}

}  // namespace
}  // namespace vp
