#include <string>

#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/ui/text.h"
#include "engine/xr/simulated_headset.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/rhythm/game/touch_note_object.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/stages/merge_rhythm_game_sequence.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

using PlayStatus = QMRhythmGameController::PlayStatus;

/// The upload stage of a test scene, playing the given song on a silent clip, with silent grade
/// sounds and whatever else the overrides change.
class StageSongTest : public GameTest {
 protected:
  static void BootStage(std::string_view chaptersJson, float seconds,
                        std::string_view managerFields = "", std::string_view overrides = "") {
    Content::AddMemoryFile("stage_song/song.json", fmt::format(R"({{"class": "VPSongData",
      "_songAudio": {{"class": "SynthClip", "length": {}, "volume": 0}},
      "MapData": {{"Chapters": [{}]}}}})",
                                                               seconds, chaptersJson));
    constexpr char kSilent[] = R"({"sound": {"class": "SynthClip", "volume": 0}})";
    ExpectError("Inside of the Upload_Rhythm_Game scene with the incorrect milestone set");
    BootWith(fmt::format(R"({{"name": "Stage", "template": "@templates/rhythm/upload_stage",
      "overrides": {{{2}
        "Rhythm manager": {{"components": {{"MergeRhythmGameManager": {{
          "_songData1Vudav": "@stage_song/song"{1}}}}}}},
        "Rhythm controller": {{"components": {{"MergeRhythmGameController": {{
          "_touchNoteScoreASound": {0}, "_touchNoteScoreBSound": {0}, "_touchNoteScoreCSound": {0},
          "_touchNoteScoreDSound": {0}, "_touchNoteScoreESound": {0}, "_touchNoteScoreFSound": {0},
          "_splineNoteSuccessSound": {0}, "_wallNoteHitSound": {0}}}}}}}}}}})",
                         kSilent, managerFields, overrides));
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

// A hand swung up through an up note breaks it only faster than two and a half metres a second;
// slower it only sounds the miss, and the note is left to pass.
TEST_F(StageSongTest, AnUpNoteBreaksOnlyAboveTwoAndAHalfMetresASecond) {
  BootStage(R"({"Tempo": 120, "StartTimeSeconds": 0, "TouchNoteData": [
                 {"BeatTime": 8, "Position": [0, 1.2], "CutAngle": "Up"},
                 {"BeatTime": 12, "Position": [0, 1.2], "CutAngle": "Up"},
                 {"BeatTime": 16, "Position": [0, 1.2], "CutAngle": "None"},
                 {"BeatTime": 20, "Position": [0, 1.2], "CutAngle": "None"}]})",
            14.0f);
  VPRhythmGameController& controller = *Controller();
  const Ref<Transform> hand = Find("Right tracker")->GetTransform();
  hand->GetSceneObject()->SetActive(true);
  const auto park = [&hand] { hand->SetPosition({30, -10, 0}); };
  park();
  controller.StartGame();
  const auto graded = [&controller] {
    return controller.ScoreGradeCountA() + controller.ScoreGradeCountB() +
           controller.ScoreGradeCountC() + controller.ScoreGradeCountD() +
           controller.ScoreGradeCountE() + controller.ScoreGradeCountF();
  };
  const auto noteAt = [](float beat) -> Ref<TouchNoteObject> {
    for (const Ref<TouchNoteObject> note :
         Find("Lane root")->FindAllInChildren<TouchNoteObject>()) {
      if (note->BeatTime == beat) return note;
    }
    return nullptr;
  };
  // Twelve frames of a steady swing, timed to cross the note's height where it is on its beat.
  constexpr int kLead = 12;
  const float frame = Time::kSimulatedFrame;
  const auto swing = [&](float beat, float speed, bool breaks) {
    ASSERT_TRUE(RunUntil([&] { return controller.CurrentChapterBeatTime() > beat - 1.0f; }, 10.0f));
    const Ref<TouchNoteObject> note = noteAt(beat);
    ASSERT_TRUE(note);
    const float metresPerBeat = 8.0f;
    const float lane = metresPerBeat * 2.0f;  // metres a second at 120 beats a minute
    const Vec3 start = note->GetTransform()->GetPosition();
    const float strikeZ = start.z - metresPerBeat * (beat - controller.CurrentChapterBeatTime());
    ASSERT_TRUE(RunUntil(
        [&] { return note->GetTransform()->GetPosition().z - strikeZ <= lane * frame * kLead; }));
    const int before = graded();
    const float arrival = (note->GetTransform()->GetPosition().z - strikeZ) / lane;
    Vec3 at(start.x, start.y - speed * arrival, strikeZ);
    int buzzing = 0;  // frames of the right hand's full vibration
    const auto count = [&buzzing] {
      buzzing += SimulatedHeadset::Get().GetVibration(Side::Right).amplitude >= 0.99f;
    };
    for (int i = 0; i < 2 * kLead; ++i) {
      hand->SetPosition(at);
      RunFrames();
      count();
      at.y += speed * frame;
    }
    park();
    RunFrames();
    count();
    EXPECT_EQ(graded() - before, breaks ? 1 : 0) << speed;
    for (int i = 0; i < kLead; ++i) {
      RunFrames();
      count();
    }
    // A break shakes that hand for a fifth of a second.
    if (breaks) {
      EXPECT_NEAR(buzzing, 0.2f / frame, 1.5f);
    } else {
      EXPECT_EQ(buzzing, 0);
    }
  };
  swing(8.0f, 2.4f, false);
  swing(12.0f, 2.6f, true);
  // A note without a cut direction breaks at any movement above a centimetre a second.
  swing(16.0f, 0.005f, false);
  swing(20.0f, 0.02f, true);
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Finished; }, 10.0f));
  // The slow swings' notes passed untouched.
  EXPECT_EQ(controller.ScoreGradeCountF(), 2);
}

// The upload animation is stretched over the whole song and runs at its own speed again after it.
TEST_F(StageSongTest, TheUploadAnimationRunsAtHalfSpeedThroughASongTwiceItsLength) {
  BootStage(R"({"Tempo": 120, "StartTimeSeconds": 0})", 31.566668f);
  VPRhythmGameController& controller = *Controller();
  Sequence()->OvelEventTryStartSequence();
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Playing; }, 15.0f));
  const Ref<Animator> animation = Sequence()->animationToUse();
  ASSERT_TRUE(animation);
  EXPECT_FLOAT_EQ(animation->GetSpeed(), 0.5f);
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Finished; }, 40.0f));
  RunFrames(3);
  EXPECT_FLOAT_EQ(animation->GetSpeed(), 1.0f);
}

// A wall that passes through the mech's place is one miss however long it stays there, and its
// knock reaches the mech's locomotion.
TEST_F(StageSongTest, DrivingIntoAWallIsOneMissAndAHitOnTheMech) {
  // The mech stands a metre and a half left of the lane's middle, in the way of its left walls.
  BootStage(R"({"Tempo": 120, "StartTimeSeconds": 0,
                "WallNoteData": [{"BeatTime": 8, "PositionToPlayer": "Left", "DurationBeats": 2}]})",
            10.0f, "", R"("Gameplay target": {"position": [-1.5, 0, 0]},)");
  VPRhythmGameController& controller = *Controller();
  Sequence()->OvelEventTryStartSequence();
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Playing; }, 15.0f));
  MechLocomotion& locomotion = *VPGlobals::GetMech()->locomotion;
  EXPECT_FALSE(locomotion.IsStumbling);
  ASSERT_TRUE(RunUntil([&] { return controller.ScoreGradeCountF() == 1; }, 10.0f));
  EXPECT_TRUE(locomotion.IsStumbling);
  ASSERT_TRUE(
      RunUntil([&] { return controller.CurrentPlayStatus() == PlayStatus::Finished; }, 10.0f));
  EXPECT_EQ(controller.ScoreGradeCountF(), 1);
}

// The intro waits nine and a half seconds in the mech, then the display unfolds over a second and
// a half, swinging a little past open before it settles.
TEST_F(StageSongTest, TheDisplayUnfoldsAfterTheIntrosWaitAndOvershootsOpen) {
  BootStage(R"({"Tempo": 120, "StartTimeSeconds": 0})", 4.0f);
  VPRhythmGameController& controller = *Controller();
  const Ref<Transform> top = Find("Top pivot")->GetTransform();
  Sequence()->OvelEventTryStartSequence();
  const float started = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return top->GetLocalRotation().x > -0.7f; }, 15.0f));
  EXPECT_NEAR(Time::Now() - started, 9.5f, 0.1f);
  const float unfolding = Time::Now();
  float widest = -1.0f;
  while (controller.CurrentPlayStatus() != PlayStatus::Playing && Time::Now() - unfolding < 3.0f) {
    widest = std::max(widest, top->GetLocalRotation().x);
    RunFrames();
  }
  EXPECT_NEAR(Time::Now() - unfolding, 1.5f, 0.1f);
  EXPECT_GT(widest, 0.01f);
  EXPECT_TRUE(IsNear(top->GetLocalRotation(), Quat::Identity()));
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
