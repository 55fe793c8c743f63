/*
 * Builds a small grid of ground tiles that follows the mech and checks how it shifts, fills its
 * tiles with blocks and takes special tiles from a biome. The tests move the mech and run frames,
 * or call ShiftGrid themselves, then compare segments, positions and the shift count. A shift
 * parks the tiles left behind and reuses them ahead, so the set of segments can stay the same
 * while their array places change. A tile that leaves must stop its fill and return its blocks, or
 * the block count would grow when it comes back.
 */
#include <set>
#include <vector>

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/generator/base_object_spawner.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_biomes.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_segment.h"
#include "game/enemies/bosses/generator/spawn_object_template.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// A 7 x 7 grid of 10 m tiles round the mech at the origin. The tile's spawners and the biome's
/// extra members come from the test; besides its spawner of three blocks, each tile holds an
/// extra spawner of one block, which only a segment with more spawners uses.
class InfiniteGridTest : public PlayerTest {
 protected:
  static Ref<InfiniteGridController> BootGrid(std::string_view tileSpawner = "",
                                              std::string_view gridFields = "",
                                              std::string_view more = "",
                                              std::string_view segment = "InfiniteGridSegment") {
    // The arguments are pasted into the scene as raw fragments. One that adds to a list or an
    // object starts with its own comma, so the empty default leaves the scene valid. Fragments use
    // single braces, as the format string alone needs them doubled.
    BootWith(fmt::format(
        R"({{"name": "Grid", "components": {{"InfiniteGridController": {{"_gridRoot": "Grid root",
              "_segmentTemplate": "Tile", "_startingBiome": "Biome"{}}}}},
           "children": [
             {{"name": "Grid root"}},
             {{"name": "Tile", "components": {{"BoxCollider": {{"size": [10, 1, 10], "isTrigger": true}},
               "{}": {{"_bounds": "."{}}}}},
              "children": [{{"name": "Tile spawner", "components": {{"TargetObjectSpawner": {{"_numberSpawns": 3,
                "_useDelay": "Fixed", "_fixedDelay": 0.5}}}}}},
                {{"name": "Tile extra", "components": {{"TargetObjectSpawner": {{"_numberSpawns": 1}}}}}}]}},
             {{"name": "Biome", "components": {{"BaseInfiniteGridBiome": {{"_info": "#Info"}}}}}},
             {{"name": "Info", "components": {{"GeneratorSystemInfo": {{"_rootObjectProvider": "Blocks"}}}},
              "children": [{{"name": "Blocks", "components": {{"SpawnObjectProvider": {{"_spawnTemplates": ["Block"]}}}},
                "children": [{{"name": "Block", "components": {{"SpawnObjectTemplate": {{}}}}}}]}}]}}]}}{})",
        gridFields, segment, tileSpawner, more));
    Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
    RunFrames(3);
    return Find<InfiniteGridController>("Grid");
  }

  static void PutMech(Vec3 p) { Mech().motionRoot->SetPosition(p); }

  // A set ignores where a segment stands, so equal sets mean the same tiles in any arrangement. A
  // size of 49 for 7 x 7 cells shows that no segment fills two cells, but a null would count as
  // one entry and has to be looked for separately.
  static std::set<Ref<InfiniteGridSegment>> Cells(const InfiniteGridController& grid) {
    std::set<Ref<InfiniteGridSegment>> cells;
    for (int x = 0; x < grid.GetXDim(); ++x) {
      for (int y = 0; y < grid.GetYDim(); ++y) cells.insert(grid.GetSegment(x, y));
    }
    return cells;
  }
};

TEST_F(InfiniteGridTest, TheGridShiftsOnceACellAndTheXAxisFirst) {
  const Ref<InfiniteGridController> grid = BootGrid();
  EXPECT_EQ(grid->GetCenterGridCoords(), std::make_pair(3, 3));
  EXPECT_EQ(grid->GetGridShiftCount(), 1) << "the start-up fill counts";
  const auto start = Cells(*grid);
  ASSERT_EQ(start.size(), 49u);
  EXPECT_FALSE(start.contains(nullptr));
  EXPECT_TRUE(IsNear(grid->GetGridWorldPosition(0, 0), Vec3(0, 0, 0)));
  // Coordinates count from the centre, cell 3: column 3 + 4 = 7 is beyond the last one, so 6 is
  // used and gives (6 - 3) * 10 = 30 m.
  EXPECT_TRUE(IsNear(grid->GetGridWorldPosition(4, 0), Vec3(30, 0, 0))) << "clamped to column 6";

  const Vec3 corner = grid->GetSegment(0, 0)->GetTransform()->GetPosition();
  const Ref<InfiniteGridSegment> leaving = grid->GetSegment(0, 3);
  const Ref<InfiniteGridSegment> second = grid->GetSegment(1, 3);
  PutMech({7.6f, 0, 0});
  RunFrames(3);
  EXPECT_EQ(grid->GetGridShiftCount(), 2);
  EXPECT_EQ(grid->GetActiveGridOriginCoords(), std::make_pair(1, 0));
  EXPECT_TRUE(
      IsNear(grid->GetSegment(0, 0)->GetTransform()->GetPosition(), corner + Vec3(10, 0, 0)));
  EXPECT_EQ(grid->GetSegment(0, 3), second) << "a kept segment moves down the array";
  EXPECT_TRUE(IsNear(second->GetTransform()->GetPosition(), corner + Vec3(10, 0, 30)))
      << "and keeps its place";
  EXPECT_EQ(Cells(*grid), start) << "the column left behind was parked and reused ahead";
  // Measured from the old corner: the corner has moved on 10 m and the new last column lies 60 m
  // further, which makes 70.
  EXPECT_TRUE(IsNear(leaving->GetTransform()->GetPosition(), corner + Vec3(70, 0, 30)));

  // Diagonal: x on one frame, z on a later one.
  PutMech({17.6f, 0, 7.6f});
  // The centre tile is at x = 10 now, so the mech is again 7.6 m off along x, and as far along z.
  // One frame handles one axis.
  RunFrames(1);
  EXPECT_EQ(grid->GetActiveGridOriginCoords(), std::make_pair(2, 0));
  RunFrames(1);
  EXPECT_EQ(grid->GetActiveGridOriginCoords(), std::make_pair(2, 1));
  RunFrames(5);
  // The start-up fill, the first shift and one for each axis of the diagonal make 4; the spare
  // frames show that no more follow.
  EXPECT_EQ(grid->GetGridShiftCount(), 4);
  EXPECT_EQ(Cells(*grid).size(), 49u);
}

TEST_F(InfiniteGridTest, ShiftEventsFireOnceAtTheirCount) {
  // The later event is listed first, so the list need not be in order. The count stands at 1 after
  // start-up, which means one shift reaches 2 and four reach 5.
  const Ref<InfiniteGridController> grid = BootGrid("", R"(, "_gridShiftEvents": [
        {"NumberOfShifts": 5, "OnNumberOfShifts": {"target": "#Five", "call": "SetActive", "with": false}},
        {"NumberOfShifts": 2, "OnNumberOfShifts": {"target": "#Two", "call": "SetActive", "with": false}}])",
                                                    R"(, {"name": "Two"}, {"name": "Five"})");
  EXPECT_TRUE(Find("Two")->IsActiveSelf());
  grid->ShiftGrid(1, 0);
  EXPECT_FALSE(Find("Two")->IsActiveSelf());
  // Switched on again so that a second firing would show.
  Find("Two")->SetActive(true);
  grid->ShiftGrid(1, 0);
  grid->ShiftGrid(1, 0);
  EXPECT_TRUE(Find("Two")->IsActiveSelf()) << "once";
  EXPECT_TRUE(Find("Five")->IsActiveSelf());
  grid->ShiftGrid(1, 0);
  EXPECT_FALSE(Find("Five")->IsActiveSelf());
}

TEST_F(InfiniteGridTest, AnOffsetMovesTheGridWithThePlayerAndNoShiftFollows) {
  const Ref<InfiniteGridController> grid = BootGrid();
  const Vec3 corner = grid->GetSegment(0, 0)->GetTransform()->GetPosition();
  // Grid and mech move by the same offset with no frame between, so no frame sees the two apart.
  grid->OffsetGrid({-100, 0, -50});
  PutMech({-100, 0, -50});
  RunFrames(5);
  EXPECT_EQ(grid->GetGridShiftCount(), 1);
  EXPECT_EQ(grid->GetActiveGridOriginCoords(), std::make_pair(0, 0));
  EXPECT_TRUE(
      IsNear(grid->GetSegment(0, 0)->GetTransform()->GetPosition(), corner + Vec3(-100, 0, -50)));
}

TEST_F(InfiniteGridTest, TheGroundUnderAFarMechStaysWhileThePlayerIsInside) {
  // Inside, the camera stands in the interior's own coordinates, by the origin; the grid is judged
  // from where the camera is in the world, at the mech.
  const Ref<InfiniteGridController> grid = BootGrid(R"(, "_cullRoot": "Tile extra")");
  grid->OffsetGrid({700, 0, 0});
  Switch().TeleportMechAndBody({700, 0, 0}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(3.5f);
  const Ref<InfiniteGridSegment> under = grid->GetCenterSegment();
  EXPECT_TRUE(under->GetTransform()->FindChild("Tile extra")->GetSceneObject()->IsActiveSelf());
}

TEST_F(InfiniteGridTest, TheMechsRecentringMovesTheGrid) {
  const Ref<InfiniteGridController> grid =
      BootGrid("", "", R"(, {"name": "Syncer", "components": {"InfiniteGridMechSyncer": {
                            "_maxMag": 40, "_gridController": "#Grid"}}})");
  Switch().TeleportMechAndBody({45, 0, 0}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(1);
  const int shifts = grid->GetGridShiftCount();
  // The mech at 45 m is 5 m from the middle of the tile at 40 m, which is too near for a fifth
  // shift.
  EXPECT_EQ(grid->GetActiveGridOriginCoords(), std::make_pair(4, 0));
  RunSeconds(1.5f);
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), Vec3::Zero(), 0.1f));
  // The recentring takes 45 m off both: the centre tile goes from 40 to -5 and the mech from 45 to
  // 0, still 5 m apart, so no shift is due.
  EXPECT_TRUE(IsNear(grid->GetGridOriginPosition(), Vec3(-45, 0, 0), 0.1f));
  EXPECT_EQ(grid->GetGridShiftCount(), shifts) << "the player kept its place on the grid";
}

TEST_F(InfiniteGridTest, ALeavingSegmentStopsItsFillAndGivesEveryCopyBack) {
  const Ref<InfiniteGridController> grid = BootGrid(R"(, "_baseSpawner": "Tile spawner")");
  // Each tile places a block every 0.5 s: the fill is under way when the first column leaves.
  const auto start = Cells(*grid);
  grid->ShiftGrid(1, 0);
  RunFrames(2);
  for (const auto& s : start) {
    // An active tile may have been placed again and be filling afresh, so the checks are for
    // parked ones.
    if (s->GetSceneObject()->IsActiveSelf()) continue;
    EXPECT_FALSE(s->GetSpawnRoutine().IsActive());
    EXPECT_TRUE(s->GetBaseSpawner()->GetSpawns().empty());
  }
  // Back again: the parked tiles are reused and fill afresh, three blocks each and no more.
  grid->ShiftGrid(-1, 0);
  // Three blocks at 0.5 s apart need about 1.5 s, so the fills are done by then.
  RunSeconds(3);
  int placed = 0;
  for (const auto& s : Cells(*grid)) {
    EXPECT_EQ(s->GetBaseSpawner()->GetSpawns().size(), 3u);
    for (const auto& copy : s->GetBaseSpawner()->GetSpawns()) {
      placed += copy->GetSceneObject()->IsActiveInHierarchy() ? 1 : 0;
    }
  }
  EXPECT_EQ(placed, 49 * 3);
  int activeBlocks = 0;
  // Counts over all scenes and not through the spawners' lists, so a block that a spawner has
  // forgotten still shows. The template Block carries the same component and must be inactive for
  // the total to fit.
  for (const auto& block : FindAllInScenes<SpawnObjectTemplate>()) {
    activeBlocks += block->GetSceneObject()->IsActiveInHierarchy() ? 1 : 0;
  }
  EXPECT_EQ(activeBlocks, 49 * 3) << "no block of a stopped fill is left out in the world";
}

TEST_F(InfiniteGridTest, ASegmentWithMoreSpawnersGivesTheirCopiesBackToo) {
  const Ref<InfiniteGridController> grid =
      BootGrid(R"(, "_baseSpawner": "Tile spawner", "additionalSpawners": ["Tile extra"])", "", "",
               "MulitSpawnerInfiniteGridSegment");
  const auto activeBlocks = [] {
    int count = 0;
    for (const auto& block : FindAllInScenes<SpawnObjectTemplate>()) {
      count += block->GetSceneObject()->IsActiveInHierarchy() ? 1 : 0;
    }
    return count;
  };
  RunSeconds(2);
  // Three blocks from the base spawner and one from the extra make 4 a tile.
  ASSERT_EQ(activeBlocks(), 49 * 4);
  // Out and back in: the column that left and came again holds one set, not two.
  grid->ShiftGrid(1, 0);
  RunSeconds(2);
  EXPECT_EQ(activeBlocks(), 49 * 4);
  grid->ShiftGrid(-1, 0);
  RunSeconds(2);
  EXPECT_EQ(activeBlocks(), 49 * 4);
  for (const auto& cell : Cells(*grid)) {
    EXPECT_EQ(cell->GetBaseSpawner()->GetSpawns().size(), 3u);
  }
}

TEST_F(InfiniteGridTest, BiomeSegmentsComeWhenDueAndGoBackToTheirBiome) {
  const Ref<InfiniteGridController> grid = BootGrid(
      "", "",
      R"(, {"name": "Trench", "components": {"TrenchDefaultBiome": {"_segments": ["#Special"]}}},
              {"name": "Special", "components": {"InfiniteGridSegment": {}}})");
  const Ref<TrenchDefaultBiome> trench = Find<TrenchDefaultBiome>("Trench");
  const Ref<InfiniteGridSegment> special = Find<InfiniteGridSegment>("Special");
  Ref<InfiniteGridSegment> got;
  for (int request = 1; request <= 14; ++request)
    EXPECT_FALSE(trench->TryGetInfiniteGridSegment(got));
  EXPECT_TRUE(trench->TryGetInfiniteGridSegment(got)) << "the fifteenth request";
  EXPECT_EQ(got, special);
  // The success set the count back to 0, and these failures bring it to 5.
  for (int request = 0; request < 5; ++request)
    EXPECT_FALSE(trench->TryGetInfiniteGridSegment(got));
  EXPECT_EQ(trench->GetTilesSinceSuccess(), 5) << "its only segment is in use";

  // In the grid the special tile fills the first new cell.
  special->UnSpawn(nullptr);
  EXPECT_FALSE(special->GetSceneObject()->IsActiveSelf());
  grid->SetNewBiome(trench);
  grid->ShiftGrid(1, 0);
  ASSERT_TRUE(Cells(*grid).contains(special));
  EXPECT_TRUE(special->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(grid->GetSegment(6, 0), special) << "the first cell of the new column";
  // Leaving the grid it goes back to its biome, which hands it out for the next new column.
  grid->ShiftGrid(-1, 0);
  // Special stood in column 6, which this shift drops, and is in column 0 with no frame run
  // between. It must therefore be handed back before the new column is filled.
  EXPECT_EQ(grid->GetSegment(0, 0), special);
  EXPECT_TRUE(special->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(trench->GetSegmentsActive()[0]);
}

}  // namespace
}  // namespace vp
