/*
 * Checks how finished beats change the plaza's save record, how a listener on a sequence and the
 * disabling of the manager feed into records and tasks, and how the escape's manager hands a saved
 * checkpoint to its sequence. Tests of the main manager first run its Load to the end. Where
 * saving matters, they compare the live data with a record restored from slot 0, so a change that
 * stays in memory fails. The escape test loads twice: once to have a record to edit, and again
 * after saving to pass the edit on.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/application.h"
#include "game/chapters/plaza/plaza_escape_save_manager.h"
#include "game/chapters/plaza/plaza_escape_sequence.h"
#include "game/chapters/plaza/plaza_main_save_manager.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/story/tasks/task_system.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Sequences = PlazaMainSaveManager::PlazaSequences;
using State = VPScriptedSequence::PlaybackState;

class PlazaSaveTest : public GameTest {
 protected:
  // `extra` is the JSON of further root objects without a leading comma, which is added here only
  // when there is something to join. The load is checked with EXPECT because ASSERT returns
  // without a value and cannot be used in a function that returns one.
  static Ref<PlazaMainSaveManager> BootPlaza(std::string_view extra = {}) {
    std::string objects = R"({"name": "PlazaSaves", "components": {"PlazaMainSaveManager": {}}})";
    if (!extra.empty()) objects += std::string(",") + std::string(extra);
    BootWith(objects);
    const auto manager = Find<PlazaMainSaveManager>("PlazaSaves");
    EXPECT_TRUE(RunToEnd(manager->Load()));
    return manager;
  }

  /// The plaza's record as the slot's files hold it.
  static std::string OnDisk() {
    // The name is matched against the whole path, so files inside a folder of that name count too.
    // Directory iteration has no fixed order, so the joined text suits a test for presence, not an
    // exact comparison.
    std::stringstream all;
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(Application::GetSetup().dataFolder)) {
      if (file.is_regular_file() &&
          file.path().string().find("PlazaMainSaveData") != std::string::npos) {
        all << std::ifstream(file.path()).rdbuf();
      }
    }
    return all.str();
  }

  /// Listed and not yet ticked off.
  static bool Listed(AllTaksEnum task) {
    using enum TaskSystem::TaskState;
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(), [&](const auto& listed) {
      return listed->myTaskEnum == task && listed->taskState != InCompleteQueue &&
             listed->taskState != Completed;
    });
  }
};

TEST_F(PlazaSaveTest, EachFinishedBeatMovesThePlazaOnAndIsSavedAtOnce) {
  // `completed` is the input and the other fields are what the record must hold afterwards. Each
  // case starts with Tinas active: finishing Upload moves on to Intro, finishing Intro, Croquet or
  // Tinas clears the active sequence, and Announcement and None leave Tinas in place.
  struct Case {
    Sequences completed;
    Sequences active;
    bool croquet;
    bool tinas;
  };
  const auto manager = BootPlaza();
  const auto data = manager->GetData();
  for (const Case& c : {Case{Sequences::Upload, Sequences::Intro, false, false},
                        Case{Sequences::Intro, Sequences::None, false, false},
                        Case{Sequences::Croquet, Sequences::None, true, false},
                        Case{Sequences::Tinas, Sequences::None, false, true},
                        Case{Sequences::Announcement, Sequences::Tinas, false, false},
                        Case{Sequences::None, Sequences::Tinas, false, false}}) {
    SCOPED_TRACE(EnumName(c.completed));
    // Tinas differs from both Intro and None, so a field left alone can be told from one moved on
    // or cleared. The flags are reset because one manager serves all cases, and the croquet flag
    // of the third would otherwise still be set in the fourth.
    data->ActiveSequence = Sequences::Tinas;
    data->playedCroquet = data->datedAtTinas = false;
    manager->CompletedSequence(c.completed);
    EXPECT_EQ(data->ActiveSequence, c.active);
    EXPECT_EQ(data->PlayedCroquet(), c.croquet);
    EXPECT_EQ(data->DatedAtTinas(), c.tinas);
    // The test itself never asks for a save, so the restored record can match only if
    // CompletedSequence wrote it.
    const auto stored = PlazaMainSaveData::Restore(*SaveLoad::BaseSaveManager::Get(0));
    EXPECT_EQ(stored->ActiveSequence, c.active);
    EXPECT_EQ(stored->playedCroquet, c.croquet);
    EXPECT_EQ(stored->datedAtTinas, c.tinas);
  }
  EXPECT_FALSE(OnDisk().empty());
}

TEST_F(PlazaSaveTest, ASequenceListenerRecordsItsStartAndItsEnd) {
  // The listener shares the object with its sequence, and `_sequenceKey` decides which beat is
  // recorded, so starting this plain sequence counts as croquet.
  BootPlaza(R"({"name": "CroquetBeat", "components": {
      "VPScriptedSequence": {},
      "SetPlazaMainSaveDataActions": {"_sequenceKey": "Croquet"}}})");
  const auto data = Find<PlazaMainSaveManager>("PlazaSaves")->GetData();
  const auto beat = Find<VPScriptedSequence>("CroquetBeat");
  ASSERT_TRUE(beat->TryStartSequence(true));
  RunFrames(1);
  EXPECT_EQ(data->ActiveSequence, Sequences::Croquet);
  EXPECT_EQ(PlazaMainSaveData::Restore(*SaveLoad::BaseSaveManager::Get(0))->ActiveSequence,
            Sequences::Croquet);

  // Ends the beat directly instead of playing it out. The record must then read as in the Croquet
  // case above: no active sequence, croquet played.
  beat->MarkFinished();
  RunFrames(1);
  EXPECT_EQ(data->ActiveSequence, Sequences::None);
  EXPECT_TRUE(data->PlayedCroquet());
}

TEST_F(PlazaSaveTest, LeavingThePlazaTicksOffItsOptionalBeats) {
  const auto manager = BootPlaza();
  TaskSystem::AddTask(AllTaksEnum::Play_croquet, TaskSystem::kRestored, TaskSystem::kAppend);
  TaskSystem::AddTask(AllTaksEnum::Tinas_Bar, TaskSystem::kRestored, TaskSystem::kAppend);
  RunFrames(1);
  // Both tasks must really be listed first, or the checks after leaving would pass on an empty
  // list.
  ASSERT_TRUE(Listed(AllTaksEnum::Play_croquet) && Listed(AllTaksEnum::Tinas_Bar));
  // Disabling the component stands in for leaving the plaza, and the tasks are looked at one frame
  // later.
  manager->SetEnabled(false);
  RunFrames(1);
  EXPECT_FALSE(Listed(AllTaksEnum::Play_croquet));
  EXPECT_FALSE(Listed(AllTaksEnum::Tinas_Bar));
}

// The pause menu switches the plaza's scene off while it is open, which is no leaving: a player who
// pauses after croquet still has the dating show to find.
TEST_F(PlazaSaveTest, APauseTicksOffNoBeatOfThePlaza) {
  const auto manager = BootPlaza();
  TaskSystem::AddTask(AllTaksEnum::Play_croquet, TaskSystem::kRestored, TaskSystem::kAppend);
  TaskSystem::AddTask(AllTaksEnum::Tinas_Bar, TaskSystem::kRestored, TaskSystem::kAppend);
  RunFrames(1);
  // One beat is finished and the other left open, so after the pause each must have kept its own
  // state.
  TaskSystem::TaskWasCompleted(AllTaksEnum::Play_croquet, Time::Now());
  RunSeconds(1.0f);
  const auto menu = Vennport::Menus::VPPauseMenuController::I;
  ASSERT_TRUE(menu);
  menu->OpenMainMenu();
  // Waits until the menu has really switched the manager off. Without this the test would also
  // pass if the pause never reached the plaza's scene.
  ASSERT_TRUE(RunUntil([&] { return !manager->IsActiveAndEnabled(); }, 5.0f));
  ASSERT_TRUE(RunToEnd(menu->ResumeGame()));
  // Leaves time for a late tick-off to show before the tasks are read.
  RunSeconds(1.0f);
  EXPECT_TRUE(Listed(AllTaksEnum::Tinas_Bar));
  EXPECT_FALSE(Listed(AllTaksEnum::Play_croquet));
}

TEST_F(PlazaSaveTest, TheEscapeResumesInItsSavedSegmentAndBranch) {
  // Each pass boots a fresh scene, so the second cannot inherit the starting values of the first.
  for (const int index : {3, 0}) {
    SCOPED_TRACE(index);
    BootWith(R"({"name": "EscapeSaves", "components": {"PlazaEscapeSaveManager": {}},
                 "children": [{"name": "Chase", "components": {"PlazaEscapeSequence": {}}}]})");
    const auto manager = Find<PlazaEscapeSaveManager>("EscapeSaves");
    const auto chase = Find<PlazaEscapeSequence>("EscapeSaves/Chase");
    // A checkpoint in the escape's own record, as a save at one of its spawns leaves it.
    ASSERT_TRUE(RunToEnd(manager->Load()));
    manager->GetData()->genericLevelData.CheckpointIndex = index;
    manager->GetData()->genericLevelData.CheckpointBranchIndex = 1;
    manager->SaveToFile();
    ASSERT_TRUE(RunToEnd(manager->Load()));
    EXPECT_EQ(chase->startingIndex, index);
    EXPECT_EQ(chase->startingBranch, 1);
    // Index 3 has to be loaded when the sequence is enabled, while index 0 is the ordinary
    // beginning and needs no load. The saved branch is handed over in both cases.
    EXPECT_EQ(chase->shouldLoadOnEnable, index > 0);
  }
}

}  // namespace
}  // namespace vp
