// What a player finds after each kind of damage to the save files: the slot, the milestone, the one
// warning, and what is on disk afterwards.

#include <filesystem>

#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/dirty_save_watcher.h"
#include "game/shell/save/records/interior_quest_save_data.h"
#include "game/shell/save/records/spa_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "save_file_helpers.h"
#include "support/game_test.h"

namespace vp {
namespace {

using namespace save_files;

using Files::WriteStep;
using Settings = Vennport::Settings::SettingsManager;

// The raw tables the tests write are found only if this is the key under which GameDataManager
// looks up its slot data.
constexpr char kSlotTableKey[] = "GameDataManager+SaveSlotData";

/// A slot table whose slot 1 holds the game saved last.
std::string SlotTable(std::string_view activeSlot, std::string_view slot1Playtime = "6150") {
  // The numbers come in as text and are pasted unquoted, so a test can write one that no C++
  // integer holds, such as 1e300. Slot 1 counts as saved last because its LastSaveTime of 900
  // beats 100 and 0. The doubled braces are fmt's escape for a single one.
  return Record(kSlotTableKey,
                fmt::format(R"({{"ActiveSaveSlot":{},"SlotSaves":[)"
                            R"({{"HasStartedGame":true,"TotalPlaytime":5,"LastSaveTime":100}},)"
                            R"({{"HasStartedGame":true,"TotalPlaytime":{},"LastSaveTime":900}},)"
                            R"({{"HasStartedGame":false,"TotalPlaytime":0,"LastSaveTime":0}}]}})",
                            activeSlot, slot1Playtime));
}

// Kept at namespace scope because the probe is a lambda without captures.
int writes = 0;
// Starts the count at zero and leaves the probe installed, so call it just before the stretch to
// be measured. One file write passes through several steps; counting the rename alone counts each
// file once. Returning true lets the step go ahead.
void CountWrites() {
  writes = 0;
  Files::SetWriteProbe([](WriteStep step) {
    writes += step == WriteStep::Rename;
    return true;
  });
}

class SaveDamage : public GameTest {};

TEST_F(SaveDamage, ASlotThatDoesNotExistGivesWayToTheOneSavedLastOnce) {
  // -1 is the number in the global save's own folder name, 3 is the first past the three slots,
  // and 2147483647 is the largest 32-bit int.
  for (const char* active : {"-1", "-5", "3", "2147483647"}) {
    SCOPED_TRACE(active);
    // Without this, the mended table of the round before would still be on disk.
    std::filesystem::remove_all(PathOf(""));
    Write(kGlobal, SlotTable(active));
    Write("slot1/Main_save.vp", MilestoneRecord(30));
    // The log runs on through all four rounds, so each compares against its own starting count.
    const int warned = CountLogged("which is none; slot 1 is active instead");

    GameDataManager::Initialize();
    EXPECT_EQ(CountLogged("which is none; slot 1 is active instead"), warned + 1);
    EXPECT_EQ(GameDataManager::ActiveSave->GetSlotId(), 1);
    EXPECT_EQ(VPGameData::MILESTONES->LatestMilestone, VPMilestone::_030_Upload_Daverud);
    // Puts the mended table on disk. Without this step the second Initialize below would read the
    // bad number again and warn again.
    GameDataManager::SaveAtQuit();

    EXPECT_NE(Read(kGlobal).find(R"("ActiveSaveSlot":1,)"), std::string::npos);
    // No folder such as slot-5 or slot3 was made for the bad number; slot-1 is the global save's.
    EXPECT_EQ(Files::List(PathOf("")), (std::vector<std::string>{"slot-1", "slot1"}));
    GameDataManager::Initialize();
    EXPECT_EQ(CountLogged("which is none"), warned + 1) << "the mended table is what is read";
  }
}

TEST_F(SaveDamage, OneBadNumberCostsThatFieldAloneAndIsWrittenBackMended) {
  // 1e300 is a sound JSON number but far beyond a 64-bit integer. In the slot file, 1e999 is
  // beyond even a double, and 99999999999 is beyond a 32-bit int.
  Write(kGlobal, SlotTable("1", "1e300"));
  Write("slot1/Main_save.vp",
        MilestoneRecord(30) +
            Record("VPGameData+CollectedGooSaveData",
                   R"({"TotalCollected":1e999,"ReverseCount":3,"BoostCount":99999999999})"));
  GameDataManager::Initialize();

  EXPECT_EQ(GameDataManager::ActiveSave->GetSlotId(), 1);
  const auto& slots = GameDataManager::SlotData->SlotSaves;
  // The fields around the bad one, and the other slots, keep what the file held.
  EXPECT_TRUE(slots[1]->HasStartedGame);
  EXPECT_EQ(slots[1]->TotalPlaytime, 0);
  EXPECT_EQ(slots[1]->LastSaveTime, 900);
  EXPECT_EQ(slots[0]->TotalPlaytime, 5);
  EXPECT_EQ(VPGameData::GOO->TotalCollected, 0.0f);
  EXPECT_EQ(VPGameData::GOO->ReverseCount, 3);
  EXPECT_EQ(VPGameData::GOO->BoostCount, 0);
  // The warning names the field by its path, with the index of the slot in the array.
  EXPECT_EQ(CountLogged("whose SlotSaves.1.TotalPlaytime: "), 1);
  // Two bad fields in one record share one warning, joined by a semicolon in the order of the
  // fields.
  EXPECT_EQ(CountLogged("whose TotalCollected: expected a number, found \"1e999\"; BoostCount: "),
            1);

  GameDataManager::SaveAtQuit();
  // TimeInSlowMotion was not in the file as written above: a save writes the field out with its
  // default.
  EXPECT_NE(Read("slot1/Main_save.vp")
                .find(R"("TotalCollected":0.0,"TimeInSlowMotion":0.0,)"
                      R"("ReverseCount":3,"BoostCount":0)"),
            std::string::npos)
      << Read("slot1/Main_save.vp");
  // Both files were mended by the save at quit, so this second start adds no warning to the two of
  // the first.
  GameDataManager::Initialize();
  EXPECT_EQ(CountLogged(" is damaged"), 2) << "one warning for each file, at the first start only";
}

TEST_F(SaveDamage, AGooTotalThatCannotBeReadRisesToTheGooOfTheLastFlashback) {
  // Goo is only ever collected: the total was at least the mark of the last flashback, and less
  // would have the interior mend the mark down, with errors, at the first start.
  Write(kMain, MilestoneRecord(50) +
                   Record("VPGameData+CollectedGooSaveData",
                          R"({"TotalCollected":1e999,"ReverseCount":3})") +
                   Record("InteriorQuestSaveData",
                          R"({"TotalGooCollectedWhenLastFlashbackCompleted":150.5})"));
  // The whole game is booted here, not just the save layer, so that the interior gets its chance
  // to compare the total with the mark.
  BootWith();
  RunSeconds(1.0f);
  // 150.5 has an exact float form, so the comparisons here and the text looked for in the file
  // need no tolerance.
  EXPECT_EQ(VPGameData::GOO->TotalCollected, 150.5f);
  EXPECT_EQ(VPGameData::GOO->ReverseCount, 3);
  // The total went up to the mark; the mark did not come down to the total.
  EXPECT_EQ(VPGameData::ZOZIVOFLASHBACKDATA->TotalGooCollectedWhenLastFlashbackCompleted, 150.5f);
  EXPECT_EQ(CountLogged(" is damaged"), 1);
  EXPECT_EQ(CountLogged("whose TotalCollected: "), 1);

  GameDataManager::SaveAtQuit();
  EXPECT_NE(Read(kMain).find(R"("TotalCollected":150.5,)"), std::string::npos) << Read(kMain);
}

TEST_F(SaveDamage, ASpaCheckpointThatIsNoneGivesWayToOneThatAgreesWithTheRecord) {
  // The entries themselves contain a closing parenthesis followed by a quote, which would end a
  // plain raw string early; hence the id delimiter.
  constexpr char kYogaRoomDone[] =
      R"id("Scrunch lesson (ScrunchBudTutorialSequence)","Climbing fight (RockClimbingSequence)",)id"
      R"id("Hot yoga fight (HotYogaSequence)","Daverud cries (HotYogaDaverudCriesSequence)")id";
  // The saved checkpoint is a plain int so that it can hold numbers the enum lacks. The finished
  // names are pasted as they are between the brackets of a JSON array, so they carry their own
  // quotes and commas.
  struct Case {
    int saved;
    bool hotYogaDone;
    std::string_view finished;
    SpaSaveData::Sequence resumed;
  };
  // The same number resumes at different places, depending on the rest of the record: 55 gives
  // scrunch with nothing else noted, yoga once the hot yoga flag is set, and meditation when the
  // finished list reaches the crying Daverud. The number is no upper limit either, as -3 with that
  // list also gives meditation.
  const Case kCases[] = {
      {55, false, "", SpaSaveData::Sequence::scrunch},
      {55, true, "", SpaSaveData::Sequence::yoga},
      {-3, true, "", SpaSaveData::Sequence::yoga},
      {-3, false, "", SpaSaveData::Sequence::asmr},
      {85, true, "", SpaSaveData::Sequence::batteryHallway},
      // Past the yoga room, whose crying Daverud would be looked for again at every start.
      {55, true, kYogaRoomDone, SpaSaveData::Sequence::meditation},
      {-3, true, kYogaRoomDone, SpaSaveData::Sequence::meditation},
      {-3, false, R"id("Scrunch lesson (ScrunchBudTutorialSequence)")id",
       SpaSaveData::Sequence::climbing},
      {95, true, R"id("Stadium games (SoccerStadiumSequence)")id", SpaSaveData::Sequence::boss},
      {105, true, kYogaRoomDone, SpaSaveData::Sequence::boss},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(fmt::format("{} {}", c.saved, c.finished));
    Write("slot0/SpaSaveData_save.vp",
          Record("SceneSaveData",
                 fmt::format(R"({{"genericLevelData":{{"finishedSequences":[{}]}},)"
                             R"("activeSequence":{},"hotYogaMainSequenceCompleted":{}}})",
                             c.finished, c.saved, c.hotYogaDone)));
    const std::string warning =
        fmt::format("The spa record holds checkpoint {}, which is none", c.saved);
    // Taken before Initialize and compared after Restore, so a warning from either call is
    // counted.
    const int warned = CountLogged(warning);
    const int logged = CountLogged("");
    GameDataManager::Initialize();
    const auto spa = VPGameData::Restore<SpaSaveData>();
    EXPECT_EQ(spa->activeSequence, c.resumed);
    // The repair moves the checkpoint only; the flag it was judged by stays as saved.
    EXPECT_EQ(spa->hotYogaMainSequenceCompleted, c.hotYogaDone);
    EXPECT_EQ(CountLogged(warning), warned + 1);
    EXPECT_EQ(CountLogged(""), logged + 1) << "that warning alone";
    // Nothing in this test marks the record dirty, so the repair itself has to lead to the write.
    GameDataManager::SaveAtQuit();
    EXPECT_NE(Read("slot0/SpaSaveData_save.vp")
                  .find(fmt::format(R"("activeSequence":{},)", ToInt(c.resumed))),
              std::string::npos);
  }
}

TEST_F(SaveDamage, AByteOrderMarkAtTheStartOfARecordIsSkipped) {
  // The file opens with an end mark, which closes an empty piece, and a byte order mark stands
  // before each of the two records. Left in place, it would become part of the key and the record
  // would not be found.
  Write(kMain, "\xE2\x8E\x98\xEF\xBB\xBF" + MilestoneRecord(30) + "\xEF\xBB\xBF" +
                   Record("VPGameData+CollectedGooSaveData", R"({"BoostCount":4})"));
  GameDataManager::Initialize();
  EXPECT_EQ(VPGameData::MILESTONES->LatestMilestone, VPMilestone::_030_Upload_Daverud);
  EXPECT_EQ(VPGameData::GOO->BoostCount, 4);
  EXPECT_EQ(CountLogged(" is damaged"), 0);
}

TEST_F(SaveDamage, AnEmptyFileIsToldOfAndTheSlotKeepsItsSummary) {
  Write(kGlobal, SlotTable("1"));
  // An empty file is not the same as a missing one: it exists, and the player is told.
  Write("slot1/Main_save.vp", "");
  GameDataManager::Initialize();
  EXPECT_EQ(CountLogged(PathOf("slot1/Main_save.vp") + " is empty"), 1);
  EXPECT_EQ(GameDataManager::ActiveSave->GetSlotId(), 1);
  // The summary lives in the global save, so losing the slot's own file does not touch it.
  EXPECT_TRUE(GameDataManager::SlotData->SlotSaves[1]->HasStartedGame);
  EXPECT_EQ(GameDataManager::SlotData->SlotSaves[1]->TotalPlaytime, 6150);
  EXPECT_EQ(VPGameData::MILESTONES->LatestMilestone, VPMilestone::NONE);
}

TEST_F(SaveDamage, AMilestoneWithoutASceneGivesWayToTheNearestBelowThatHasOne) {
  // 231 lies just above 230, the milestone _230_Climb.
  Write(kMain, MilestoneRecord(231));
  BootToMenu();
  EXPECT_EQ(MilestoneManager::CurrentMilestone(), VPMilestone::_230_Climb) << "Continue resumes";
  EXPECT_EQ(CountLogged("The saved milestone 231 has no scene to load; the slot resumes at "
                        "_230_Climb"),
            1);
  // The mended milestone reaches the disk, not only the running game.
  GameDataManager::SaveAtQuit();
  EXPECT_NE(Read(kMain).find(R"("LatestMilestone":230,)"), std::string::npos);

  // As the save view reads the other slots.
  struct Case {
    int saved;
    VPMilestone resumed;
  };
  // 99999 falls to the highest milestone with a scene, and -7 has none below it. The other three
  // are accepted unchanged.
  const Case kCases[] = {{99999, VPMilestone::_290_Credits},
                         {-7, VPMilestone::NONE},
                         {230, VPMilestone::_230_Climb},
                         {-1, VPMilestone::NONE},
                         {1000000, VPMilestone::END}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.saved);
    EXPECT_EQ(MilestoneManager::Instance->RepairSavedMilestone(static_cast<VPMilestone>(c.saved)),
              c.resumed);
  }
  // One warning from the boot with 231, one for 99999 and one for -7.
  EXPECT_EQ(CountLogged("has no scene to load"), 3);
}

TEST_F(SaveDamage, SettingsAreWrittenOnceAfterABurstAndNotWhenUnchanged) {
  BootToMenu();
  CountWrites();
  const auto settings = Settings::Instance;
  // Setting a value to what it already is must not count as a change, or opening the menu could
  // cause a write.
  settings->SetBoolValue(Settings::Settings::SubtitlesEnabled,
                         settings->GetBoolValue(Settings::Settings::SubtitlesEnabled));
  settings->SetFloatValue(Settings::Settings::MusicVolume,
                          settings->GetFloatValue(Settings::Settings::MusicVolume));
  RunSeconds(2.0f);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(Read(kMain), "absent") << "a player who never started has no slot file";

  settings->SetFloatValue(Settings::Settings::MusicVolume, 0.25f);
  // The second change comes half a second after the first and starts the wait afresh: a full
  // second after the first change there is still no write. It comes within the second that
  // follows, once for both settings.
  RunSeconds(0.5f);
  settings->SetIntValue(Settings::Settings::FFRLevel, 3);
  RunSeconds(0.5f);
  EXPECT_EQ(writes, 0);
  RunSeconds(1.0f);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Read(kMain), "absent");
  const std::string global = Read(kGlobal);
  EXPECT_NE(global.find(R"("FFRLevel":3,)"), std::string::npos);
  EXPECT_NE(global.find(R"("MusicVolume":0.25)"), std::string::npos);
}

TEST_F(SaveDamage, QuittingWritesPlayTimeAndTheLastChangesOnce) {
  BootToLevel();
  RunSeconds(3.0f);
  VPGameData::GOO->BoostCount = 7;
  VPGameData::GOO->MarkDirty();
  // Installed after the play above, so an autosave during those three seconds is not counted.
  CountWrites();
  Application::Shutdown();
  EXPECT_EQ(writes, 2) << "the slot's main file and the global save";
  EXPECT_NE(Read(kMain).find(R"("BoostCount":7)"), std::string::npos);

  // Reads the play time back from disk, which shows that quitting stored it.
  GameDataManager::Initialize();
  const int64_t played = GameDataManager::SlotData->SlotSaves[0]->TotalPlaytime;
  // Three seconds played are 30'000'000 ticks; the bounds of two and six seconds leave room for
  // the boot.
  EXPECT_GT(played, 20'000'000);  // two seconds, in ticks of 100 ns
  EXPECT_LT(played, 60'000'000);
}

TEST_F(SaveDamage, QuittingAfterNothingChangedWritesNothing) {
  BootToMenu();
  RunSeconds(2.0f);
  // Counts only what the shutdown writes. An earlier write would show in the folder listing at the
  // end.
  CountWrites();
  Application::Shutdown();
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(Files::List(PathOf("")), std::vector<std::string>{});
}

TEST_F(SaveDamage, WithoutADataFolderTheGamePlaysAndSavesNothing) {
  // Kept because the setup loses the name below, and the last check still has to look into the
  // folder.
  const std::string folder = Application::GetSetup().dataFolder;
  Application::Setup setup = Application::GetSetup();
  setup.dataFolder.clear();
  // Has to come before the boot, so that the game never starts with the folder set.
  Application::SetSetup(setup);
  BootToLevel();
  VPGameData::GOO->BoostCount = 2;
  // Explicit saves, the autosave after a changed setting and the shutdown are each tried; all must
  // pass without an error.
  VPGameData::SaveToFile();
  Settings::Instance->SetIntValue(Settings::Settings::FFRLevel, 3);
  RunSeconds(2.0f);
  Application::Shutdown();
  // The progress lives on in memory for as long as the game runs.
  EXPECT_EQ(VPGameData::GOO->BoostCount, 2);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
}  // namespace vp
