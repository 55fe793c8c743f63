#include <string>

#include "engine/content/content.h"
#include "engine/ui/text.h"
#include "game/rhythm/game/touch_note_object.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/merge_rhythm_game_sequence.h"
#include "support/game_test.h"

namespace vp {
namespace {

using PlayStatus = QMRhythmGameController::PlayStatus;

/// The upload stage of a test scene, playing the given song on a silent clip, with silent grade
/// sounds and whatever else the overrides change.
class StageSongTest : public GameTest {
 protected:
  static void BootStage(std::string_view chaptersJson, float seconds,
                        std::string_view managerFields = "") {
    Content::AddMemoryFile("stage_song/song.json", fmt::format(R"({{"class": "VPSongData",
      "_songAudio": {{"class": "SynthClip", "length": {}, "volume": 0}},
      "MapData": {{"Chapters": [{}]}}}})",
                                                               seconds, chaptersJson));
    constexpr char kSilent[] = R"({"sound": {"class": "SynthClip", "volume": 0}})";
    ExpectError("Inside of the Upload_Rhythm_Game scene with the incorrect milestone set");
    BootWith(fmt::format(R"({{"name": "Stage", "template": "@templates/rhythm/upload_stage",
      "overrides": {{
        "Rhythm manager": {{"components": {{"MergeRhythmGameManager": {{
          "_songData1Vudav": "@stage_song/song"{1}}}}}}},
        "Rhythm controller": {{"components": {{"MergeRhythmGameController": {{
          "_touchNoteScoreASound": {0}, "_touchNoteScoreBSound": {0}, "_touchNoteScoreCSound": {0},
          "_touchNoteScoreDSound": {0}, "_touchNoteScoreESound": {0}, "_touchNoteScoreFSound": {0},
          "_splineNoteSuccessSound": {0}, "_wallNoteHitSound": {0}}}}}}}}}}})",
                         kSilent, managerFields));
  }

  static Ref<VPRhythmGameController> Controller() {
    return Find<VPRhythmGameController>("Rhythm controller");
  }
  static Ref<MergeRhythmGameSequence> Sequence() {
    return Find<MergeRhythmGameSequence>("Upload sequence");
  }
};

// A note that ends less than a beat before its chapter does is still in play when the next chapter
// begins: it is scored and handed back to its pool all the same, so the pool keeps its objects.
TEST_F(StageSongTest, ANoteEndingJustBeforeItsChaptersEndIsScoredAndReturnedAfterIt) {
  // Eight beats at 120 a minute are four seconds; the second chapter's notes come after them.
  BootStage(R"({"Tempo": 120, "StartTimeSeconds": 0,
                "TouchNoteData": [{"BeatTime": 7.5, "Position": [0, 1.2], "CutAngle": "None"}]},
               {"Tempo": 120, "StartTimeSeconds": 4,
                "TouchNoteData": [{"BeatTime": 2, "Position": [0, 1.2], "CutAngle": "None"},
                                  {"BeatTime": 4, "Position": [0, 1.2], "CutAngle": "None"}]})",
            8.0f);
  VPRhythmGameController& controller = *Controller();
  const auto lentAt = [](float beat) {
    int lent = 0;
    for (const Ref<TouchNoteObject> note :
         Find("Lane root")->FindAllInChildren<TouchNoteObject>()) {
      lent += note->BeatTime == beat;
    }
    return lent;
  };
  controller.StartGame();
  ASSERT_TRUE(RunUntil([&] { return controller.TimeSinceSongStartSeconds() > 3.9; }, 10.0f));
  EXPECT_EQ(lentAt(7.5f), 1);
  // A beat and a half into the second chapter the first chapter's last note has left the lane.
  ASSERT_TRUE(RunUntil([&] { return controller.TimeSinceSongStartSeconds() > 4.75; }, 5.0f));
  EXPECT_EQ(lentAt(7.5f), 0);
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Finished; }, 10.0f));
  EXPECT_EQ(controller.ScoreGradeCountF(), 3);
}

TEST_F(StageSongTest, TheComboReadsLouderFromTenAndLouderStillFromTwentyFive) {
  BootStage(R"({"Tempo": 120, "StartTimeSeconds": 0})", 60.0f);
  VPRhythmGameController& controller = *Controller();
  controller.StartGame();
  const struct {
    int combo;
    const char* text;
  } cases[] = {{1, "1 COMBO!"},
               {9, "9 COMBO!"},
               {10, "10 COMBO!!"},
               {24, "24 COMBO!!"},
               {25, "25 COMBO!!!"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.combo);
    while (controller.CurrentCombo() < c.combo) {
      controller.ReceiveScoreGrade(VPRhythmGameController::ScoreGrade::A);
    }
    RunFrames();
    EXPECT_EQ(Find<Text>("Combo")->GetText(), c.text);
  }
  controller.ReceiveScoreGrade(VPRhythmGameController::ScoreGrade::F);
  RunFrames();
  EXPECT_EQ(Find<Text>("Combo")->GetText(), "");
}

// A stage whose rhythm game is switched off never initialises its game: the song step says so and
// ends, and the stage goes on to offer its continue headset instead of waiting for ever.
TEST_F(StageSongTest, AStageWithoutItsRhythmGameEndsItsSongStepWithAnError) {
  BootStage(R"({"Tempo": 120, "StartTimeSeconds": 0})", 4.0f, R"(, "_rhythmGameEnabled": false)");
  ASSERT_EQ(Controller()->CurrentPlayStatus(), PlayStatus::Uninitialized);
  ExpectError("cannot play its song: the rhythm game was never initialised");
  ExpectError("Cannot start rhythm game; uninitialized");
  // The display, never initialised either, says once that it has nothing to show.
  ExpectError("Missing manager or VPRhythmGameController, breaking");
  Sequence()->OvelEventTryStartSequence();
  ASSERT_TRUE(RunUntil([] { return Find("Continue headset")->IsActiveInHierarchy(); }, 20.0f));
  EXPECT_EQ(Controller()->CurrentPlayStatus(), PlayStatus::Uninitialized);
}

}  // namespace
}  // namespace vp
