/*
 * Checks the save layer against the bytes on disk: how records are framed, what survives a failed
 * write, a kill or damage, and how slots are copied, cleared and changed. Most tests write raw
 * files first and then call GameDataManager::Initialize, which reads everything anew and so stands
 * for a restart. Others mark a record dirty with a slot's BaseSaveManager, which holds it until
 * Save writes the file. Failures, kills and write times go through the probe that Files calls at
 * each write step; its lambdas capture nothing and share their state through variables at
 * namespace scope.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/menus/views/chapter_select_view.h"
#include "game/shell/queue/additional_commands.h"
#include "game/shell/save/common_save_managers.h"
#include "game/shell/save/records/battery_save_data.h"
#include "game/shell/save/records/dialogue_save_data.h"
#include "game/shell/save/records/larvae_arena_save_data.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/records/spa_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "save_file_helpers.h"
#include "support/game_test.h"

namespace vp {
namespace {

using namespace save_files;

using Files::WriteStep;
using SaveLoad::BaseSaveManager;
using SaveLoad::SaveManager;
using Milestones = VPGameData::MilestoneSaveData;
using Settings = Vennport::Settings::SettingsManager;

// In the order a write takes them. The tests depend on where Rename stands: up to it the old file
// is in place, after it the new one. A step missing from this list goes untested.
constexpr WriteStep kSteps[] = {WriteStep::Create, WriteStep::Write, WriteStep::Sync,
                                WriteStep::Rename, WriteStep::SyncFolder};

// The step at which the probe fails or kills; set it before the probe is installed.
WriteStep chosenStep;

// Goes past GameDataManager straight to slot 0's manager. Nothing is on disk until the caller
// calls Save, and the manager keeps the record alive after this function returns.
// PreviousMilestone stays at its default of -1, which is what MilestoneRecord writes, so the two
// can be compared as text.
std::shared_ptr<BaseSaveManager> DirtyManager(int latest) {
  const auto manager = BaseSaveManager::Get(0);
  const auto record = std::make_shared<Milestones>();
  record->LatestMilestone = static_cast<VPMilestone>(latest);
  record->MarkDirty(*manager);
  return manager;
}

class SaveFiles : public GameTest {};

TEST_F(SaveFiles, AStoreKeepsWhatElseTheFileHeldAndDropsBrokenFraming) {
  // The junk has an end mark but no key mark, the second A repeats a key, and B has two key marks:
  // all three are dropped. C is not valid JSON but is framed correctly, and as nobody reads it, it
  // is kept byte for byte. The new milestone replaces the old one and comes first.
  Write(kMain, "\xEF\xBB\xBF" + Record("A", "1") + "junk\u2398" + MilestoneRecord(10) +
                   Record("A", "2") + Record("B", "x\u2397y") + Record("C", "{ odd }"));
  DirtyManager(20)->Save();
  EXPECT_EQ(Read(kMain), MilestoneRecord(20) + Record("A", "1") + Record("C", "{ odd }"));
}

TEST_F(SaveFiles, RecordsHaveTheStoredForm) {
  GameDataManager::Initialize();
  // Stores one entry where the reload at the end finds three: the list is filled up again on
  // reading.
  VPGameData::LARVAEARENADATA->storedLarvaeData.resize(1);
  VPGameData::LARVAEARENADATA->MarkDirty();
  // The name contains the end mark itself. Written as it is, it would cut the record in two, so it
  // must come back whole after the reload.
  VPGameData::BATTERYSAVEDATA->SetBatteryVacuumed("a\u2398b");
  // The list has an empty item between two commas and a space after another, both of which have to
  // be tolerated.
  AdditionalCommands::RunCommands("skip_intro,,rezovudov_to_locker, skip_desk");
  GameDataManager::Save();

  // Compared as a whole, so a field that is renamed, moved or added fails here.
  EXPECT_EQ(Read("slot0/PlazaMainSaveData_save.vp"),
            Record("SceneSaveData",
                   R"({"genericLevelData":{"CheckpointIndex":0,"CheckpointBranchIndex":0,)"
                   R"("defeatedEncounters":[],"finishedSequences":[]},"ActiveSequence":5,)"
                   R"("playedCroquet":false,"datedAtTinas":false})"));
  // A record that nothing changed gets no file.
  EXPECT_EQ(Read("slot0/PlazaDestroyedSaveData_save.vp"), "absent");
  EXPECT_NE(Read(kMain).find(R"("storedLarvaeData":[{"isValidData":false,)"), std::string::npos);
  EXPECT_NE(Read(kMain).find(R"("clipA":{"x":-1)"), std::string::npos);

  GameDataManager::Initialize();
  EXPECT_EQ(VPGameData::Restore<SpaSaveData>()->activeSequence, SpaSaveData::Sequence::lockers);
  EXPECT_TRUE(VPGameData::BATTERYSAVEDATA->BatteryInVacuumOrInstalled("a\u2398b"));
  EXPECT_EQ(VPGameData::LARVAEARENADATA->storedLarvaeData.size(), 3u);
}

TEST_F(SaveFiles, AFailureAtAnyStepLeavesAWholeFileAndIsTriedAgain) {
  for (WriteStep step : kSteps) {
    SCOPED_TRACE(ToInt(step));
    Write(kMain, MilestoneRecord(10));
    const auto manager = DirtyManager(20);
    chosenStep = step;
    // Returning false makes the chosen step fail, which Save reports by throwing.
    Files::SetWriteProbe([](WriteStep next) { return next != chosenStep; });
    EXPECT_THROW(manager->Save(), Error);
    // The probe has to go before the second Save, or that would fail at the same step.
    Files::SetWriteProbe(nullptr);

    // Only a failure at SyncFolder comes after the rename, so only there is the new milestone 20
    // already in place.
    EXPECT_EQ(Read(kMain), MilestoneRecord(step == WriteStep::SyncFolder ? 20 : 10));
    // A failed write cleans up its temporary file.
    EXPECT_EQ(Files::List(PathOf("slot0")).size(), 1u);
    // Works for the steps up to the rename only if the failed Save left the manager dirty.
    manager->Save();
    EXPECT_EQ(Read(kMain), MilestoneRecord(20));
  }
}

TEST_F(SaveFiles, RewritingAFileTakesNothingFromTheHeap) {
  // A fight saves each time a larva gets into the mech.
  const std::string path = PathOf("slot0/rewritten.txt");
  // The first write may allocate, since it makes the folder and the file; only the rewrite is
  // measured.
  Files::WriteAtomically(path, "first");
  EXPECT_EQ(
      CountAllocations([&] { Files::WriteAtomically(path, "second, longer than the first"); }), 0);
  EXPECT_EQ(Files::Read(path, 100), "second, longer than the first");
  EXPECT_EQ(Files::List(PathOf("slot0")).size(), 1u) << "no temporary file is left";
}

TEST_F(SaveFiles, StoringARecordAgainTakesNothingFromTheHeapAndAnotherRecordReplacesIt) {
  const auto manager = BaseSaveManager::Get(0);
  const auto record = std::make_shared<Milestones>();
  record->MarkDirty(*manager);
  record->LatestMilestone = static_cast<VPMilestone>(20);
  // The key is already in the manager after the first call, so storing the same record again has
  // nothing to add.
  EXPECT_EQ(CountAllocations([&] { record->MarkDirty(*manager); }), 0);
  manager->Save();
  EXPECT_EQ(Read(kMain), MilestoneRecord(20));

  const auto other = std::make_shared<Milestones>();
  other->LatestMilestone = static_cast<VPMilestone>(30);
  other->MarkDirty(*manager);
  // This record has been replaced under its key, so a change to it must no longer reach the file.
  record->LatestMilestone = static_cast<VPMilestone>(40);
  manager->Save();
  EXPECT_EQ(Read(kMain), MilestoneRecord(30)) << "the key holds the record stored last";
}

TEST_F(SaveFiles, AKillAtAnyStepLeavesAWholeFile) {
  for (WriteStep step : kSteps) {
    SCOPED_TRACE(ToInt(step));
    Write(kMain, MilestoneRecord(10));  // also over what the last kill left behind
    // The kill has to hit a process of its own, so the write runs in a child while the parent
    // looks at the file afterwards.
    const int child = fork();
    if (child == 0) {
      chosenStep = step;
      // SIGKILL cannot be caught, so raise does not return and no cleanup runs. That is why this
      // test, unlike the one for failures, does not ask for a folder without leftovers.
      Files::SetWriteProbe([](WriteStep next) { return next != chosenStep || raise(SIGKILL); });
      DirtyManager(20)->Save();
      // Reached only if the kill did not happen; the parent then sees a normal exit and fails.
      // _exit also keeps the child from running on into the rest of the tests.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Read(kMain), MilestoneRecord(step == WriteStep::SyncFolder ? 20 : 10));
  }
}

TEST_F(SaveFiles, ADamagedRecordCostsOnlyItself) {
  // From no text at all, through broken JSON, the wrong type and nesting 100000 deep, to numbers
  // too large for the field.
  const std::string kTexts[] = {"",
                                "{",
                                "null",
                                "[1]",
                                "\xFF\xFE",
                                std::string(100000, '['),
                                R"({"BoostCount":"many"})",
                                R"({"ReverseCount":3,"BoostCount":99999999999})",
                                R"({"BoostCount":1e999})",
                                R"({"BoostCount":null})"};
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text.substr(0, 40));
    // The damaged record stands first, so the milestone is found only if reading goes on past it.
    Write(kMain, Record("VPGameData+CollectedGooSaveData", text) + MilestoneRecord(30));
    GameDataManager::Initialize();
    EXPECT_EQ(VPGameData::GOO->BoostCount, 0);
    EXPECT_EQ(VPGameData::GOO->ReverseCount, text.starts_with(R"({"ReverseCount":3)") ? 3 : 0)
        << "a field that reads keeps its value";
    EXPECT_EQ(VPGameData::MILESTONES->LatestMilestone, VPMilestone::_030_Upload_Daverud);
  }
}

TEST_F(SaveFiles, AFileCutAnywhereKeepsTheRecordsBeforeTheCut) {
  const std::string first = MilestoneRecord(30);
  const std::string whole =
      first + Record("VPGameData+CollectedGooSaveData", R"({"BoostCount":4})");
  // The stream below does not make folders.
  std::filesystem::create_directory(PathOf("slot0"));
  for (size_t length = 0; length < whole.size(); ++length) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before
    // Initialize reads them.
    std::ofstream(PathOf(kMain)) << whole.substr(0, length);
    GameDataManager::Initialize();
    // From this length on the first record is there with its end mark. For shorter cuts it is
    // enough that Initialize gets through.
    if (length >= first.size()) EXPECT_EQ(ToInt(VPGameData::MILESTONES->LatestMilestone), 30);
  }
}

TEST_F(SaveFiles, ADamagedFileIsToldOfAndKeptBesideTheNewOne) {
  const std::string milestone = MilestoneRecord(30);
  const std::string goo = Record("VPGameData+CollectedGooSaveData", R"({"BoostCount":4})");
  const std::string copy = std::string(kMain) + ".damaged";
  const size_t second = milestone.size();
  struct Case {
    std::string bytes;
    std::string lost;
  };
  // The goo record is 31 bytes of key, 3 of key mark, 16 of text and 3 of end mark. Cut at 5 it
  // has no key, and at 40 only 6 bytes of its text are left. Without its last byte, a broken end
  // mark clings to the text and spoils it.
  const Case kCases[] = {
      {"not a save at all", "lost 17 bytes without a key at byte 0."},
      {milestone + goo.substr(0, 5), fmt::format("lost 5 bytes without a key at byte {}.", second)},
      {milestone + goo.substr(0, 40),
       R"(lost the record "VPGameData+CollectedGooSaveData", which could not be read)"},
      {milestone + goo.substr(0, goo.size() - 1), "which could not be read"},
      {milestone + Record("B", "x\u2397y"),
       fmt::format("lost a record with more than one key mark at byte {}.", second)},
      {milestone + milestone,
       fmt::format(R"(lost a second record of "VPGameData+MilestoneSaveData" at byte {}.)",
                   second)},
      {Record("VPGameData+CollectedGooSaveData", R"({"BoostCount":"many"})") + milestone,
       R"(the record "VPGameData+CollectedGooSaveData", whose BoostCount: )"},
  };
  int warnings = 0;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.lost);
    Write(kMain, c.bytes);
    // Counted anew for each case, as "which could not be read" fits the messages of two of them.
    const int told = CountLogged(c.lost);
    GameDataManager::Initialize();
    EXPECT_EQ(CountLogged(PathOf(kMain) + " is damaged"), ++warnings);
    EXPECT_EQ(CountLogged(c.lost), told + 1);
    if (c.bytes.starts_with(milestone)) {
      EXPECT_EQ(ToInt(VPGameData::MILESTONES->LatestMilestone), 30);
    }
    // The copy holds the damaged file byte for byte, including what could not be read.
    EXPECT_TRUE(Read(copy) == c.bytes);

    // A save replaces the damaged file with a sound one: the next start is silent, and the copy
    // stays as it was.
    VPGameData::GOO->BoostCount = 5;
    VPGameData::GOO->MarkDirty();
    GameDataManager::Save();
    GameDataManager::Initialize();
    EXPECT_EQ(CountLogged(PathOf(kMain) + " is damaged"), warnings);
    EXPECT_EQ(VPGameData::GOO->BoostCount, 5);
    EXPECT_TRUE(Read(copy) == c.bytes);
    // The next case has to make its own copy.
    Files::Remove(PathOf(copy));
  }

  // Cut just before its last end mark, a file still holds every record whole.
  Write(kMain, milestone + goo.substr(0, goo.size() - 3));
  GameDataManager::Initialize();
  EXPECT_EQ(VPGameData::GOO->BoostCount, 4);
  EXPECT_EQ(CountLogged(" is damaged"), warnings);

  // Clearing all saves takes the copies of damaged files with it.
  Write(copy, "kept");
  Routine clear = SaveManager::ClearAllSaves();
  while (clear.Step()) continue;
  EXPECT_EQ(Read(copy), "absent");
}

TEST_F(SaveFiles, TheGameBootsOnNumbersOutOfRange) {
  // A slot past the end, a table with one slot instead of three, a negative time, and settings far
  // outside their ranges.
  Write(kGlobal, Record("GameDataManager+SaveSlotData",
                        R"({"ActiveSaveSlot":7,"SlotSaves":[{"LastSaveTime":-5}]})") +
                     Record("Vennport.Settings.SettingsManager+SettingsSave",
                            R"({"FFRLevel":99,"SubtitleLanguage":-4,"MusicVolume":1e30})"));
  // Slot 7 gives way to the slot saved last.
  Write("slot1/Main_save.vp",
        MilestoneRecord(12345) +
            Record("DialogueSaveData",
                   R"({"orderedBarkContainerKeys":["a","b"],"orderedBarkContainerIndices":[4]})"));
  BootToLevel();

  EXPECT_EQ(GameDataManager::ActiveSave->GetSlotId(), 1);
  EXPECT_EQ(GameDataManager::SlotData->SlotSaves.size(), 3u);
  // A time before the first tick reads as the first day there is.
  EXPECT_EQ(GameDataManager::SlotData->SlotSaves[0]->GetDateString(), "0001-1-1");
  // 1e30 is brought down to the top of the range.
  EXPECT_EQ(Vennport::Settings::SettingsManager::Instance->GetSave().MusicVolume, 1.0f);
  // Two keys came with one index: the first key gets it, the second starts at 0.
  EXPECT_EQ(VPGameData::DIALOGUE->GetOrderedIndex("a"), 4);
  EXPECT_EQ(VPGameData::DIALOGUE->GetOrderedIndex("b"), 0);
}

TEST_F(SaveFiles, AFileThatCannotBeReadIsNotOverwritten) {
  // The record fills the front, and the padding alone is as long as the limit, so the file as a
  // whole exceeds it.
  const std::string oversized = MilestoneRecord(30) + std::string(SaveManager::kMaxFileBytes, 'x');
  Write(kMain, oversized);
  std::filesystem::create_directory(PathOf("slot-1"));
  // Opening a pipe for reading normally waits for a writer, so a reader that took it for a plain
  // file would hang here.
  ASSERT_EQ(mkfifo(PathOf(kGlobal).c_str(), 0600), 0);
  ExpectError("The file is left as it is");
  ExpectError("is not overwritten");

  GameDataManager::Initialize();
  // What lies within the limit is still used.
  EXPECT_EQ(ToInt(VPGameData::MILESTONES->LatestMilestone), 30);
  // Writing now would lose the part of the file that was not read, so the save has to be refused.
  VPGameData::SaveToFile();
  EXPECT_TRUE(Read(kMain) == oversized);
  EXPECT_TRUE(std::filesystem::is_fifo(PathOf(kGlobal)));
}

TEST_F(SaveFiles, NothingLeadsOutOfASlot) {
  Write("elsewhere/precious", "kept");
  // A file name that climbs out of the slot's folder is refused when the record is stored, before
  // anything is written.
  EXPECT_THROW(
      BaseSaveManager::Get(0)->Store("K", std::make_shared<Milestones>(), "../elsewhere/x"), Error);

  Write(kMain, "");
  // One link lies inside a slot, the other stands in place of a slot's folder. Clearing must
  // remove the links themselves and not follow them to the file they lead to.
  std::filesystem::create_directory_symlink(PathOf("elsewhere"), PathOf("slot0/link"));
  std::filesystem::create_directory_symlink(PathOf("elsewhere"), PathOf("slot1"));
  BaseSaveManager::Get(0)->ClearSave();
  BaseSaveManager::Get(1)->ClearSave();
  EXPECT_EQ(Files::List(PathOf("")), std::vector<std::string>{"elsewhere"});
  EXPECT_EQ(Read("elsewhere/precious"), "kept");
}

TEST_F(SaveFiles, CopyingReplacesTheOtherSlotAndSparesItsOwn) {
  Write(kMain, "one");
  Write("slot1/Old_save.vp", "two");
  // Copying replaces the target, so a slot copied onto itself would lose its files if this were
  // not left out.
  BaseSaveManager::Get(0)->CopySave(0);
  BaseSaveManager::Get(0)->CopySave(1);
  // Slot 2 has no files; copying it must not empty slot 1.
  BaseSaveManager::Get(2)->CopySave(1);
  EXPECT_EQ(Read("slot1/Main_save.vp"), "one");
  // The old files of the target go away and are not mixed with the new ones.
  EXPECT_EQ(Read("slot1/Old_save.vp"), "absent");
}

TEST_F(SaveFiles, ClearingAllKeepsOnlyTheLogAndRefusesSavesMeanwhile) {
  for (const char* name : {"Player.log", "notes.txt", kGlobal}) Write(name, "x");
  const auto manager = DirtyManager(20);
  Routine clear = SaveManager::ClearAllSaves();
  // The first step leaves the clearing under way, which is the moment a save must not put a file
  // back.
  clear.Step();
  manager->Save();
  // The refused save is not forgotten: the manager still has its change to write.
  EXPECT_TRUE(manager->IsDirty());
  EXPECT_FALSE(clear.Step());
  EXPECT_EQ(Files::List(PathOf("")), std::vector<std::string>{"Player.log"});
}

TEST_F(SaveFiles, ChangingTheSlotWritesTheOldOneFirst) {
  GameDataManager::Initialize();
  VPGameData::GOO->BoostCount = 3;
  VPGameData::GOO->MarkDirty();
  ExpectError("Save Slot: 3 Invalid!");
  // Slot 3 is past the last one; the call logs the error and leaves slot 0 active.
  GameDataManager::ChangeActiveSaveSlot(3);
  // Writes the goo count to slot 0 before loading slot 2, whose own count is 0.
  GameDataManager::ChangeActiveSaveSlot(2);
  EXPECT_EQ(VPGameData::GOO->BoostCount, 0);

  // The choice of slot 2 was stored too, so a restart comes back to it.
  GameDataManager::Initialize();
  EXPECT_EQ(GameDataManager::ActiveSave->GetSlotId(), 2);
  GameDataManager::ChangeActiveSaveSlot(0);
  EXPECT_EQ(VPGameData::GOO->BoostCount, 3);
}

TEST_F(SaveFiles, ChoosingAChapterWritesWhatItKeepsAtOnce) {
  BootToLevel();
  VPGameData::GOO->BoostCount = 2;
  VPGameData::SaveToFile();
  Vennport::Menus::ChapterSelectSaveClear().Execute();
  // No time runs between Execute and this check, so the write cannot be left to the autosave.
  EXPECT_NE(Read(kMain).find(R"("BoostCount":2)"), std::string::npos);
  // The milestone record is dropped from the file, while the goo count stays.
  EXPECT_EQ(Read(kMain).find("MilestoneSaveData"), std::string::npos);
}

TEST_F(SaveFiles, TicksReadAsDates) {
  const GameDataManager::SaveSlotData::SlotSave slot{
      .LastSaveTime = 621'355'968'000'000'000 + 10'000'000LL * (31 * 86400 + 9 * 3600 + 5 * 60)};
  EXPECT_EQ(slot.GetDateString(), "1970-2-1");
  EXPECT_EQ(slot.GetTimeString(), "09:05");
  EXPECT_EQ(slot.GetTotalPlayTimeString(), "00:00");
}

// Game time of each file's rename, filled by the probe below.
std::vector<float> writeTimes;

TEST_F(SaveFiles, TheAutosaveWaitsForQuietAndARestartFindsEverything) {
  const auto level = BootToLevel();
  Settings::Instance->SetFloatValue(Settings::Settings::MusicVolume, 0.25f);
  RunSeconds(1.5f);  // the autosave writes the setting
  Files::SetWriteProbe([](WriteStep step) {
    if (step == WriteStep::Rename) writeTimes.push_back(Time::Now());
    return true;
  });
  // This call and MarkSequenceCompleted have to mark their records dirty themselves; only the goo
  // count is marked by hand.
  VPGameData::LARVAEARENADATA->UpdateInvaderLarvaeCount(3);
  RunSeconds(0.5f);
  level->GetSaveManager()->MarkSequenceCompleted("intro");
  RunSeconds(0.5f);
  VPGameData::GOO->BoostCount = 2;
  VPGameData::GOO->MarkDirty();
  // The changes come at 0, 0.5 and 1 second, and each starts the wait anew. At 1.95 seconds
  // nothing may have been written, though the first change is almost two seconds old.
  RunSeconds(0.95f);
  EXPECT_TRUE(writeTimes.empty());
  RunSeconds(3.0f);
  // One pass writes the slot's main group and the level's own file.
  ASSERT_EQ(writeTimes.size(), 2u);
  // Equal times mean that both files were written in the same frame.
  EXPECT_EQ(writeTimes[0], writeTimes[1]);

  GameDataManager::Initialize();
  EXPECT_EQ(VPGameData::LARVAEARENADATA->numInvaderLarvae, 3);
  EXPECT_EQ(VPGameData::GOO->BoostCount, 2);
  EXPECT_EQ(VPGameData::MILESTONES->LatestMilestone, VPMilestone::_020_PlazaMain);
  EXPECT_EQ(VPGameData::Restore<TestingSceneSaveData>()->genericLevelData.finishedSequences,
            std::vector<std::string>{"intro"});
  // Written by the earlier autosave, before the probe was set, and still there after the restart.
  EXPECT_EQ(GameDataManager::RestoreData<Settings::SettingsSave>()->MusicVolume, 0.25f);
}

}  // namespace
}  // namespace vp
