/*
 * Plays lights from the global enemy light pool and follows their range, position and active state
 * over time. PlayLight takes a free light, places it at a point or on a transform, and runs its
 * range from a start to an end value over a duration; after that the light is switched off and can
 * be handed out again. When none is free, the caller gets nothing back.
 */
#include "engine/render/light.h"
#include "engine/scene/prelude.h"
#include "game/enemies/effects/vp_enemy_light.h"
#include "game/enemies/effects/vp_enemy_light_pool.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

class EnemyLightTest : public GameTest {
 protected:
  void SetUp() override {
    BootToMenu();
    pool = VPGlobals::I->enemyLightPool;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the pool
    // unchecked.
    ASSERT_TRUE(pool);
  }

  static float RangeOf(const Ref<VPEnemyLight>& light) {
    return light->GetSceneObject()->FindComponent<Light>()->range;
  }

  Ref<VPEnemyLightPool> pool;
};

TEST_F(EnemyLightTest, ARangeShrinksOverItsDurationAndTheLightGoesBackOnTime) {
  const Ref<VPEnemyLight> light = pool->PlayLight(Vec3(1, 2, 3), 2.0f, 8.0f, 2.0f, 1.0f);
  ASSERT_TRUE(light);
  EXPECT_TRUE(light->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(IsNear(light->GetTransform()->GetPosition(), Vec3(1, 2, 3)));
  EXPECT_EQ(light->GetSceneObject()->FindComponent<Light>()->intensity, 2.0f);
  const float start = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return Time::Now() - start >= 0.5f; }));
  // Halfway from 8 to 2 is 5. The wait may overshoot by a frame, which at 72 frames a second
  // changes the range by 6 / 72, about 0.08, within the tolerance.
  EXPECT_NEAR(RangeOf(light), 5.0f, 0.1f);
  ASSERT_TRUE(RunUntil([&] { return !light->GetSceneObject()->IsActiveSelf(); }));
  EXPECT_GE(Time::Now() - start, 1.0f);
  EXPECT_LT(Time::Now() - start, 1.0f + 1.5f / 72.0f);  // the first frame at or past the end
  EXPECT_EQ(pool->GetNextAvailableLight(), light);
  EXPECT_EQ(CountAllocations([&] { pool->PlayLight(Vec3(0, 1, 0), 1.0f, 8.0f, 2.0f, 1.0f); }), 0)
      << "a light comes from the pool as it is";
}

TEST_F(EnemyLightTest, WithEveryLightBusyARequestWarnsAndLeavesTheOthersAlone) {
  std::vector<Ref<VPEnemyLight>> busy;
  // PlayLight takes the light that was just looked up, so the loop ends when all are in use. Ten
  // seconds keep them busy, and equal start and end ranges hold each at exactly 4, so that any
  // change by the refused request would show.
  while (const Ref<VPEnemyLight> light = pool->GetNextAvailableLight()) {
    busy.push_back(pool->PlayLight(Vec3(0, 1, 0), 1.0f, 4.0f, 4.0f, 10.0f));
  }
  EXPECT_EQ(busy.size(), 4u);
  EXPECT_FALSE(pool->PlayLight(Vec3(5, 1, 0), 1.0f, 9.0f, 9.0f, 1.0f));
  EXPECT_EQ(CountLogged("enemy light pool was full"), 1);
  for (const Ref<VPEnemyLight>& light : busy) {
    EXPECT_TRUE(IsNear(light->GetTransform()->GetPosition(), Vec3(0, 1, 0)));
    EXPECT_EQ(RangeOf(light), 4.0f);
  }
}

TEST_F(EnemyLightTest, AFollowingLightKeepsUpAndAPointLightStays) {
  const Ref<Transform> target = SceneObject::Create("Flash target")->GetTransform();
  target->SetPosition(Vec3(0, 1, 0));
  const Ref<VPEnemyLight> follower = pool->PlayLight(target, 1.0f, 8.0f, 8.0f, 1.0f);
  const Ref<VPEnemyLight> still = pool->PlayLight(Vec3(3, 1, 0), 1.0f, 8.0f, 8.0f, 1.0f);
  target->SetPosition(Vec3(0, 1, 6));
  RunFrames(2);
  EXPECT_TRUE(IsNear(follower->GetTransform()->GetPosition(), Vec3(0, 1, 6)));
  EXPECT_TRUE(IsNear(still->GetTransform()->GetPosition(), Vec3(3, 1, 0)));
  RunSeconds(1.1f);
  // The light's second is over, so this move must not reach it: it stays at z = 6, where the
  // target was when the light expired.
  target->SetPosition(Vec3(0, 1, -6));
  RunFrames(2);
  EXPECT_FALSE(follower->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(IsNear(follower->GetTransform()->GetPosition(), Vec3(0, 1, 6)));  // let go
}

TEST_F(EnemyLightTest, AtTimeScaleZeroALightNeitherShrinksNorExpires) {
  const Ref<VPEnemyLight> light = pool->PlayLight(Vec3(), 1.0f, 8.0f, 2.0f, 1.0f);
  Time::SetScale(0.0f);
  // Twice the light's duration goes by here, yet none of it counts at scale zero. The full second
  // is still to come once the scale is back at 1.
  RunSeconds(2.0f);
  EXPECT_TRUE(light->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(RangeOf(light), 8.0f);
  Time::SetScale(1.0f);
  RunSeconds(1.1f);
  EXPECT_FALSE(light->GetSceneObject()->IsActiveSelf());
}

}  // namespace
}  // namespace vp
