#include "game/chapters/redlight/destroyed_topiary_save_manager.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"
#include "game/chapters/redlight/plaza_destroyed_spawn_checkpoint.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/milestones/milestone_manager.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Checkpoint = PlazaDestroyedSaveData::Checkpoint;
using Progress = RLDArenaAdmittanceSaveData::SaveableProgressState;

class DistrictLoadTest : public GameTest {
 protected:
  void SetUp() override {
    // The roots and spawns are wired by relative path. HotelDoor and Start are plain spawn points,
    // while the two checkpoints carry the saved value they answer to in _myCheckpoint.
    BootWith(R"({"name": "Saves", "components": {"PlazaDestroyedSaveManager": {
        "redLightDistrictRoot": "../District", "toZodidaRoot": "../ToZodida",
        "toDestroyedTopiaryRoot": "../ToTopiary", "redLightDistrictSpawns": ["../District/Spawns"],
        "checkpointSpawns": ["../District/Spawns/ByPawnShop", "../District/Spawns/Entrance"],
        "redLightDistrictStartSpawn": "../District/Spawns/Start",
        "toZodidaStartSpawn": "../ToZodida/Start",
        "mergeHotelFrontDoorSpawn": "../District/Spawns/HotelDoor"}}},
      {"name": "District", "children": [{"name": "Spawns", "children": [
        {"name": "Start", "components": {"VPSpawnPoint": {}}},
        {"name": "HotelDoor", "components": {"VPSpawnPoint": {}}},
        {"name": "Entrance", "components": {"PlazaDestroyedSpawnCheckpoint": {"_myCheckpoint": "TucsonEntrance"}}},
        {"name": "ByPawnShop", "components": {"PlazaDestroyedSpawnCheckpoint": {"_myCheckpoint": "TucsonByPawnShop"}}}]}]},
      {"name": "ToZodida", "children": [{"name": "Start", "components": {"VPSpawnPoint": {}}}]},
      {"name": "ToTopiary"})");
    manager = Find<PlazaDestroyedSaveManager>("Saves");
  }

  // The milestone has to be set first, because the load chooses the area and spawn by it. A failed
  // assertion in here leaves only this helper, and the calling test goes on.
  void LoadAt(VPMilestone milestone) {
    MilestoneManager::Instance->SetMilestone(milestone);
    ASSERT_TRUE(RunToEnd(manager->Load()));
  }

  // Reads the spawn the load has chosen, so a test can compare it with a scene object without
  // spawning a player.
  static Ref<VPSpawnPoint> Spawn() { return VPSpawnManager::Instance->GetOverrideSpawn(); }

  Ref<PlazaDestroyedSaveManager> manager;
};

TEST_F(DistrictLoadTest, TheDistrictComesBackAtItsSavedCheckpoint) {
  LoadAt(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  // No checkpoint has been set yet, so the district falls back to its start spawn.
  EXPECT_EQ(Spawn(), Find<VPSpawnPoint>("District/Spawns/Start"));
  EXPECT_TRUE(Find("District")->IsActiveSelf());
  EXPECT_FALSE(Find("ToZodida")->IsActiveSelf());
  EXPECT_TRUE(Find("ToTopiary")->IsActiveSelf());
  // The group holding the spawns is inactive after the load, yet the chosen override still points
  // into it.
  EXPECT_FALSE(Find("District/Spawns")->IsActiveSelf());

  const auto byPawnShop = Find<PlazaDestroyedSpawnCheckpoint>("District/Spawns/ByPawnShop");
  EXPECT_EQ(byPawnShop->GetKey(), "pdsc_TucsonByPawnShop");
  // Changes the record held by the manager. SaveToFile then writes it out before the second load,
  // which must choose this checkpoint instead of Start.
  byPawnShop->SetCheckpoint();
  EXPECT_EQ(manager->GetData()->CheckpointSpawn, Checkpoint::TucsonByPawnShop);
  manager->SaveToFile();
  LoadAt(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  EXPECT_EQ(Spawn(), byPawnShop);

  // Another milestone keeps its own spawn and area whatever the checkpoint.
  LoadAt(VPMilestone::_210_PlazaDestroyed_ToZodida);
  EXPECT_EQ(Spawn(), Find<VPSpawnPoint>("ToZodida/Start"));
  EXPECT_TRUE(Find("ToZodida")->IsActiveSelf());
  EXPECT_FALSE(Find("District")->IsActiveSelf());
}

TEST_F(DistrictLoadTest, ReturningFromTheHotelAlwaysRestoresTheAdmittedDistrict) {
  LoadAt(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  // Saves an earlier stage on purpose, so that AdmittedToTucson further down can only come from
  // the return from the hotel.
  manager->GetData()->ArenaAdmittanceSaveData->savedProgress = Progress::DeviceBuilt;
  manager->SaveToFile();
  MilestoneManager::Instance->SetSubMilestoneFlag(VPMilestone::_155_MergeHotel);
  LoadAt(VPMilestone::_155_MergeHotel);

  // The load itself moves the milestone from the hotel back to the district, although LoadAt had
  // just set _155_MergeHotel.
  EXPECT_EQ(MilestoneManager::CurrentMilestone(),
            VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  // The record is fetched again after the load, so the checks read the restored progress. The
  // three questline flags were not set by this test, so the load has to fill them in.
  const auto data = manager->GetData();
  EXPECT_EQ(data->ArenaAdmittanceSaveData->savedProgress, Progress::AdmittedToTucson);
  EXPECT_TRUE(data->QuestlineSaveData->HasMetWithZodida);
  EXPECT_TRUE(data->QuestlineSaveData->HasStartedOarQuest);
  EXPECT_TRUE(data->QuestlineSaveData->HasMetWithPawnshopOwner);
  EXPECT_EQ(Spawn(), Find<VPSpawnPoint>("District/Spawns/HotelDoor"));
  EXPECT_TRUE(Find("District")->IsActiveSelf());
}

TEST_F(DistrictLoadTest, MissingPartsOfTheRecordAreMadeAfresh) {
  LoadAt(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  const auto data = manager->GetData();
  // Three parts are saved as null, and the next load must supply a new object for each so that
  // later code can use them.
  data->QuestlineSaveData = nullptr;
  data->ArenaAdmittanceSaveData = nullptr;
  data->SecurityDeskSaveData = nullptr;
  manager->SaveToFile();
  LoadAt(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
  const auto reloaded = manager->GetData();
  EXPECT_TRUE(reloaded->QuestlineSaveData && reloaded->ArenaAdmittanceSaveData &&
              reloaded->SecurityDeskSaveData);
  // The log is counted over the whole test, so one entry means the second load reported the
  // missing part once and the first load did not report it.
  EXPECT_EQ(CountLogged("QuestlineSaveData; it starts afresh"), 1);
}

}  // namespace
}  // namespace vp

namespace vp {
namespace {

class DestroyedTopiaryTest : public GameTest {};

TEST_F(DestroyedTopiaryTest, TheWayBackFadesIntoTheDistrictAndTellsItWhereThePlayerComesFrom) {
  BootToLevel("scenes/SCN_DestroyedTopiary");
  const auto manager = Find<DestroyedTopiarySaveManager>("Saves");
  ASSERT_TRUE(manager);
  // Registered before the return begins, so the error is already expected when it is logged.
  ExpectError("Invalid previous milestone");
  manager->ReturnToDestroyedPlaza();
  ASSERT_TRUE(RunUntil(
      [] {
        // The milestone is tested first, and Find is checked for null because the district may not
        // exist yet while scenes are changing. The active check covers its parents too.
        return MilestoneManager::CurrentMilestone() ==
                   VPMilestone::_150_PlazaDestroyed_RedLightDistrict &&
               Find("District") && Find("District")->IsActiveInHierarchy();
      },
      30.0f));
  EXPECT_EQ(MilestoneManager::Instance->GetSubMilestoneFlag(), VPMilestone::NONE)
      << "the district's load has read the flag";
  // The loading space leaves the view covered for whoever loaded to fade it in.
  const auto& transitions = *VPGlobals::I->transitionController;
  EXPECT_TRUE(RunUntil([&] { return !transitions.IsTransitionedOut(); }, 5.0f))
      << "the district stays black";
}

}  // namespace
}  // namespace vp
