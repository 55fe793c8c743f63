/*
 * Boots the garden hub from a chosen save record and checks what that record does to the crab
 * door, the gates, the snail, the spawn points and the task list. BootGarden writes the record
 * into the active save, loads it and then signals activation, which lets the scene take on the
 * saved progress. Data also flows back: the gates and the snail's death write to the live record,
 * so the tests compare Record with what they passed in. The barks test at the end boots a level of
 * its own.
 */
#include "game/chapters/topiary/crabs/crab_door_controller.h"
#include "game/chapters/topiary/garden/roro_barks_topiary.h"
#include "game/chapters/topiary/garden/topiary_save_manager.h"
#include "game/chapters/topiary/garden/topiary_scene_controller.h"
#include "game/chapters/topiary/waltz/waltz_sequence.h"
#include "game/enemies/robots/snail/enemy_topiary_snail_brain.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

// The hub with the crab door, the gates, the snail in its pen, the waltz and the crab enemies.
constexpr char kGarden[] = R"(
  {"name": "Garden saves", "components": {"TopiarySaveManager": {}}},
  {"name": "Hub", "components": {"TopiarySceneController": {
    "crabDoor": "../Door", "gateController": "../Gates", "snail": "../Pen/Snail",
    "waltz": "../Waltz", "postCrabDoorSpawn": "../Past door", "sceneRoot": "..",
    "crabEnemiesRoot": "../Crab enemies", "vazerVuraraEnabler": "../Critics switch"}}},
  {"name": "Critics switch", "components": {"TopiaryELEnabler": {"rootToEnable": "../Critics"}}},
  {"name": "Critics"},
  {"name": "Door", "components": {"CrabDoorController": {"crabPotTrigger": "../Pot trigger",
    "save": "../Garden saves"}}},
  {"name": "Pot trigger", "components": {"TopiaryCrabCollisionTrigger": {}}},
  {"name": "Gates", "components": {"WaltzGateController": {"saveManager": "../Garden saves"}}},
  {"name": "Pen", "template": "@templates/enemies/topiary_snail", "position": [0, 0, 60]},
  {"name": "Waltz", "components": {"WaltzSequence": {}}},
  {"name": "Past door", "position": [0, 0, 90], "components": {"VPSpawnPoint": {}}},
  {"name": "Crab enemies"})";

// Saves, Record and Snail look their object up again on each call and dereference or return what
// they find, so they are of use only once BootGarden has built the level.
class TopiaryGardenHubTest : public PlayerTest {
 protected:
  /// The garden with this record, restored and applied as a scene load does it.
  static void BootGarden(const TopiarySceneSaveData& saved) {
    BootWith(kGarden);
    const auto stored = TopiarySceneSaveData::Restore(*GameDataManager::ActiveSave);
    // Fields are copied one by one, so a test that sets one not listed here, such as
    // preWaltzTreeSideDone, would boot without it. Add the field here first.
    stored->waltzDoorsOpen = saved.waltzDoorsOpen;
    stored->crabDoorOpen = saved.crabDoorOpen;
    stored->snailDead = saved.snailDead;
    stored->preWaltzSnailSideDone = saved.preWaltzSnailSideDone;
    stored->numTimesVisitedWaltz = saved.numTimesVisitedWaltz;
    stored->MarkDirty(*GameDataManager::ActiveSave);
    ASSERT_TRUE(RunToEnd(Saves().Load()));
    // Activation has to follow the finished load, since it applies the record that Load restored.
    // The two frames after it let the objects settle before a test looks at them.
    static_cast<VPSceneSaveManagerBase&>(Saves()).OnRootActivate();
    RunFrames(2);
  }
  static TopiarySaveManager& Saves() { return *Find<TopiarySaveManager>("Garden saves"); }
  static TopiarySceneSaveData& Record() { return *Saves().GetData(); }
  static Ref<EnemyTopiarySnailBrain> Snail() { return Find<EnemyTopiarySnailBrain>("Pen/Snail"); }
  // Gives the zero-based place of a task in the to-do list, or -1 if it is not listed. The first
  // match wins, so 0 means the task stands at the top.
  static int TaskPosition(AllTaksEnum task) {
    const auto& rows = TaskSystem::I->GetTodoTasks();
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->myTaskEnum == task) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST_F(TopiaryGardenHubTest, ANewRecordLeavesTheDoorShutTheSnailAliveAndTheGatesShut) {
  BootGarden({});
  EXPECT_FALSE(Find<CrabDoorController>("Door")->IsDoorOpen());
  EXPECT_FALSE(Snail()->IsDefeated());
  EXPECT_TRUE(Find("Pen/Snail")->IsActiveSelf());
  EXPECT_FALSE(Record().waltzDoorsOpen);
  EXPECT_FALSE(Record().crabDoorOpen);
  EXPECT_EQ(Find<WaltzSequence>("Waltz")->numTimesVisited, 0);
  EXPECT_TRUE(Find("Crab enemies")->IsActiveSelf());
  EXPECT_FALSE(Find("Critics")->IsActiveSelf()) << "Vazer and Vurara wait behind the crab door";
  EXPECT_EQ(TaskPosition(AllTaksEnum::Topiary_Find_Bush), 0);
  // -1 means that breaking into the labs is not listed at all while the crab door is shut.
  EXPECT_EQ(TaskPosition(AllTaksEnum::Topiary_Break_in_BushLabs), -1);
}

TEST_F(TopiaryGardenHubTest, ADeadSnailAloneIsHiddenBehindOpenGates) {
  TopiarySceneSaveData saved;
  // Only the snail's flag is set and waltzDoorsOpen stays at its default, so the true value read
  // below was written after the load.
  saved.snailDead = true;
  saved.numTimesVisitedWaltz = 2;
  BootGarden(saved);
  EXPECT_TRUE(Snail()->IsDefeated());
  EXPECT_FALSE(Find("Pen/Snail")->IsActiveSelf());
  EXPECT_TRUE(Record().waltzDoorsOpen) << "the gates write their own flag";
  EXPECT_EQ(Find<WaltzSequence>("Waltz")->numTimesVisited, 2);
}

TEST_F(TopiaryGardenHubTest, TheSnailsDeathIsRecorded) {
  BootGarden({});
  ASSERT_FALSE(Record().snailDead);
  Snail()->Die();
  // No frame runs between the death and this check, so the record has to be written within Die
  // itself.
  EXPECT_TRUE(Record().snailDead);
}

TEST_F(TopiaryGardenHubTest, AnOpenCrabDoorMovesTheSpawnPastItAndClearsTheCrabs) {
  TopiarySceneSaveData saved;
  saved.crabDoorOpen = true;
  BootGarden(saved);
  EXPECT_TRUE(Find<CrabDoorController>("Door")->IsDoorOpen());
  // Both places have to agree: the spawn manager's default and the spawn the scene root uses on
  // activation.
  EXPECT_EQ(VPSpawnManager::Instance->GetDefaultSpawn(), Find<VPSpawnPoint>("Past door"));
  EXPECT_EQ(Find<VPSceneRoot>("Test level")->activateSpawn, Find<VPSpawnPoint>("Past door"));
  EXPECT_FALSE(Find("Crab enemies")->IsActiveSelf());
  EXPECT_TRUE(Find("Critics")->IsActiveSelf());
  // The door's progress does not imply the snail's: it stays alive unless its own flag is saved.
  EXPECT_FALSE(Snail()->IsDefeated());
  EXPECT_EQ(TaskPosition(AllTaksEnum::Topiary_Find_Bush), 0);
  // Finding the bush keeps place 0, so the new task has to come after it; an unlisted task would
  // give -1 and fail here.
  EXPECT_GE(TaskPosition(AllTaksEnum::Topiary_Break_in_BushLabs), 1) << "the open door listed it";
}

TEST_F(TopiaryGardenHubTest, RorosBarksWaitForRoroAndIgnoreIndicesOutsideTheList) {
  BootWith(R"({"name": "Barks", "components": {"RoroBarksTopiary": {
    "_roroBarks": ["@dialogue/topiary_garden#roro_topiary_0"]}}})");
  // No Roro in the directory of this level: nothing plays and nothing fails.
  Find<RoroBarksTopiary>("Barks")->PlayBark(0);
  // The list holds one bark, so 0 is its only valid index and 7 lies outside. Nothing is compared
  // here; the test passes if both calls and the frames after them run through.
  Find<RoroBarksTopiary>("Barks")->PlayBark(7);
  RunFrames(2);
}

}  // namespace
}  // namespace vp
