/*
 * Checks how a timeline's play head starts, pauses and stops clips, raises signals and drives the
 * built-in tracks. A recording clip creates a behaviour that writes its calls into one shared
 * string, so a single comparison covers both which calls came and in what order. The fixture loads
 * two clips in a row, with optional signals, and starts the player; tests then run frames, seek,
 * pause or stop. Later tests load timelines of their own to check lengths, events and bound
 * objects.
 */
#include "engine/animation/timeline/timeline.h"

#include "engine/animation/timeline/timeline_player.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/scene/prelude.h"
#include "support/world_test.h"

namespace vp {
namespace {

/// "+a" for played, "-a" for paused and ".a" for stopped.
std::string calls;

// Adds a sign and its name to the shared string on each change of state. All recorders write to
// the same place, so the order between clips is kept too.
struct Recorder final : ClipBehaviour {
  void WhenPlayed(const ClipState&, const TimelineFrame&) override { calls += "+" + name; }
  void WhenPaused(const ClipState&, const TimelineFrame&) override { calls += "-" + name; }
  void WhenStopped() override { calls += "." + name; }

  std::string name;
};

}  // namespace

struct RecordedClip final : TimelineClipAsset {
  // Hands the asset's name on to the behaviour, which is what tells the clips apart in calls.
  std::shared_ptr<ClipBehaviour> CreateBehaviour() override {
    const auto behaviour = std::make_shared<Recorder>();
    behaviour->name = name;
    return behaviour;
  }

  std::string name;

  VP_DESCRIBED(RecordedClip);
};

VP_DESCRIBE(RecordedClip, TimelineClipAsset) { VP_FIELDS(name); }

namespace {

class TimelineTest : public WorldTest {
 protected:
  /// Plays clip "a" from 0 to 1 s and clip "b" from 1 to 2 s, with these signals to the player.
  void Play(const std::string& signals = "") {
    LoadObjects(R"({"name": "Player", "components": {"TimelinePlayer": {"timeline": {"tracks": [
      {"clips": [{"start": 1, "asset": {"class": "RecordedClip", "name": "b"}},
                 {"start": 0, "asset": {"class": "RecordedClip", "name": "a"}}]},
      {"class": "SignalTrack", "signals": [)" +
                signals + "]}]}}}}");
    player = Find<TimelinePlayer>("Player");
    player->Play();
  }

  Ref<TimelinePlayer> player;
};

TEST_F(TimelineTest, RunsOutAndKeepsItsTime) {
  Play();
  RunSeconds(3.0f);
  // The clip that ends is paused before the next one plays. Stopping waits until the whole
  // timeline has run out and then reaches both clips.
  EXPECT_EQ(calls, "+a-a+b-b.a.b");
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->GetTime(), 2.0);
  // The time stayed at the end, 2 s, yet playing again begins at the start with clip a.
  player->Play();
  RunFrames();
  EXPECT_TRUE(calls.ends_with("+a"));
}

TEST_F(TimelineTest, PausingDeactivatingAndSeekingBackKeepTheOrder) {
  Play();
  RunSeconds(1.5f);
  player->Pause();
  RunSeconds(2.0f);
  player->Resume();
  RunFrames();
  player->SetTime(0.2);
  RunFrames();
  // The frame after a seek shows the time that was asked for and does not add its own step.
  EXPECT_EQ(player->GetTime(), 0.2);
  player->GetSceneObject()->SetActive(false);
  player->GetSceneObject()->SetActive(true);
  RunFrames();
  player->Stop();
  // Playing to 1.5 s gives +a-a+b, Pause and Resume -b+b, the seek to 0.2 s -b+a, switching the
  // object off and on -a+a, and Stop -a.a.b. Stop pauses the clip under way before it stops them
  // both.
  EXPECT_EQ(calls, "+a-a+b-b+b-b+a-a+a-a.a.b");
}

TEST_F(TimelineTest, ASignalThatSeeksBackNeverLetsTheNextClipBegin) {
  Play(
      R"({"time": 1, "operation": "SetTime", "arguments": 0.5}, {"time": 1, "operation": "Stop"})");
  RunSeconds(3.0f);
  EXPECT_EQ(calls, "+a");
  EXPECT_TRUE(player->IsPlaying());
}

TEST_F(TimelineTest, SignalsMayPauseAndStopAndAreRaisedOnce) {
  Play(R"({"time": 0.5, "operation": "Pause"}, {"time": 1.5, "operation": "Stop"})");
  RunSeconds(1.0f);
  EXPECT_EQ(player->GetTime(), 0.5);
  // Seeks to the very time of the Pause signal, which has been raised already. Playing on from
  // there must not raise it again, or the player would never get past 0.5 s.
  player->SetTime(0.5);
  player->Play();
  RunSeconds(1.2f);
  EXPECT_EQ(calls, "+a-a+a-a+b-b.a.b");
}

TEST_F(TimelineTest, LoopsWithoutStopping) {
  Play();
  player->ending = TimelinePlayer::Ending::Loop;
  RunSeconds(2.5f);
  // Going round pauses b and plays a again; no stop appears, since the timeline has not ended. 2.5
  // s on a length of 2 s leaves the time at 0.5 s.
  EXPECT_EQ(calls, "+a-a+b-b+a");
  EXPECT_NEAR(player->GetTime(), 0.5, 0.03);
}

// No duration is given, so the clip lasts until its last key at 3 s. The seek from about 0.5 to
// 1.5 s jumps over the Stop event at 1 s, which must stay silent; the Pause at 2 s is reached by
// playing and is raised.
TEST_F(TimelineTest, ClipsWrittenInPlaceGiveTheirLengthAndRaiseEventsOnlyWhenPlayedThrough) {
  LoadObjects(R"({"name": "Player", "components": {"TimelinePlayer": {
    "bindings": [{"track": "move", "target": "."}],
    "timeline": {"tracks": [{"class": "AnimationTrack", "name": "move", "clips": [{"asset": {
      "class": "AnimationSegment",
      "clip": {"curves": [{"field": "position.x", "curve": [[0, 0], [3, 3]]}],
               "events": [{"time": 1, "operation": "Stop"}, {"time": 2, "operation": "Pause"}]}
    }}]}]}}}})");
  player = Find<TimelinePlayer>("Player");
  EXPECT_EQ(player->GetDuration(), 3.0);
  player->Play();
  RunSeconds(0.5f);
  player->SetTime(1.5);
  RunSeconds(1.0f);
  EXPECT_EQ(player->GetState(), TimelinePlayer::State::Paused);
  EXPECT_NEAR(player->GetTime(), 2.0, 0.02);
}

// The length has to come through a chain inside one file: the segment uses "loop", which takes its
// curves from "slide". Looping does not make the timeline endless; it still lasts the 3 s of the
// keys.
TEST_F(TimelineTest, AClipOfTheSameLibraryGivesItsLength) {
  Content::AddMemoryFile("library.json", R"({"assets": {
    "slide": {"class": "AnimationClip", "curves": [{"field": "position.x", "curve": [[0, 0], [3, 3]]}]},
    "loop": {"class": "AnimationClip", "source": "@library#slide", "loop": true},
    "scene": {"class": "Timeline", "tracks": [{"class": "AnimationTrack",
      "clips": [{"asset": {"class": "AnimationSegment", "clip": "@library#loop"}}]}]}}})");
  EXPECT_EQ(Content::Load<Timeline>("library#scene")->GetDuration(), 3.0);
}

TEST_F(TimelineTest, BuiltInTracksFollowThePlayHeadBothWays) {
  LoadObjects(R"({"name": "Stage", "children": [{"name": "Leaf"}, {"name": "Prop"}], "components": {
    "AudioSource": {"volume": 0.8},
    "TimelinePlayer": {
      "bindings": [{"track": "move", "target": "."}, {"track": "show", "target": "Prop"},
                   {"track": "sound", "target": "."}],
      "timeline": {"tracks": [
        {"class": "AnimationTrack", "name": "move",
         "clips": [{"asset": {"class": "AnimationSegment", "clip": "@animation/gate#rise"}}]},
        {"class": "ActivationTrack", "name": "show", "clips": [{"start": 1, "duration": 2}]},
        {"class": "AudioTrack", "name": "sound", "clips": [{"start": 1, "duration": 1, "asset": {
          "class": "AudioSegment", "clip": "@sounds/whoosh", "volume": 0.5, "loop": true}}]}]}}}})");
  player = Find<TimelinePlayer>("Stage");
  const auto source = Find<AudioSource>("Stage");
  const auto leaf = Find("Stage/Leaf")->GetTransform();
  const auto prop = Find("Stage/Prop");
  player->Play();
  RunSeconds(1.2f);
  EXPECT_EQ(CountAllocations([&] { player->Evaluate(); }), 0);
  EXPECT_TRUE(source->IsPlaying());
  // The segment's volume scales that of the source: 0.8 * 0.5 = 0.4. Pausing gives the source its
  // own 0.8 back.
  EXPECT_FLOAT_EQ(source->volume, 0.4f);
  player->Pause();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FLOAT_EQ(source->volume, 0.8f);

  // On the manual clock the time moves when a test sets it, so the two frames run below must
  // change nothing.
  player->clock = TimelinePlayer::Clock::Manual;
  player->Play();
  // Jumps to the end, back before the clips that start at 1 s, and forward again. The leaf rises
  // from 1 for 2 s and then holds, so 3 s gives 1 + 2 = 3. The prop is shown from 1 s on, the very
  // end at 3 s included.
  for (const float time : {3.0f, 0.5f, 1.5f}) {
    player->SetTime(time);
    player->Evaluate();
    RunFrames(2);
    EXPECT_TRUE(IsNear(leaf->GetPosition(), {0, 1 + std::min(time, 2.0f), 0}));
    EXPECT_EQ(prop->IsActiveSelf(), time > 1.0f);
  }
}

}  // namespace
}  // namespace vp
