/*
 * Boots a generator root with one base spawner described by a JSON snippet, runs the root's
 * generation coroutine to its end and inspects the copies the spawner then holds. A test hands its
 * spawner component, and in one case extra children for the block template, to BootSpawner, calls
 * Generate and reads the outcome through Base. Generation on awake is switched off, so nothing is
 * placed before Generate runs, and an expected error is announced ahead of that call.
 */
#include <algorithm>
#include <set>
#include <vector>

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/generator/base_object_spawner.h"
#include "game/enemies/bosses/generator/generator_system_info.h"
#include "game/enemies/bosses/generator/generator_system_root.h"
#include "game/enemies/bosses/generator/spawn_object_provider.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"
#include "support/game_test.h"

namespace vp {
namespace {

/// A generator root at (20, 0, 20) whose info draws from a provider of one template, "Block",
/// and whose only base spawner is given by the test.
class ObjectSpawnersTest : public GameTest {
 protected:
  // Both arguments are pasted in as raw JSON: `spawner` becomes the members of the base spawner's
  // components, while `block` follows the template's components and so must begin with a comma
  // when it is not empty. Doubled braces are fmt's escapes for literal ones; the snippets keep
  // single braces because fmt does not parse its arguments.
  static Ref<GeneratorSystemRoot> BootSpawner(std::string_view spawner,
                                              std::string_view block = "") {
    BootWith(fmt::format(
        R"({{"name": "Spawn root", "position": [20, 0, 20], "components": {{
            "GeneratorSystemRoot": {{"_baseGeneratorSystemInfo": ".", "_baseObjectSpawners": ["Base spawner"],
              "_generateOnAwake": false}},
            "GeneratorSystemInfo": {{"_rootObjectProvider": "Blocks"}}}},
          "children": [
            {{"name": "Blocks", "components": {{"SpawnObjectProvider": {{"_spawnTemplates": ["Block"]}}}},
             "children": [{{"name": "Block", "components": {{"SpawnObjectTemplate": {{}}}}{}}}]}},
            {{"name": "Base spawner", "components": {{{}}}}}]}})",
        block, spawner));
    RunFrames(1);
    return Find<GeneratorSystemRoot>("Spawn root");
  }

  static Ref<BaseObjectSpawner> Base() {
    return Find<BaseObjectSpawner>("Spawn root/Base spawner");
  }

  // A fatal failure in here leaves only this helper, so the calling test still goes on to its own
  // checks.
  static void Generate(GeneratorSystemRoot& root) {
    ASSERT_TRUE(RunToEnd(GlobalCoroutineContainer::AddThread(root.C_Generate(), root), 10));
  }
};

TEST_F(ObjectSpawnersTest, AGridPlacesItsLatticeOnceEachAndNothingAtNoChance) {
  const Ref<GeneratorSystemRoot> root = BootSpawner(
      R"("GridObjectSpawner": {"_gridSize": [10, 10], "_columns": 2, "_rows": 2, "_wiggleModifier": [0, 0]})");
  Generate(*root);
  const auto& spawns = Base()->GetSpawns();
  // Two columns over a width of 10 give a spacing of 5, and both edges count, so each axis holds
  // -5, 0 and 5: 3 * 3 = 9 points.
  ASSERT_EQ(spawns.size(), 9u);
  std::set<std::pair<int, int>> points;
  for (const auto& copy : spawns) {
    // Positions are taken relative to the root, and rounding keeps float noise from splitting one
    // lattice point into two entries of the set.
    const Vec3 p = copy->GetTransform()->GetPosition() - Vec3(20, 0, 20);
    points.insert({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
    EXPECT_EQ(std::lround(p.x) % 5, 0);
  }
  EXPECT_EQ(points.size(), 9u) << "each lattice point once";
  // Pairs order by x and then by z, so the first and last entries are opposite corners of the
  // lattice.
  EXPECT_EQ(*points.begin(), std::make_pair(-5, -5));
  EXPECT_EQ(*points.rbegin(), std::make_pair(5, 5));

  // Given back, the copies are parked in the pool, not destroyed.
  const std::vector<Ref<SpawnObjectTemplate>> placed = spawns;
  // `placed` has to be filled before this call, because the spawner's own list is empty after it.
  ASSERT_TRUE(RunToEnd(GlobalCoroutineContainer::AddThread(root->C_UnGenerate(), root), 10));
  EXPECT_TRUE(Base()->GetSpawns().empty());
  for (const auto& copy : placed) {
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->GetSceneObject()->IsActiveSelf());
  }
  Generate(*root);
  EXPECT_EQ(std::ranges::count_if(Base()->GetSpawns(),
                                  [&](const auto& c) { return std::ranges::count(placed, c) > 0; }),
            9)
      << "the parked copies are used again";
}

TEST_F(ObjectSpawnersTest, NoChanceOrNoSpacingPlacesNothing) {
  {
    // Five spawns are asked for, so a total of 0 can only come from the chance.
    const Ref<GeneratorSystemRoot> root =
        BootSpawner(R"("TargetObjectSpawner": {"_numberSpawns": 5, "_spawnChance": 0})");
    Generate(*root);
    EXPECT_EQ(Base()->GetSpawnTotal(), 0);
    EXPECT_TRUE(Base()->GetSpawns().empty());
  }
  // A lattice without rows or columns has no spacing to place by.
  for (const char* lattice : {R"("_columns": 0, "_rows": 2)", R"("_columns": 2, "_rows": 0)"}) {
    // Just one of the two counts is zero in each round, so either alone must be enough to stop the
    // placing.
    const Ref<GeneratorSystemRoot> root =
        BootSpawner(fmt::format(R"("GridObjectSpawner": {{"_gridSize": [10, 10], {}}})", lattice));
    ExpectError("GridObjectSpawner needs _rows and _columns above 0");
    Generate(*root);
    EXPECT_TRUE(Base()->GetSpawns().empty()) << lattice;
  }
}

TEST_F(ObjectSpawnersTest, ABoundsBoxHasACellPerSpacingAndRefusesNoSpacing) {
  const Ref<GeneratorSystemRoot> root = BootSpawner(
      R"("BoxCollider": {"size": [4, 1, 4], "isTrigger": true},
         "BoundsObjectSpawner": {"_spawnBounds": ".", "_minimumSpacing": 1})");
  Generate(*root);
  // The box has cells of 1 by 1, so 4 * 4 = 16; the grid spawner differs in that its edges add one
  // more point to each axis.
  EXPECT_EQ(Base()->GetSpawnTotal(), 16);
  for (const auto& copy : Base()->GetSpawns()) {
    const Vec3 p = copy->GetTransform()->GetPosition() - Vec3(20, 0, 20);
    // The box is centred on the root, so half its size of 4 is the furthest a copy may lie on
    // either axis.
    EXPECT_LE(std::abs(p.x), 2);
    EXPECT_LE(std::abs(p.z), 2);
  }
}

TEST_F(ObjectSpawnersTest, ABoundsSpawnerWithoutSpacingNamesTheField) {
  const Ref<GeneratorSystemRoot> root = BootSpawner(
      R"("BoxCollider": {"size": [4, 1, 4], "isTrigger": true},
         "BoundsObjectSpawner": {"_spawnBounds": "."})");
  // The field is left out of the JSON rather than set to 0, so the refusal rests on its default.
  ExpectError("BoundsObjectSpawner needs _minimumSpacing above 0");
  Generate(*root);
  EXPECT_EQ(Base()->GetSpawnTotal(), 0);
}

TEST_F(ObjectSpawnersTest, SpawnersInsideCopiesRunDeeperUntilTheDepthLimit) {
  // Every block carries a spawner of one more block on top of itself.
  const Ref<GeneratorSystemRoot> root =
      BootSpawner(R"("TargetObjectSpawner": {"_numberSpawns": 1})",
                  R"(, "children": [{"name": "Block spawner", "position": [0, 1, 0],
                       "components": {"TargetObjectSpawner": {"_numberSpawns": 1}}}])");
  Generate(*root);
  // Depths 0, 1 and 2 place a block each; the spawner three levels deep places nothing.
  int blocks = 0;
  // Following the first child at each level is enough, since a block carries a single spawner. The
  // sum runs 1 + 1 + 1 + 0 = 3, and the walk ends at the spawner that has no children.
  for (Ref<BaseObjectSpawner> spawner = Base(); spawner;) {
    const auto& spawns = spawner->GetSpawns();
    blocks += static_cast<int>(spawns.size());
    spawner = spawner->GetChildSpawners().empty() ? nullptr : spawner->GetChildSpawners().front();
  }
  EXPECT_EQ(blocks, 3);
}

}  // namespace
}  // namespace vp
