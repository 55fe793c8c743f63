/*
 * Launches steam balls from two spawners and drains a steam surface with the shop vac, checking
 * position, life, heat and health after measured times. A ball leaves its spawner, flies straight
 * until its life runs out or it meets a wall or the mech, and then goes to a static free list from
 * which a later launch takes it again. That list is shared between spawners, and one that wakes
 * empties it. The region test keeps draining and refilling running against each other, so its
 * expected values are net rates.
 */
#include "engine/scene/prelude.h"
#include "game/chapters/spa/steam/steam_manager.h"
#include "game/enemies/robots/spa/spa_steam_projectile.h"
#include "game/enemies/robots/spa/steam_surface_region.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/game_test.h"

namespace vp {
namespace {

// A spawner 8 m in front of the mech, facing it, and one beside it facing away along +x.
constexpr char kSpawners[] = R"(
  {"name": "Facing spawner", "position": [0, 1.5, 8], "rotation": [0, 180, 0], "components": {
    "SpaSteamProjectileSpawner": {"steamBallTemplate": "@templates/enemies/spa/steam_ball",
                                  "steamEmitSFX": {"sound": "@sounds/hiss_loop"}}}},
  {"name": "Side spawner", "position": [20, 1.5, 20], "rotation": [0, 90, 0], "components": {
    "SpaSteamProjectileSpawner": {"steamBallTemplate": "@templates/enemies/spa/steam_ball",
                                  "steamEmitSFX": {"sound": "@sounds/hiss_loop"}}}})";

class SpaSteamTest : public GameTest {
 protected:
  /// The ball just launched: the one with the most life left.
  static Ref<SpaSteamProjectile> Launch(std::string_view spawner) {
    Find<SpaSteamProjectileSpawner>(spawner)->SpawnSteam();
    Ref<SpaSteamProjectile> newest;
    // The life timer counts down from 3, so the ball launched last has the highest value. Balls
    // with equal timers are not told apart, as the first one found is kept, so a frame must run
    // between two launches. The result is null if the spawner has no live ball.
    for (const Ref<SpaSteamProjectile>& ball : FindAllInScenes<SpaSteamProjectile>()) {
      if (ball->IsAlive() && ball->GetSpawner() == Find<SpaSteamProjectileSpawner>(spawner) &&
          (!newest || ball->GetLifeTimer() > newest->GetLifeTimer()))
        newest = ball;
    }
    return newest;
  }
};

TEST_F(SpaSteamTest, ABallFliesItsLifeThenPuffsAndTheNextLaunchReusesIt) {
  BootWith(kSpawners);
  const Ref<SpaSteamProjectile> first = Launch("Side spawner");
  ASSERT_TRUE(first);
  // Takes one frame off the first ball's timer, so that Launch can tell the second from it.
  RunFrames();
  const Ref<SpaSteamProjectile> second = Launch("Side spawner");
  EXPECT_NE(first, second) << "nothing spent yet: a new one";
  RunSeconds(1.0f);
  // The ball starts at x 20 and flies along +x at about 6 m a second, which puts it near 26 after
  // one second.
  EXPECT_NEAR(first->GetTransform()->GetPosition().x, 26.0f, 0.3f);
  EXPECT_TRUE(second->IsAlive()) << "balls pass through each other";
  // Brings the flight to 3.1 s, past the 3 s of life of both balls, although the second started a
  // frame later.
  RunSeconds(2.1f);
  EXPECT_FALSE(first->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(SpaSteamProjectileSpawner::GetFreeList().size(), 2u);
  const Ref<SpaSteamProjectile> again = Launch("Side spawner");
  // Of the two spent balls the one that ended first is taken first, and it comes back at the
  // spawner with its whole life.
  EXPECT_EQ(again, first);
  EXPECT_TRUE(IsNear(again->GetTransform()->GetPosition(), Vec3(20, 1.5, 20)));
  EXPECT_EQ(again->GetLifeTimer(), 3.0f);
  // A launch that reuses a ball is logged like one that makes a new one.
  EXPECT_EQ(CountLogged("steam spawned"), 3);
}

TEST_F(SpaSteamTest, AWallPuffsABallAndAPlainObjectLetsItThrough) {
  BootWith(std::string(kSpawners) + R"(,
    {"name": "Steam wall", "layer": "ExteriorFixed", "position": [24, 1.5, 20], "components": {"BoxCollider": {"size": [0.2, 3, 3]}}},
    {"name": "Steam screen", "layer": "Default", "position": [22, 1.5, 20], "components": {"BoxCollider": {"size": [0.2, 3, 3]}}})");
  const Ref<SpaSteamProjectile> ball = Launch("Side spawner");
  // At 6 m a second the screen at x 22 is passed after about 0.33 s, and the near face of the
  // wall, at 23.9, is reached after about 0.65 s. The two waits end at 0.5 s and 0.9 s, on either
  // side of the wall.
  RunSeconds(0.5f);
  EXPECT_TRUE(ball->IsAlive()) << "through the screen on layer 0";
  RunSeconds(0.4f);
  EXPECT_FALSE(ball->IsAlive());
  EXPECT_LT(ball->GetTransform()->GetPosition().x, 24.0f);
}

TEST_F(SpaSteamTest, ABallThatHitsTheMechHeatsItOnceAndIsGone) {
  BootWith(kSpawners);
  ASSERT_TRUE(Duzu9000::i);
  const float heatBefore = Duzu9000::i->coreHeat;
  int steamHits = 0;
  // The scene places no SteamManager itself, so the hit signal is checked just when one exists;
  // the heat is checked in either case.
  if (SteamManager::i)
    SteamManager::i->OnSteamHitMech.Add(ListenerOwner::Forever(), [&] { ++steamHits; });
  const Ref<SpaSteamProjectile> ball = Launch("Facing spawner");
  ASSERT_TRUE(RunUntil([&] { return !ball->IsAlive(); }, 3.0f));
  // Having left z 8 shows that the ball flew towards the mech and did not end at its spawner.
  EXPECT_LT(ball->GetTransform()->GetPosition().z, 7.9f);
  EXPECT_EQ(Duzu9000::i->coreHeat, heatBefore + 10.0f);
  // Half a second later the heat is still exactly ten higher: the ball has not struck again.
  RunSeconds(0.5f);
  EXPECT_EQ(Duzu9000::i->coreHeat, heatBefore + 10.0f);
  if (SteamManager::i) EXPECT_EQ(steamHits, 1);
}

TEST_F(SpaSteamTest, ASpawnerThatWakesLaterStartsTheFreeListAfresh) {
  BootWith(kSpawners);
  Launch("Side spawner");
  RunSeconds(3.2f);
  EXPECT_EQ(SpaSteamProjectileSpawner::GetFreeList().size(), 1u);
  // The new spawner's waking alone must empty the list; nothing is launched from it.
  LoadObjects(R"({"name": "Late spawner", "components": {"SpaSteamProjectileSpawner": {
    "steamBallTemplate": "@templates/enemies/spa/steam_ball"}}})");
  EXPECT_TRUE(SpaSteamProjectileSpawner::GetFreeList().empty());
}

TEST_F(SpaSteamTest, AFiveByFiveByOneRegionEmptiesInASecondAndRefillsAtHalfSpeed) {
  BootWith(R"({"name": "Steam patch", "position": [10, 0.5, 10], "components": {
    "BoxCollider": {"isTrigger": true, "size": [5, 1, 5]},
    "SteamSurfaceRegion": {"Width": 5, "Depth": 5, "Height": 1, "BoxCol": "."}}})");
  const Ref<SteamSurfaceRegion> region = Find<SteamSurfaceRegion>("Steam patch");
  ShopVacTool& vac = *VPGlobals::GetMech()->vacuumTool;
  // Half a second drains half; the refill meanwhile adds at half speed every other frame.
  for (int frame = 0; frame < 36; ++frame) {
    region->OnVacuumSuck(vac, 1.0f);
    RunFrames();
  }
  // 36 frames are half a second: 1 - 0.5 drained + 0.125 refilled = 0.625. The refill is half the
  // speed on half the frames, a quarter of the draining rate.
  EXPECT_NEAR(region->GetHealth(), 0.625f, 0.02f);
  // The missing 0.375 comes back at 0.5 a second in 0.75 s, so one second is enough, and the
  // health stops at exactly 1.
  RunSeconds(1.0f);  // left alone: half the draining speed
  EXPECT_EQ(region->GetHealth(), 1.0f);
  RunSeconds(0.5f);
  for (int frame = 0; frame < 18; ++frame) {  // the finished refill starts again
    region->OnVacuumSuck(vac, 1.0f);
    RunFrames();
  }
  // 18 frames are a quarter of a second: 1 - 0.25 + 0.0625 = 0.8125, the same net rate as in the
  // first round.
  EXPECT_NEAR(region->GetHealth(), 0.8125f, 0.02f);
  RunSeconds(0.8f);
  EXPECT_EQ(region->GetHealth(), 1.0f);

  int frames = 0;
  // The depletion test comes first, so the frame that finds the region empty is not counted. The
  // limit of 200 ends the loop if the region never empties.
  while (!region->GetIsDepleted() && frames++ < 200) {
    region->OnVacuumSuck(vac, 1.0f);
    RunFrames();
  }
  // Draining at 1 and refilling at 0.25 leaves 0.75 a second, so a full region lasts 4/3 s, or 96
  // frames of 1/72 s.
  EXPECT_NEAR(frames, 96, 3) << "four thirds of a second with the refill";
  EXPECT_EQ(region->GetHealth(), 0.0f);
  // Two seconds at half speed would refill the region completely, so a health of 0 shows that the
  // refill has stopped.
  RunSeconds(2.0f);
  EXPECT_EQ(region->GetHealth(), 0.0f) << "an emptied region stays empty";
  EXPECT_TRUE(region->GetIsDepleted()) << "stays marked";
}

}  // namespace
}  // namespace vp
