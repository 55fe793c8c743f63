/*
 * Tests the two hotel save managers in scenes cut down to the objects they refer to. The merge
 * hotel's manager loads and saves the place in a chain of eight lobby sequences, the lobby trigger
 * moves along that chain and fires the queued sequence when the mech enters, and the room manager
 * switches the rooms' roots. The cave's manager picks one of two visits by the current milestone.
 * Loads run to their end before anything is checked, since the saved place and the active rooms
 * are settled by them.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/application.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/chapters/hotel/merge_hotel_scene_save_manager.h"
#include "game/chapters/hotel/phoenix_cave_save_manager.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"
#include "game/story/tasks/task_system.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Rooms = MergeHotelRoomManager::Rooms;
using Sequences = LobbySequenceTrigger::LobbySequences;

// The hotel's frame: five rooms, the lobby chain of eight plain sequences, and the manager.
constexpr std::string_view kHotel = R"(
  {"name": "Saves", "components": {"MergeHotelSceneSaveManager": {
     "_globals": "../Globals", "_lobbySequenceTrigger": "../Lobby/Trigger"}}},
  {"name": "Globals", "components": {"MergeHotelGlobals": {"_roomManager": "../Rooms",
     "_lobbySequenceTrigger": "../Lobby/Trigger"}}},
  {"name": "Rooms", "components": {"MergeHotelRoomManager": {"_roomRoots":
     ["../Lobby", "../Hotel", "../Conference", "../Motel", "../Boiler"]}}},
  {"name": "Lobby", "children": [
    {"name": "Volume", "components": {"MechCollisionTrigger": {}}},
    {"name": "Trigger", "components": {"LobbySequenceTrigger": {"_lobbyMechTrigger": "../Volume",
       "_lobbySequences": ["../S0", "../S1", "../S2", "../S3", "../S4", "../S5", "../S6", "../S7"]}}},
    {"name": "S0", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}},
    {"name": "S1", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}},
    {"name": "S2", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}},
    {"name": "S3", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}},
    {"name": "S4", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}},
    {"name": "S5", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}},
    {"name": "S6", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}},
    {"name": "S7", "components": {"BaseMergeHotelSequence": {"_mergeHotelGlobals": "../../Globals"}}}]},
  {"name": "Hotel"}, {"name": "Conference"}, {"name": "Motel"}, {"name": "Boiler"})";

class HotelFrameTest : public GameTest {
 protected:
  void SetUp() override {
    BootWith(kHotel);
    manager = Find<MergeHotelSceneSaveManager>("Saves");
    trigger = Find<LobbySequenceTrigger>("Lobby/Trigger");
    rooms = Find<MergeHotelRoomManager>("Rooms");
  }

  // Runs the manager's load until it finishes. An ASSERT failing here returns from this helper
  // only, so the calling test carries on with its own checks.
  void Load() { ASSERT_TRUE(RunToEnd(manager->Load())); }

  // Gives the rooms' states in the order in which the scene lists their roots, which the expected
  // vectors follow.
  static std::vector<bool> Active() {
    std::vector<bool> active;
    for (const char* room : {"Lobby", "Hotel", "Conference", "Motel", "Boiler"}) {
      active.push_back(Find(room)->IsActiveSelf());
    }
    return active;
  }

  Ref<MergeHotelSceneSaveManager> manager;
  Ref<LobbySequenceTrigger> trigger;
  Ref<MergeHotelRoomManager> rooms;
};

TEST_F(HotelFrameTest, RoomsComeOnAloneOrBesideTheOthers) {
  rooms->SetRoomActiveExclusive(Rooms::Boiler);
  EXPECT_EQ(Active(), (std::vector{false, false, false, false, true}));
  rooms->SetRoomActive(Rooms::Hotel);
  EXPECT_EQ(Active(), (std::vector{false, true, false, false, true}));
  rooms->SetRoomActive(static_cast<Rooms>(7));  // names no room: nothing changes
  EXPECT_EQ(Active(), (std::vector{false, true, false, false, true}));
  // An exclusive call with a value that names no room still switches the others off, so nothing
  // stays on, unlike the plain call above.
  rooms->SetRoomActiveExclusive(static_cast<Rooms>(-1));
  EXPECT_EQ(Active(), (std::vector{false, false, false, false, false}));
}

TEST_F(HotelFrameTest, AFreshHotelOpensInTheLobbyAtTheFirstSequence) {
  // Another room is switched on beforehand, so the lobby can be the only one on afterwards only if
  // the load changed it.
  rooms->SetRoomActiveExclusive(Rooms::Motel);
  Load();
  EXPECT_EQ(Active(), (std::vector{true, false, false, false, false}));
  EXPECT_EQ(trigger->GetActiveSequence(), Sequences::ToniLeaving);
  EXPECT_EQ(trigger->GetQueuedSequence(), Find<BaseMergeHotelSequence>("Lobby/S0"));
  EXPECT_FALSE(trigger->IsLobbyTriggerActive());
}

TEST_F(HotelFrameTest, TheChainMovesOnByOneStaysOnTheLastAndIsSavedAsItMoves) {
  Load();
  // The argument says whether the lobby trigger is armed for the newly queued sequence.
  trigger->QueueNextSequence(true);
  EXPECT_EQ(trigger->GetActiveSequence(), Sequences::JobInterview);
  EXPECT_TRUE(trigger->IsLobbyTriggerActive());
  manager->SaveToFile();
  EXPECT_EQ(manager->GetData()->LobbySequenceSave.ActiveSequence, Sequences::JobInterview);

  // Ten steps from index 1 would lead to 11, but the chain holds at index 7, its last.
  for (int i = 0; i < 10; ++i) trigger->QueueNextSequence(false);
  EXPECT_EQ(trigger->GetActiveSequence(), Sequences::PostQuestline);
  EXPECT_EQ(trigger->GetQueuedSequence(), Find<BaseMergeHotelSequence>("Lobby/S7"));
  manager->SaveToFile();
  Load();
  EXPECT_EQ(trigger->GetActiveSequence(), Sequences::PostQuestline);
}

TEST_F(HotelFrameTest, EachStepOfTheChainReachesTheDiskWithoutAFullSave) {
  // Searches every file under the data folder for the serialised text, so it depends on no file
  // name. The closing brace in the text ends the number, which keeps 1 from matching a longer one
  // such as 10.
  const auto onDisk = [](int sequence) {
    const std::string text =
        fmt::format(R"("LobbySequenceSave":{{"ActiveSequence":{}}})", sequence);
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(Application::GetSetup().dataFolder)) {
      if (!file.is_regular_file()) continue;
      std::stringstream all;
      all << std::ifstream(file.path()).rdbuf();
      if (all.str().find(text) != std::string::npos) return true;
    }
    return false;
  };
  Load();
  trigger->QueueNextSequence(false);
  // No SaveToFile is called here, so the text can reach the disk only through the step itself. The
  // wait allows three seconds for it.
  EXPECT_TRUE(RunUntil([&] { return onDisk(1); }, 3.0f)) << "written by the autosave";
  // Six more steps lead from index 1 to 7. They are taken without a frame between them, and the
  // last place is the one that has to be written.
  for (int i = 0; i < 6; ++i) trigger->QueueNextSequence(false);
  EXPECT_TRUE(RunUntil([&] { return onDisk(7); }, 3.0f));
}

TEST_F(HotelFrameTest, EnteringTheLobbyFiresTheQueuedSequenceOnceASession) {
  Load();
  const auto volume = Find<MechCollisionTrigger>("Lobby/Volume");
  const auto first = Find<BaseMergeHotelSequence>("Lobby/S0");
  volume->InvokeOnPlayerEnter();  // the switch is off
  EXPECT_FALSE(first->hasPlayedThisSession);

  trigger->SetUseLobbyTrigger(true);
  volume->InvokeOnPlayerEnter();
  // Firing switches the trigger off again, so one arming serves one entry.
  EXPECT_FALSE(trigger->IsLobbyTriggerActive());
  RunFrames(3);
  EXPECT_TRUE(first->hasPlayedThisSession);

  // Armed again for a sequence that has played: refused, and the switch stays on.
  trigger->SetUseLobbyTrigger(true);
  // The count is taken before entering, so that just the failure caused by this entry is measured.
  const int before = CountLogged("Failed To Fire");
  volume->InvokeOnPlayerEnter();
  EXPECT_EQ(CountLogged("QueuedSequence: S0 Failed To Fire"), before + 1);
  EXPECT_TRUE(trigger->IsLobbyTriggerActive());
}

TEST_F(HotelFrameTest, TheSavedPlaceComesBackAndAStrayOneIsClamped) {
  Load();
  // Two steps from a fresh start lead to index 2, which the second load has to bring back.
  trigger->QueueNextSequence(false);
  trigger->QueueNextSequence(true);
  manager->SaveToFile();
  Load();
  EXPECT_EQ(trigger->GetActiveSequence(), Sequences::BeforeWineAlligatorMerge);

  struct Case {
    int saved;
    Sequences loaded;
  };
  // The chain runs from 0 to 7, so 9 becomes the last sequence and -3 the first. Each case is
  // handed straight to the trigger and logs its own complaint, which makes the two counted below.
  for (const Case& c : {Case{9, Sequences::PostQuestline}, Case{-3, Sequences::ToniLeaving}}) {
    SCOPED_TRACE(c.saved);
    LobbySequenceTrigger::LobbySequenceSave stray;
    stray.ActiveSequence = static_cast<Sequences>(c.saved);
    trigger->Load(&stray);
    EXPECT_EQ(trigger->GetActiveSequence(), c.loaded);
  }
  EXPECT_EQ(CountLogged("out of range"), 2);
}

TEST_F(HotelFrameTest, EveryLoadMarksTheHotelEnteredAndOnePastTheInterviewMarksItDone) {
  BootWith(std::string(kHotel) +
           R"(, {"name": "Board", "components": {"Questboard": {"_collections": ["."]},
      "RldBaseQuestboardCollection": {"_root": ".", "_diagrams": ["."]},
      "MergeHotelQuestDiagram": {"_enteredHotelRoot": "Entered",
        "_completedInterviewRoot": "Interviewed", "_gotRewardRoot": "Rewarded"}},
    "children": [{"name": "Entered"}, {"name": "Interviewed"}, {"name": "Rewarded"}]})");
  // The second boot replaces the scene made by SetUp, so the members used here have to be found
  // anew. The rooms member is left alone and must not be used in this test.
  manager = Find<MergeHotelSceneSaveManager>("Saves");
  trigger = Find<LobbySequenceTrigger>("Lobby/Trigger");
  MilestoneManager::Instance->SetMilestone(VPMilestone::_155_MergeHotel);
  Find<Questboard>("Board")->Load();
  // Returns a copy of the saved flags, read afresh on every call, so each check sees the state
  // after the latest load.
  const auto flags = [] {
    return Questboard::Instance->GetDiagram<MergeHotelQuestDiagram>()->GetSaveData()->SavedFlags;
  };
  const int entered = MergeHotelQuestDiagram::EnteredHotel.GetId();
  const int interviewed = MergeHotelQuestDiagram::CompletedInterview.GetId();

  Load();
  EXPECT_EQ(flags(), std::vector{entered}) << "a fresh hotel";
  EXPECT_TRUE(Find("Board/Entered")->IsActiveSelf());
  EXPECT_FALSE(Find("Board/Interviewed")->IsActiveSelf());

  trigger->QueueNextSequence(false);
  manager->SaveToFile();
  Load();
  EXPECT_EQ(flags(), std::vector{entered}) << "saved at the interview, which is still to come";

  // This step leads to index 2, past the interview at index 1, and so the next load adds the
  // second flag.
  trigger->QueueNextSequence(false);
  manager->SaveToFile();
  Load();
  EXPECT_EQ(flags(), (std::vector{entered, interviewed}));
  EXPECT_TRUE(Find("Board/Interviewed")->IsActiveSelf());
}

TEST_F(HotelFrameTest, ThePlayerLeavesForTheDistrictTheyCameFrom) {
  Load();
  // The test sets no district to return to, so the manager is expected to log this error and fall
  // back on the red-light one. The expectation has to stand before the call that logs.
  ExpectError("coming from Merge Hotel. Forcing RLD.");
  manager->ReturnToDestroyedPlaza();
  ASSERT_TRUE(RunUntil(
      [] {
        return MilestoneManager::CurrentMilestone() ==
               VPMilestone::_150_PlazaDestroyed_RedLightDistrict;
      },
      30.0f));
}

// Holds one set of spawn point, root, sequence and room for each of the cave's two visits, so a
// load can be checked both for what it switches on and for what it switches off.
class PhoenixCaveLoadTest : public GameTest {
 protected:
  void SetUp() override {
    BootWith(R"({"name": "Saves", "components": {"PhoenixCaveSaveManager": {
        "firstVisitSpawn": "../First/Spawn", "firstVisitRoot": "../First",
        "firstVisitSequence": "../First/Sequence", "firstVisitRoom": "../FirstRoom",
        "returnSpawn": "../Return/Spawn", "returnRoot": "../Return",
        "returnSequence": "../Return/Sequence", "returnRoom": "../ReturnRoom"}}},
      {"name": "First", "children": [{"name": "Spawn", "components": {"VPSpawnPoint": {}}},
        {"name": "Sequence", "components": {"BaseMergeHotelSequence": {}}}]},
      {"name": "Return", "children": [{"name": "Spawn", "components": {"VPSpawnPoint": {}}},
        {"name": "Sequence", "components": {"BaseMergeHotelSequence": {}}}]},
      {"name": "FirstRoom"}, {"name": "ReturnRoom"})");
    manager = Find<PhoenixCaveSaveManager>("Saves");
  }

  static std::vector<AllTaksEnum> Tasks() {
    std::vector<AllTaksEnum> tasks;
    for (const auto& task : TaskSystem::I->GetTodoTasks()) tasks.push_back(task->myTaskEnum);
    return tasks;
  }

  Ref<PhoenixCaveSaveManager> manager;
};

TEST_F(PhoenixCaveLoadTest, TheLoadEndsAtOnceAndTheVisitStartsOnceTheCaveHasBeenOn) {
  struct Case {
    VPMilestone milestone;
    const char* on;
    const char* off;
  };
  // Both cases run in one boot, so the second load also has to switch off what the first left on.
  for (const Case& c : {Case{VPMilestone::_160_PhoenixCave_FirstVisit, "First", "Return"},
                        Case{VPMilestone::_200_PhoenixCave_Return, "Return", "First"}}) {
    SCOPED_TRACE(EnumName(c.milestone));
    MilestoneManager::Instance->SetMilestone(c.milestone);
    const auto sequence = Find<BaseMergeHotelSequence>(std::string(c.on) + "/Sequence");
    // As during a change of scenes: the manager's root is off while the load runs.
    manager->GetSceneObject()->SetActive(false);
    // The load has to end within a second although the manager's root is off, so it cannot wait
    // for the visit's sequence to start.
    ASSERT_TRUE(RunToEnd(manager->Load(), 1.0f));
    EXPECT_TRUE(Find(c.on)->IsActiveSelf());
    EXPECT_TRUE(Find(std::string(c.on) + "Room")->IsActiveSelf());
    EXPECT_FALSE(Find(c.off)->IsActiveSelf());
    EXPECT_FALSE(Find(std::string(c.off) + "Room")->IsActiveSelf());
    EXPECT_EQ(VPSpawnManager::Instance->GetOverrideSpawn(),
              Find<VPSpawnPoint>(std::string(c.on) + "/Spawn"));
    RunSeconds(1.0f);
    EXPECT_FALSE(sequence->hasPlayedThisSession) << "never before the root is on";

    // The sequence starts between 0.2 and 0.4 seconds after the root comes on. The second spent
    // with the root off does not count towards that delay.
    manager->GetSceneObject()->SetActive(true);
    RunSeconds(0.2f);
    EXPECT_FALSE(sequence->hasPlayedThisSession);
    RunSeconds(0.2f);
    EXPECT_TRUE(sequence->hasPlayedThisSession);
  }
  // Both visits' tasks, the first visit's on top, then the return's.
  const auto tasks = Tasks();
  // The task list is not cleared between the cases, so it now holds what both loads added.
  EXPECT_NE(std::ranges::find(tasks, AllTaksEnum::RLD_Seek_out_the_King_of_Phoenix), tasks.end());
  EXPECT_NE(std::ranges::find(tasks, AllTaksEnum::Derud_Return_Derud), tasks.end());
  ASSERT_FALSE(tasks.empty());
  EXPECT_EQ(tasks.front(), AllTaksEnum::PlazaDestroyed_Restore_Power);
}

}  // namespace
}  // namespace vp
