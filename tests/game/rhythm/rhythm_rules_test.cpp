/*
 * Checks the rules of the rhythm game on its data and scoring objects directly, without playing a
 * song. Songs are written as JSON into memory files and loaded through Content, so parsing,
 * validation and sorting take part in the chapter and note tests. The grading tests spawn single
 * objects and feed them errors or grades. Many cases sit right on a limit, so a changed comparison
 * or constant shows up here.
 */
#include "engine/content/content.h"
#include "engine/scene/prelude.h"
#include "game/rhythm/base/qm_note_factory.h"
#include "game/rhythm/game/touch_note_object.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_displays.h"
#include "game/rhythm/game/vp_rhythm_game_settings.h"
#include "game/rhythm/game/vp_song_data.h"
#include "support/world_test.h"

namespace vp {
namespace {

using Status = QMNoteData::BeatStatus;
using Grade = VPRhythmGameController::ScoreGrade;

class RhythmRulesTest : public WorldTest {
 protected:
  /// A song of the given chapters on a silent clip of `seconds`.
  static Ref<VPSongData> Song(float seconds, std::string_view chaptersJson) {
    // A new path for each call keeps Content from meeting two different songs under one name.
    static int count = 0;
    const std::string path = fmt::format("test_song_{}", ++count);
    Content::AddMemoryFile(path + ".json", fmt::format(R"({{"class": "VPSongData",
      "_songAudio": {{"class": "SynthClip", "length": {}, "volume": 0}},
      "MapData": {{"Chapters": [{}]}}}})",
                                                       seconds, chaptersJson));
    const Ref<VPSongData> song = Content::Load<VPSongData>(path);
    // Called for its effect, so that the chapters are in order before a test asks about times. The
    // chapters passed in must be valid: a song that is refused loads as null and would be
    // dereferenced here.
    song->GetMap()->SortedChapters();
    return song;
  }
};

TEST_F(RhythmRulesTest, ASongTimeFindsTheChapterThatBeganStrictlyBeforeIt) {
  // The later chapter is listed first, so the indices below hold only after sorting: index 0
  // starts at 0 s and index 1 at 30 s.
  const Ref<VPSongData> song = Song(90.0f, R"({"StartTimeSeconds": 30, "Tempo": 60},
                                              {"StartTimeSeconds": 0, "Tempo": 120})");
  const QMMapData& map = *song->GetMap();
  // A time before the song falls in the first chapter, and so does exactly 30 s, because a chapter
  // must have begun strictly earlier.
  EXPECT_EQ(map.GetChapterIndexByTimestamp(-1.0), 0);
  EXPECT_EQ(map.GetChapterIndexByTimestamp(30.0), 0);
  EXPECT_EQ(map.GetChapterIndexByTimestamp(30.001), 1);
  // 3 s at two beats a second are 6 beats. The next chapter is 27 s away and counts in its own
  // tempo of one beat a second, hence -27.
  EXPECT_FLOAT_EQ(map.GetCurrentChapterBeatTime(3.0), 6.0f);
  EXPECT_FLOAT_EQ(map.GetNextChapterBeatTime(3.0), -27.0f);
  // 31 s lies in the last chapter; -1 is the answer when no chapter follows.
  EXPECT_FLOAT_EQ(map.GetNextChapterBeatTime(31.0), -1.0f);
  // The last chapter runs to the end of the clip.
  EXPECT_FLOAT_EQ(song->GetChapterBeatLength(*map.SortedChapters()[1]), 60.0f);
}

TEST_F(RhythmRulesTest, ASongWithoutATempoOrWithANoteOutsideItsChapterDoesNotLoad) {
  // 60 s at 120 beats a minute: a chapter of 120 beats.
  const std::pair<const char*, const char*> kCases[] = {
      {R"({"Tempo": 0})", "MapData.Chapters.0.Tempo: expected beats a minute above 0, found 0"},
      {R"({"Tempo": 120}, {"Tempo": -60, "StartTimeSeconds": 30})",
       "MapData.Chapters.1.Tempo: expected beats a minute above 0, found -60"},
      {R"({"Tempo": 120, "TouchNoteData": [{"BeatTime": 4}, {"BeatTime": 1e30}]})",
       "MapData.Chapters.0.TouchNoteData.1.BeatTime: expected a beat from 0 to the chapter's 120, "
       "found 1e+30"},
      {R"({"Tempo": 120, "WallNoteData": [{"BeatTime": -2}]})",
       "MapData.Chapters.0.WallNoteData.0.BeatTime: expected a beat from 0"},
      {R"({"Tempo": 120}, {"Tempo": 120, "StartTimeSeconds": 50,
          "TunnelNoteData": [{"BeatTime": 21}]})",
       "MapData.Chapters.1.TunnelNoteData.0.BeatTime: expected a beat from 0 to the chapter's 20, "
       "found 21"},
  };
  // In the last case the chapter starts at 50 s of a 60 s clip, so its limit is 10 s at two beats
  // a second, 20 beats.
  for (const auto& [chapters, problem] : kCases) {
    ExpectError(problem);
    // Each case adds an error to the log, so the count gives each song a path of its own.
    const std::string path = fmt::format("bad_song_{}", Log::GetErrorCount());
    Content::AddMemoryFile(path + ".json", fmt::format(R"({{"class": "VPSongData",
      "_songAudio": {{"class": "SynthClip", "length": 60, "volume": 0}},
      "MapData": {{"Chapters": [{}]}}}})",
                                                       chapters));
    EXPECT_FALSE(Content::Load<VPSongData>(path)) << problem;
  }
  // Both ends of the range are allowed: beat 0 and beat 120, the full length of 60 s at this
  // tempo.
  EXPECT_TRUE(
      Song(60.0f, R"({"Tempo": 120, "TouchNoteData": [{"BeatTime": 0}, {"BeatTime": 120}]})"))
      << "the chapter's first and last beats";
}

TEST_F(RhythmRulesTest, NotesComeIntoPlayTwoAndAHalfBeatsEarlyAndLeaveABeatAfterTheirEnd) {
  TouchNoteData touch;
  touch.BeatTime = 8.0f;
  TunnelNoteData tunnel;
  tunnel.BeatTime = 8.0f;
  WallNoteData wall;
  wall.BeatTime = 8.0f;
  // The duration does not keep a wall in play: the table has it passed just after beat 9, the same
  // as a touch note.
  wall.DurationBeats = 6.0f;
  // For a note on beat 8 play begins at 8 - 2.5 = 5.5 and ends after 8 + 1 = 9, both limits
  // included. The tunnel note stays until 13, so its own end lies at beat 12.
  const struct {
    const QMNoteData* note;
    float beat;
    Status status;
  } cases[] = {
      {&touch, 5.49f, Status::Upcoming}, {&touch, 5.5f, Status::InPlay},
      {&touch, 9.0f, Status::InPlay},    {&touch, 9.01f, Status::Passed},
      {&tunnel, 13.0f, Status::InPlay},  {&tunnel, 13.01f, Status::Passed},
      {&wall, 9.01f, Status::Passed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beat);
    EXPECT_EQ(c.note->GetBeatStatus(c.beat), c.status);
  }
}

TEST_F(RhythmRulesTest, NotesOnOneBeatComeInTheOrderWallSplineTouchTunnel) {
  // Beat comes before type: the touch note on beat 2 is listed second but sorts first, and the
  // four notes on beat 4 follow in the order of their types.
  const Ref<VPSongData> song = Song(60.0f, R"({"Tempo": 120,
    "TunnelNoteData": [{"BeatTime": 4}], "TouchNoteData": [{"BeatTime": 4}, {"BeatTime": 2}],
    "SplineNoteData": [{"BeatTime": 4, "PositionData": [{"RelativeBeatTime": 1.5},
      {"RelativeBeatTime": 0}, {"RelativeBeatTime": 3}]}],
    "WallNoteData": [{"BeatTime": 4}]})");
  const std::vector<QMNoteDataPtr>& notes = song->GetMap()->SortedChapters()[0]->Notes();
  // An assertion, because the lines below index five notes.
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(NoteDataTypeOf(*notes[0]), &ClassOf<TouchNoteData>());
  EXPECT_EQ(NoteDataTypeOf(*notes[1]), &ClassOf<WallNoteData>());
  EXPECT_EQ(NoteDataTypeOf(*notes[2]), &ClassOf<SplineNoteData>());
  EXPECT_EQ(NoteDataTypeOf(*notes[3]), &ClassOf<TouchNoteData>());
  EXPECT_EQ(NoteDataTypeOf(*notes[4]), &ClassOf<TunnelNoteData>());
  const SplineNoteData& spline = static_cast<const SplineNoteData&>(*notes[2]);
  // The positions are listed out of order; the length is the greatest relative beat, 3, and the
  // end is 4 + 3 = 7.
  EXPECT_FLOAT_EQ(spline.NoteLength(), 3.0f);
  EXPECT_FLOAT_EQ(spline.MaximumPossibleScore(), 3.0f);
  EXPECT_FLOAT_EQ(spline.EndBeatTime(), 7.0f);
}

TEST_F(RhythmRulesTest, ChaptersLieEndToEndAlongTheLaneAtTheirOwnTempo) {
  // 16 beats at 120 are 8 s; 32 beats at 90 are 21.333 s.
  const Ref<VPSongData> song = Song(40.0f, R"({"Tempo": 120, "StartTimeSeconds": 0},
    {"Tempo": 90, "StartTimeSeconds": 8}, {"Tempo": 120, "StartTimeSeconds": 29.333334})");
  const Ref<Transform> lane = SceneObject::Create("Lane")->GetTransform();
  std::map<int, ChapterObject> chapters;
  QMNoteFactoryHelper().MakeChapters(*song, *Create<VPRhythmGameSettings>(), lane, chapters);
  ASSERT_EQ(chapters.size(), 3u);
  EXPECT_EQ(chapters.at(1).GetTransform()->GetName(), "Chapter 1");
  // Chapter 1 begins after 16 beats at z 128, which is 8 units a beat. The next 32 beats add 256,
  // giving 384; its tolerance is wider, as its start time is a rounded number.
  EXPECT_NEAR(chapters.at(1).GetTransform()->GetLocalPosition().z, 128.0f, 1e-3f);
  EXPECT_NEAR(chapters.at(2).GetTransform()->GetLocalPosition().z, 384.0f, 1e-2f);
}

TEST_F(RhythmRulesTest, TheTimingErrorInSecondsAtTheNotesOwnTempoGivesTheGrade) {
  const Ref<TouchNoteObject> note = Spawn<TouchNoteObject>();
  // The error in seconds is beatsOff * 60 / tempo. At 120, 0.06 beats are 0.03 s and give B; at
  // 60, the smaller 0.05 beats are 0.05 s and give C. A negative error is graded by its size too:
  // -0.2 beats at 120 are 0.1 s off, a D.
  const struct {
    float tempo;
    float beatsOff;
    Grade grade;
  } cases[] = {
      {120.0f, 0.03f, Grade::A},
      {120.0f, 0.06f, Grade::B},
      {120.0f, -0.2f, Grade::D},
      {120.0f, 0.5f, Grade::F},
      {60.0f, 0.05f, Grade::C},
      // A chapter at 60 beats a minute, whatever the tempo of the one playing now.
      {60.0f, 0.01f, Grade::A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.beatsOff);
    // Must come before the grade is asked for, since the same note serves every case and would
    // keep the last tempo.
    note->SetNoteChapterTempo(c.tempo);
    EXPECT_EQ(note->GetScoreGrade(c.beatsOff), c.grade);
  }
}

TEST_F(RhythmRulesTest, GoodGradesBuildTheComboAndHealthAndBadOnesBreakThem) {
  const Ref<VPRhythmGameController> controller = Spawn<VPRhythmGameController>();
  for (const Grade grade : {Grade::A, Grade::B, Grade::C, Grade::D}) {
    controller->ReceiveScoreGrade(grade);
  }
  // A, B and C raise the combo to 3 and D sets it back to 0, while the maximum keeps the 3.
  EXPECT_EQ(controller->CurrentCombo(), 0);
  EXPECT_EQ(controller->MaxCombo(), 3);
  EXPECT_NEAR(controller->CurrentHealthLevel(), 0.9f, 1e-5f);
  // More bad grades than the health can bear: it must end at exactly 0 and not below, while the
  // grades go on being counted.
  for (int i = 0; i < 11; ++i) controller->ReceiveScoreGrade(Grade::F);
  EXPECT_EQ(controller->CurrentHealthLevel(), 0.0f);
  EXPECT_EQ(controller->ScoreGradeCountF(), 11);
  EXPECT_EQ(controller->ScoreGradeCountA(), 1);
}

TEST_F(RhythmRulesTest, TheEndScreensLetterGoesByTheScoreRatio) {
  // S needs more than 0.99, as 0.99 itself is still an A. Comparisons with NaN are false, so a
  // ratio such as 0 / 0 ends at the lowest letter.
  const struct {
    float ratio;
    const char* letter;
  } cases[] = {{0.9901f, "S"}, {0.99f, "A"}, {0.85f, "B"}, {0.6f, "D"}, {NAN, "D"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ratio);
    EXPECT_EQ(VPRhythmGameEndScoreScreen::GetLetterGrade(c.ratio), c.letter);
  }
}

TEST_F(RhythmRulesTest, SettingsValidatedAgainForASecondStageBuildTheSameCache) {
  const Ref<VPRhythmGameSettings> settings =
      Content::Load<VPRhythmGameSettings>("rhythm/upload_settings");
  // Asserted, because the entry count taken next is the measure for the second build, which must
  // succeed on the filled cache and add nothing.
  ASSERT_TRUE(settings->ValidateAndBuildCache());
  const size_t entries = settings->NotePrototypeDictionary().size();
  EXPECT_TRUE(settings->ValidateAndBuildCache());
  EXPECT_EQ(settings->NotePrototypeDictionary().size(), entries);
}

}  // namespace
}  // namespace vp
