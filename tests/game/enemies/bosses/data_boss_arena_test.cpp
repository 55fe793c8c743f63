/*
 * Tests two pieces of the boss's arena without the boss: the manager that keeps a stock of
 * floating junk, and the platform that may come back after its object dies. Both tests boot a
 * small scene from JSON, run one frame before looking anything up, then step game time and read
 * the results through getters. The junk test follows the count over time and then moves pieces by
 * hand; the platform test kills its slab twice and follows the routine that each death starts.
 */
#include <vector>

#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/bosses/dataeater/topiary/data_boss_detritus_manager.h"
#include "game/enemies/bosses/dataeater/topiary/data_boss_platform.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

using DataBossArenaTest = GameTest;

TEST_F(DataBossArenaTest, DetritusStartsAtSixTopsUpToTwelveAndLeavesWhenTooLowButNotWhenFar) {
  // The junk has gravity off and a start velocity range of zero, so pieces are not sent falling or
  // flying and the count is not disturbed by one that sinks too low by itself.
  BootWith(R"({"name": "Detritus arena", "position": [500, 100, 500],
      "components": {"DataBossDetritusManager": {"detritusTemplates": ["Junk"],
        "detritusSpawnCenter": ".", "detritusStartVelRange": {"min": 0, "max": 0}}},
      "children": [{"name": "Junk", "layer": "ExteriorDynamic", "components": {
        "RigidBody": {"useGravity": false}, "BoxCollider": {}, "VPObject": {}}}]})");
  RunFrames(1);
  const Ref<DataBossDetritusManager> manager = Find<DataBossDetritusManager>("Detritus arena");
  EXPECT_FALSE(Find("Detritus arena/Junk")->IsActiveSelf()) << "the placed template is put away";
  EXPECT_EQ(manager->GetActiveDetritus().size(), 6u);
  // One more at a time, two to five seconds apart, until twelve.
  std::vector<float> growths;
  size_t most = 6;
  // The loop covers 50 s in 1000 steps. Six additions at no more than 5 s each take 30 s at the
  // longest, which leaves about 20 s in which a thirteenth piece would show.
  for (int i = 0; i < 50 * 20; ++i) {
    RunSeconds(0.05f);
    const size_t count = manager->GetActiveDetritus().size();
    if (count > most) growths.push_back(Time::Now());
    EXPECT_LE(count, most + 1);
    most = std::max(most, count);
  }
  ASSERT_EQ(growths.size(), 6u);
  for (size_t i = 1; i < growths.size(); ++i) {
    // A growth is stamped by the first sample that sees it, up to 0.05 s late, so a true gap of 2
    // s can read as 1.95 s. The slack of 0.1 s covers that.
    EXPECT_GE(growths[i] - growths[i - 1], 2 - 0.1f);
    EXPECT_LE(growths[i] - growths[i - 1], 5 + 0.1f);
  }
  EXPECT_EQ(most, 12u);
  EXPECT_EQ(manager->GetActiveDetritus().size(), 12u);

  const Vec3 centre(500, 100, 500);
  // Both references are taken before the pass, because the list loses an entry during it and index
  // 7 could then name another piece.
  const Ref<VPObject> low = manager->GetActiveDetritus()[3];
  const Ref<VPObject> far = manager->GetActiveDetritus()[7];
  low->GetTransform()->SetPosition(centre + Vec3(0, -31, 0));
  far->GetTransform()->SetPosition(centre + Vec3(89, 0, 0));
  RunFrames(13);  // one pass, one object a frame
  const auto& active = manager->GetActiveDetritus();
  EXPECT_EQ(std::ranges::count(active, low), 0);
  EXPECT_FALSE(low->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(std::ranges::count(active, far), 1);

  // The copy put away is the next one used.
  const size_t copies = Find("Detritus arena")->GetTransform()->GetChildCount();
  manager->SpawnDetritus();
  EXPECT_TRUE(low->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(std::ranges::count(manager->GetActiveDetritus(), low), 1);
  // Hidden copies are children too, so an unchanged count shows that no new copy was made.
  EXPECT_EQ(Find("Detritus arena")->GetTransform()->GetChildCount(), copies);
}

TEST_F(DataBossArenaTest, APlatformComesBackFlickeringOnEachDeathUntilItsRespawnIsCancelled) {
  // A place whose draw is under the chance, and one whose draw is not.
  float x = 0;
  while (DataBossPlatform::RespawnDraw({x, 0, 0}) >= DataBossPlatform::k_respawnChance) ++x;
  // The test relies on the draw giving the same answer for the same position, so that each slab
  // gets the result found here. The two conditions are opposites, so the slabs cannot end up in
  // one place, and one of the two loops stops at 0.
  float never = 0;
  while (DataBossPlatform::RespawnDraw({never, 0, 0}) < DataBossPlatform::k_respawnChance) ++never;
  BootWith(fmt::format(R"({{"name": "Arena slab", "position": [{}, 0, 0], "layer": "ExteriorFixed",
      "components": {{"RigidBody": {{"isKinematic": true}}, "BoxCollider": {{}}, "VPObject": {{}},
                     "MeshRenderer": {{"mesh": "@builtin/box"}}}}}},
      {{"name": "Stuck slab", "position": [{}, 0, 0], "layer": "ExteriorFixed",
      "components": {{"RigidBody": {{"isKinematic": true}}, "BoxCollider": {{}}, "VPObject": {{}}}}}})",
                       x, never));
  RunFrames(1);
  const Ref<VPObject> slab = Find<VPObject>("Arena slab");
  const Ref<DataBossPlatform> platform = slab->GetSceneObject()->AddComponent<DataBossPlatform>();
  platform->Initialize(slab);
  ASSERT_TRUE(platform->GetWillRespawn());
  const Ref<VPObject> stuck = Find<VPObject>("Stuck slab");
  const Ref<DataBossPlatform> stuckPlatform =
      stuck->GetSceneObject()->AddComponent<DataBossPlatform>();
  stuckPlatform->Initialize(stuck);
  EXPECT_FALSE(stuckPlatform->GetWillRespawn());

  slab->SetCurrentLife(0);
  RunFrames(1);
  const RoutineHandle first = platform->GetRespawnRoutine();
  ASSERT_TRUE(first.IsActive());
  // Most of the wait is skipped here; the routine then has 2 s left to finish, about 82.5 s after
  // the death.
  RunSeconds(80.5f);
  const Ref<Renderer> look = Find<Renderer>("Arena slab");
  // The fade-in: its toggles come ever faster and it ends shown.
  ASSERT_TRUE(RunToEnd(first, 2));
  EXPECT_TRUE(look->IsEnabled());

  slab->SetCurrentLife(0);
  RunFrames(1);
  const RoutineHandle second = platform->GetRespawnRoutine();
  EXPECT_TRUE(second.IsActive());
  EXPECT_NE(second, first) << "a second death gets a routine of its own";
  // The handle was copied before the cancel, so it can still be asked how its routine ended.
  platform->CancelRespawn();
  EXPECT_TRUE(second.IsStopped());
}

}  // namespace
}  // namespace vp
