/*
 * Covers the two sequences that lead up to the waltz, the maze side with its snail and the tree
 * side. BootSides puts the two done flags into the save and loads it before the sides wake, so
 * each test begins from a chosen point of progress. The tests then look at whether a side may
 * start, whether it is marked seen and what the gates write into the live record. The maze side
 * acts on the tree side: its fight with a live snail closes it.
 */
#include "game/chapters/topiary/garden/pre_waltz_sides.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/chapters/topiary/waltz/waltz_sequence.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/shell/save/game_data_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

using SnailState = EnemyTopiarySnailBrain::SnailState;

// Both sides of the waltz with the snail in its pen and the gates.
// The sides stay off until the record is restored, as a scene load has it.
constexpr char kSides[] = R"({"name": "Garden saves", "components": {"TopiarySaveManager": {}}},
  {"name": "Sides", "active": false, "children": [
  {"name": "Gates", "components": {"WaltzGateController": {"saveManager": "../../Garden saves"}}},
  {"name": "Pen", "template": "@templates/enemies/topiary_snail", "position": [0, 0, 60]},
  {"name": "Waltz", "components": {"WaltzSequence": {"_saveManager": "../../Garden saves"}}},
  {"name": "Maze side", "components": {"PreWaltzHedgemazeSideSequence": {
    "_saveManager": "../../Garden saves", "enemySnail": "../Pen/Snail", "gates": "../Gates",
    "waltzSequence": "../Waltz", "otherPreWaltzSequence": "../Tree side"}}},
  {"name": "Tree side", "components": {"PreWaltzTreeSideSequence": {
    "_saveManager": "../../Garden saves", "gates": "../Gates"}}}]})";

class PreWaltzTest : public PlayerTest {
 protected:
  // The ASSERT in here returns from this helper alone; the calling test goes on even if the load
  // fails.
  static void BootSides(bool snailSideDone, bool treeSideDone) {
    BootWith(kSides);
    const auto stored = TopiarySceneSaveData::Restore(*GameDataManager::ActiveSave);
    stored->preWaltzSnailSideDone = snailSideDone;
    stored->preWaltzTreeSideDone = treeSideDone;
    // The flags are changed on a restored copy of the record, so they have to be marked dirty on
    // the active save before Load reads them back.
    stored->MarkDirty(*GameDataManager::ActiveSave);
    ASSERT_TRUE(RunToEnd(Find<TopiarySaveManager>("Garden saves")->Load()));
    // The sides are switched on only after the load has run to its end, so that they start up with
    // the flags already in place.
    Find("Sides")->SetActive(true);
    RunFrames(2);
  }
  static TopiarySceneSaveData& Record() {
    return *Find<TopiarySaveManager>("Garden saves")->GetData();
  }
};

TEST_F(PreWaltzTest, AFinishedSnailSideOpensTheGatesAFifthOfASecondInAndNeverStartsAgain) {
  BootSides(true, false);
  // Two frames have passed since the sides woke, less than the gates' delay, so the flag is still
  // false; 0.3 seconds more takes it past 0.2.
  EXPECT_FALSE(Record().waltzDoorsOpen);
  RunSeconds(0.3f);
  EXPECT_TRUE(Record().waltzDoorsOpen);
  EXPECT_EQ(CountLogged("has done snail True"), 1);
  EXPECT_FALSE(Find<PreWaltzHedgemazeSideSequence>("Maze side")->ArePrerequisitesMet());
  EXPECT_FALSE(Find<PreWaltzTreeSideSequence>("Tree side")->ArePrerequisitesMet())
      << "the tree side waits for the waltz";
}

TEST_F(PreWaltzTest, TheFightAgainstADeadSnailOnlyPushesItsFlag) {
  BootSides(false, true);
  EXPECT_TRUE(Find<PreWaltzTreeSideSequence>("Tree side")->ArePrerequisitesMet());
  const Ref<EnemyTopiarySnailBrain> snail = Find<EnemyTopiarySnailBrain>("Sides/Pen/Snail");
  // The snail dies outside the fight, so the tree side is still open when StartSnailFight is
  // called.
  snail->Die();
  RunFrames(2);
  Find<PreWaltzHedgemazeSideSequence>("Maze side")->StartSnailFight();
  EXPECT_EQ(snail->GetState(), SnailState::Dead);
  EXPECT_FALSE(Find<PreWaltzTreeSideSequence>("Tree side")->IsSeen())
      << "the tree side is closed only by a live snail's fight";
}

TEST_F(PreWaltzTest, StartingTheFightWakesTheSnailAndClosesTheTreeSide) {
  BootSides(false, false);
  const Ref<EnemyTopiarySnailBrain> snail = Find<EnemyTopiarySnailBrain>("Sides/Pen/Snail");
  Find<PreWaltzHedgemazeSideSequence>("Maze side")->StartSnailFight();
  EXPECT_TRUE(snail->CanAggro());
  // Unseen before the fight, the tree side is marked seen without having played.
  EXPECT_TRUE(Find<PreWaltzTreeSideSequence>("Tree side")->IsSeen());
}

}  // namespace
}  // namespace vp
