#include "game/devtools/rigs/debug_projectile_cannon.h"
#include "support/game_test.h"

namespace vp {
namespace {

using RigsTest = GameTest;

TEST_F(RigsTest, ACannonFiresOnItsIntervalAndItsShotsGoAfterTheirTime) {
  BootWith(R"({"name": "Cannon", "position": [0, 3, 0], "components": {"DebugProjectileCannon": {
    "projectileFab": "@templates/objects/crate", "shootOrigin": ".", "shootInterval": 1.5,
    "destroyAfterShootDuration": 2}}})");
  const auto shots = [] {
    return static_cast<int>(std::ranges::count_if(
        FindAllInScenes<Transform>(),
        [](const Ref<Transform>& t) { return t->GetName().starts_with("Crate"); }));
  };
  // The level has run for a while as the game booted.
  ASSERT_TRUE(RunUntil([&] { return shots() == 1; }, 2.0f));
  RunSeconds(1.45f);
  EXPECT_EQ(shots(), 1);
  RunSeconds(0.1f);
  EXPECT_EQ(shots(), 2);
  // The first shot has lived its two seconds.
  RunSeconds(0.5f);
  EXPECT_EQ(shots(), 1);
}

}  // namespace
}  // namespace vp
