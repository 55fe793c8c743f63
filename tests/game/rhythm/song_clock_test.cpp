#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/rhythm/game/touch_note_object.h"
#include "game/rhythm/game/vp_rhythm_game_controller.h"
#include "game/rhythm/game/vp_rhythm_game_hand_effect.h"
#include "game/shell/menus/pause/vp_pause_menu_controller.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/time/vp_time_info.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Vennport::Menus::VPPauseMenuController;
using PlayStatus = QMRhythmGameController::PlayStatus;

// 120 beats a minute: a beat is half a second, 24000 samples.
constexpr int64_t kBeatSamples = 24000;
constexpr int kBeats = 12;
constexpr int64_t kLeadIn = 2 * Audio::kSampleRate;
// Of the sum of both sides; a click is far above it.
constexpr float kSpike = 0.05f;

int64_t ToSamples(double seconds) { return std::llround(seconds * Audio::kSampleRate); }
int64_t NowSample() { return ToSamples(Audio::Now()); }

/// A mono 16-bit file of silence with a one-sample click at the start of every beat.
std::string ClickTrack() {
  const int64_t frames = (kBeats + 2) * kBeatSamples;
  std::string bytes;
  const auto put = [&bytes](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i) & 0xff));
  };
  bytes += "RIFF";
  put(static_cast<uint32_t>(36 + 2 * frames), 4);
  bytes += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // plain samples
  put(1, 2);  // one channel
  put(Audio::kSampleRate, 4);
  put(Audio::kSampleRate * 2, 4);
  put(2, 2);
  put(16, 2);
  bytes += "data";
  put(static_cast<uint32_t>(2 * frames), 4);
  for (int64_t i = 0; i < frames; ++i) put(i % kBeatSamples == 0 ? 29000u : 0u, 2);
  return bytes;
}

/// Plays a song of a touch note on every beat, on the upload stage's pieces with silent grade
/// sounds, and reads the output from memory. Each case runs at a frame rate of its own.
class SongClockTest : public GameTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    frame = 1.0f / static_cast<float>(GetParam());
    Content::AddMemoryFile("song_clock/clicks.wav", ClickTrack());
    std::string notes;
    for (int beat = 0; beat < kBeats; ++beat) {
      notes += fmt::format(R"({}{{"BeatTime": {}, "Position": [0, 1.2], "CutAngle": "None"}})",
                           beat ? ", " : "", beat);
    }
    Content::AddMemoryFile(
        "song_clock/song.json",
        fmt::format(R"({{"class": "VPSongData", "_songAudio": "@song_clock/clicks.wav",
      "MapData": {{"Chapters": [{{"Tempo": 120, "StartTimeSeconds": 0, "TouchNoteData": [{}]}}]}}}})",
                    notes));
    constexpr char kSilent[] = R"({"sound": {"class": "SynthClip", "volume": 0}})";
    ExpectError("Inside of the Upload_Rhythm_Game scene with the incorrect milestone set");
    BootWith(fmt::format(R"({{"name": "Stage", "template": "@templates/rhythm/upload_stage",
      "overrides": {{
        "Rhythm manager": {{"components": {{"MergeRhythmGameManager": {{"_songData1Vudav": "@song_clock/song"}}}}}},
        "Rhythm controller": {{"components": {{"MergeRhythmGameController": {{
          "_touchNoteScoreASound": {0}, "_touchNoteScoreBSound": {0}, "_touchNoteScoreCSound": {0},
          "_touchNoteScoreDSound": {0}, "_touchNoteScoreESound": {0}, "_touchNoteScoreFSound": {0},
          "_splineNoteSuccessSound": {0}, "_wallNoteHitSound": {0}}}}}}}}}}})",
                         kSilent));
    Time::SetPhysicsStep(frame);
    controller = Find<VPRhythmGameController>("Rhythm controller");
    ASSERT_EQ(controller->CurrentPlayStatus(), PlayStatus::Initialized);
    hand = Find("Right tracker");
    hand->SetActive(true);
    Park();
    Step(3);
    Audio::StartCapture();
    captureStart = NowSample();
  }

  void TearDown() override {
    Time::SetPhysicsStep(Time::kSimulatedFrame);
    GameTest::TearDown();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      Frame::Run(frame);
      capture.push_back({NowSample(), controller->TimeSinceSongStartSeconds()});
      const int graded = Graded();
      if (graded > lastGraded) grades.push_back({NowSample(), capture.back().songTime});
      lastGraded = graded;
    }
  }
  bool StepUntil(const std::function<bool()>& condition, float seconds = 30.0f) {
    for (int left = static_cast<int>(seconds / frame); !condition(); --left) {
      if (left <= 0) return false;
      Step();
    }
    return true;
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds / frame))); }

  int Graded() const {
    return controller->ScoreGradeCountA() + controller->ScoreGradeCountB() +
           controller->ScoreGradeCountC() + controller->ScoreGradeCountD() +
           controller->ScoreGradeCountE() + controller->ScoreGradeCountF();
  }

  /// The clock sample at which the next frame will start, as near as it can be told.
  double NextFrameSample() const { return Audio::Now() * Audio::kSampleRate + frame * 48000.0; }

  void Park() { hand->GetTransform()->SetPosition({30, -10, 0}); }

  Ref<TouchNoteObject> NoteAt(int beat) const {
    for (const Ref<TouchNoteObject> note :
         Find("Lane root")->FindAllInChildren<TouchNoteObject>()) {
      if (note->BeatTime == static_cast<float>(beat)) return note;
    }
    return nullptr;
  }

  /// Strikes the note of each beat in the frame that starts nearest its click, or `late` frames
  /// after that one.
  void StrikeEveryNote(int late) {
    for (int beat = 0; beat < kBeats; ++beat) {
      const double click = static_cast<double>(SongStartSample() + beat * kBeatSamples);
      ASSERT_TRUE(StepUntil([&] { return NextFrameSample() >= click - frame * 24000.0; }))
          << "beat " << beat;
      Step(late);
      const Ref<TouchNoteObject> note = NoteAt(beat);
      ASSERT_TRUE(note) << "beat " << beat;
      // From a hand's breadth away, so the tracker sees a swing.
      hand->GetTransform()->SetPosition(note->GetTransform()->GetPosition() + Vec3(0, 0.05f, 0));
      Step();
      Park();
      Step();
    }
  }

  int64_t SongStartSample() const { return ToSamples(controller->DspTimeSongStarted); }

  /// The clock samples of the one-sample spikes in the captured output. Other sounds, such as the
  /// menu's, rise and fall over many samples.
  std::vector<int64_t> Clicks() {
    const std::vector<float> samples = Audio::TakeCapture();
    const auto at = [&samples](size_t frame) {
      return samples[2 * frame] + samples[2 * frame + 1];
    };
    std::vector<int64_t> clicks;
    for (size_t i = 1; i + 1 < samples.size() / 2; ++i) {
      const float rise = at(i) - at(i - 1);
      const float fall = at(i) - at(i + 1);
      if (std::min(std::fabs(rise), std::fabs(fall)) > kSpike && (rise > 0) == (fall > 0)) {
        clicks.push_back(captureStart + static_cast<int64_t>(i));
      }
    }
    return clicks;
  }

  /// Expects click k at the song's start plus k beats, from `from` on.
  void ExpectClicksFrom(const std::vector<int64_t>& clicks, int64_t start, int from = 0) {
    ASSERT_GE(clicks.size(), static_cast<size_t>(kBeats - from));
    for (int k = from; k < kBeats; ++k) {
      EXPECT_EQ(clicks[k - from], start + k * kBeatSamples) << "click " << k;
    }
  }

  void ExpectSongTimeFollowsTheClock(int64_t songStart) const {
    int checked = 0;
    for (const Sample& sample : capture) {
      if (sample.songTime < 0.0) continue;
      EXPECT_EQ(ToSamples(sample.songTime), sample.clock - songStart);
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }

  /// Each grade's timing error, in samples from its note's click.
  void ExpectErrorsOf(int64_t songStart) const {
    ASSERT_EQ(grades.size(), static_cast<size_t>(kBeats));
    for (int beat = 0; beat < kBeats; ++beat) {
      const double error = grades[beat].songTime - 0.5 * beat;
      EXPECT_EQ(ToSamples(error), grades[beat].clock - (songStart + beat * kBeatSamples))
          << "beat " << beat;
    }
  }

  void StartSong() {
    controller->StartGame();
    songStart = SongStartSample();
    EXPECT_EQ(songStart, NowSample() + kLeadIn);
  }

  void PlayToTheEnd() {
    ASSERT_TRUE(
        StepUntil([&] { return controller->CurrentPlayStatus() == PlayStatus::Finished; }, 20.0f));
  }

  struct Sample {
    int64_t clock;
    double songTime;
  };

  float frame = Time::kSimulatedFrame;
  Ref<VPRhythmGameController> controller;
  Ref<SceneObject> hand;
  int64_t captureStart = 0;
  int64_t songStart = 0;
  std::vector<Sample> capture;
  std::vector<Sample> grades;
  int lastGraded = 0;
};

TEST_P(SongClockTest, EveryClickSoundsOnItsBeatAndTheSongTimeIsTheClockSinceTheFirst) {
  StartSong();
  Step(static_cast<int>(std::lround((kBeats * 0.5 + 2.5) / frame)));
  const std::vector<int64_t> clicks = Clicks();
  ExpectClicksFrom(clicks, songStart);
  ExpectSongTimeFollowsTheClock(songStart);
}

TEST_P(SongClockTest, NotesStruckInTheFrameNearestTheirClickGradeAWithTheFramesOwnError) {
  StartSong();
  StrikeEveryNote(0);
  EXPECT_EQ(controller->ScoreGradeCountA(), kBeats);
  ExpectErrorsOf(songStart);
}

TEST_P(SongClockTest, NotesStruckThreeFramesLateGradeC) {
  StartSong();
  StrikeEveryNote(3);
  EXPECT_EQ(controller->ScoreGradeCountC(), kBeats);
  ExpectErrorsOf(songStart);
}

/// Paused `after` seconds into the song's lead-in for `length` seconds, through the menu or, with
/// `byFocus`, by taking the headset off.
struct LeadInPause {
  float after;
  float length;
  bool byFocus;
};

class SongClockPauseTest : public SongClockTest {
 protected:
  void PauseInTheLeadIn(LeadInPause pause) {
    StartSong();
    StepSeconds(pause.after);
    const int64_t pausedAt = NowSample();
    if (pause.byFocus) {
      Application::SetFocus(false);
      StepSeconds(pause.length);
      Application::SetFocus(true);
    } else {
      VPPauseMenuController::I->OpenMainMenu();
      ASSERT_TRUE(StepUntil([&] { return !controller->IsActiveAndEnabled(); }));
      StepSeconds(pause.length);
      const RoutineHandle resume = VPPauseMenuController::I->ResumeGame();
      ASSERT_TRUE(StepUntil([&] { return !resume.IsActive(); }));
    }
    Step();
    // The start moves by the time the game stood still, which the pause lies within.
    const int64_t moved = SongStartSample() - songStart;
    EXPECT_GE(moved, ToSamples(pause.length) - ToSamples(2.0 * frame));
    EXPECT_LE(moved, NowSample() - pausedAt);
    songStart = SongStartSample();
    StrikeEveryNote(0);
    // Nothing sounded before the moved start.
    ExpectClicksFrom(Clicks(), songStart);
    EXPECT_EQ(controller->ScoreGradeCountA(), kBeats);
    ExpectErrorsOf(songStart);
  }
};

TEST_P(SongClockPauseTest, AMenuPauseWithinTheLeadInMovesTheFirstClickToTheSample) {
  PauseInTheLeadIn({0.5f, 1.0f, false});
}

TEST_P(SongClockPauseTest, AMenuPauseEndingAfterTheOldStartMovesTheFirstClickToTheSample) {
  PauseInTheLeadIn({1.0f, 5.0f, false});
}

TEST_P(SongClockPauseTest, AFocusLossOfAnUnevenLengthMovesTheFirstClickToTheSample) {
  PauseInTheLeadIn({0.7f, 2.61f, true});
}

TEST_P(SongClockTest, APauseMidSongGoesOnWithTheClipsNextSample) {
  StartSong();
  // The menu is asked for after the fourth click; it stops the sound a little later.
  ASSERT_TRUE(StepUntil([&] { return NowSample() > songStart + 3 * kBeatSamples + 6000; }));
  VPPauseMenuController::I->OpenMainMenu();
  ASSERT_TRUE(StepUntil([&] { return !controller->IsActiveAndEnabled(); }));
  StepSeconds(3.0f);
  const RoutineHandle resume = VPPauseMenuController::I->ResumeGame();
  ASSERT_TRUE(StepUntil([&] { return !resume.IsActive(); }));
  // The song goes on once the view is uncovered.
  Step();
  const int64_t moved = SongStartSample() - songStart;
  EXPECT_GT(moved, 3 * 48000);
  const Ref<AudioSource> song =
      Find<VPAudioEvent>("RhythmGameVPAudioEvent")->GetLastAttachedEmitter()->flatSource;
  songStart += moved;
  capture.clear();
  for (int i = 0; i < 72; ++i) {
    Step();
    EXPECT_EQ(song->GetTimeSamples(), ToSamples(controller->TimeSinceSongStartSeconds()));
  }
  ExpectSongTimeFollowsTheClock(songStart);
  StepSeconds(4.0f);
  const std::vector<int64_t> clicks = Clicks();
  // The clicks before the sound stopped lie on the old start, the rest on the moved one: the clip
  // went on with its next sample.
  ASSERT_GE(clicks.size(), 8u);
  const auto before = std::ranges::count_if(clicks, [&](int64_t c) { return c < songStart; });
  EXPECT_GE(before, 4);
  for (size_t k = 0; k < clicks.size(); ++k) {
    const int64_t start = static_cast<int64_t>(k) < before ? songStart - moved : songStart;
    EXPECT_EQ(clicks[k], start + static_cast<int64_t>(k) * kBeatSamples) << k;
  }
}

// A reset's wipe slows the game and with it the pitch of the other sounds. The chart runs on the
// audio clock, so its song keeps its pitch, and a pause later finds the two together.
TEST_P(SongClockTest, AResetAsTheSongBeginsLeavesTheSongWithItsChart) {
  StartSong();
  StepSeconds(1.5f);
  VPSceneManager::ResetScene(false);
  ASSERT_TRUE(StepUntil([] { return VPTimeInfo::GetTimeScale() < 0.5f; }, 5.0f));
  ASSERT_TRUE(StepUntil([] { return VPTimeInfo::GetTimeScale() == 1.0f; }, 10.0f));
  const Ref<AudioSource> song =
      Find<VPAudioEvent>("RhythmGameVPAudioEvent")->GetLastAttachedEmitter()->flatSource;
  Step();
  EXPECT_EQ(song->GetTimeSamples(), ToSamples(controller->TimeSinceSongStartSeconds()));
  VPPauseMenuController::I->OpenMainMenu();
  ASSERT_TRUE(StepUntil([&] { return !controller->IsActiveAndEnabled(); }));
  const double pausedAt = controller->TimeSinceSongStartSeconds();
  StepSeconds(1.0f);
  const RoutineHandle resume = VPPauseMenuController::I->ResumeGame();
  ASSERT_TRUE(StepUntil([&] { return !resume.IsActive(); }));
  EXPECT_GE(controller->TimeSinceSongStartSeconds(), pausedAt) << "the chart never goes back";
}

const auto kFrameRateName = [](const testing::TestParamInfo<int>& info) {
  return fmt::format("At{}", info.param);
};
INSTANTIATE_TEST_SUITE_P(FrameRates, SongClockTest, testing::Values(72, 90), kFrameRateName);
INSTANTIATE_TEST_SUITE_P(FrameRates, SongClockPauseTest, testing::Values(72, 90), kFrameRateName);

}  // namespace
}  // namespace vp
