/*
 * Follows Daverud as he moves between fidgets, longer idle sequences and the demands of the story.
 * Fidgets occupy sockets and idles come from a pool; both lists live on the coordinator, and tests
 * replace them to force a particular choice. A story sequence, a restricter or an interior
 * reservation holds him back, and releasing it lets the fidgets resume. Expected errors are
 * announced before the call that logs them.
 */
#include "engine/content/content.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/interior/mech_doors.h"
#include "game/npc/roommates/idles/daverud_shoulder_song_idle_sequence.h"
#include "game/render/environment/environment_properties.h"
#include "game/rooms/vp_room.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/sequences/vp_scripted_sequence.h"
#include "roommates_fixture.h"

namespace vp {

/// Holds the stage until it is told to finish.
class EndlessBeat final : public VPScriptedSequence {
  VP_DESCRIBED(EndlessBeat);
};
VP_DESCRIBE(EndlessBeat, VPScriptedSequence) {}

namespace {

class IdlesTest : public RoommatesTest {
 protected:
  static RoommateBrain& Dave() { return Brain(Daverud); }
  // The schedule holds an absolute time, so the current time is subtracted to get the seconds
  // left.
  static float TimeToIdle() { return Dave().GetNextScheduledIdleSequenceTime() - Now(); }
  static bool IsAtAFidget() {
    // There is no last fidget until the first one starts, so null has to count as not running.
    return FidgetExtensions::IsNonNullAndRunning(Dave().GetLastFidget());
  }
  static bool IsBoundForThePanel() {
    return IsBoundFor(Daverud, "Window left") || IsBoundFor(Daverud, "Window right");
  }
  // Replaces the whole pool, so the pick cannot fall on another idle. The pool stays replaced
  // afterwards, and the idle is returned so the caller can read how it ended.
  static Ref<RoommateIdleSequenceBase> PlayOnly(std::string_view name) {
    const auto idle = Find<RoommateIdleSequenceBase>(name);
    Coordinator().idleSequencePool = {idle};
    EXPECT_TRUE(Dave().PlayIdleSequence());
    return idle;
  }
};

TEST_F(IdlesTest, HeFidgetsThenIdlesUntilTheStoryNeedsHim) {
  BootWithDaverud();
  // The lower bound is a little under 60 because some time may already have passed since the wait
  // was drawn.
  EXPECT_GE(TimeToIdle(), 59.9f);
  EXPECT_LE(TimeToIdle(), 240.0f);
  // Nothing may start in the first 7.9 s, and a fidget must be running within 4.2 s more, so the
  // first one falls roughly between 8 and 12 s after boot.
  RunSeconds(7.9f);
  EXPECT_FALSE(Dave().GetLastFidget());
  ASSERT_TRUE(RunUntil([] { return IsAtAFidget(); }, 4.2f));
  // The socket is kept here so that its release can still be checked once the idle has displaced
  // the fidget.
  const Ref<FidgetSocketIdleBase> socket = Dave().GetLastFidget()->GetSocketBase();
  EXPECT_EQ(socket->GetOccupant(), &Dave());

  Dave().TrySkipToNextIdleSequence();
  RunFrames(2);
  ASSERT_TRUE(Dave().IsPlayingIdleSequence());
  EXPECT_FALSE(Dave().IsFidgeting());
  EXPECT_FALSE(socket->GetOccupant());

  const auto beat = Spawn<EndlessBeat>();
  // No frame is run before the checks: starting the story sequence must itself stop the idle, hold
  // back fidgets and send him to the panel.
  ASSERT_TRUE(beat->TryStartSequence());
  EXPECT_FALSE(Dave().IsPlayingIdleSequence());
  EXPECT_FALSE(Dave().IsFidgeting());
  EXPECT_TRUE(IsBoundForThePanel());

  beat->MarkFinished();
  EXPECT_TRUE(Dave().IsFidgeting());
  // The interrupted idle is not resumed. A new wait of at least about 60 s applies instead.
  EXPECT_GE(TimeToIdle(), 59.9f);
}

TEST_F(IdlesTest, RestrictersAndInteriorBeatsHoldHim) {
  BootWithDaverud();
  Coordinator().AddIdleRestricter(Mech());
  Coordinator().AddIdleRestricter(Player());
  // Two holders were added and one is removed, so he must still be held. Only removing the last
  // one frees him.
  Coordinator().RemoveIdleRestricter(Mech());
  EXPECT_FALSE(Dave().IsFidgeting());
  Coordinator().RemoveIdleRestricter(Player());
  EXPECT_TRUE(Dave().IsFidgeting());

  const auto beat = std::make_shared<InteriorSequenceRequest>(
      "Chat", 1000.0f, std::vector{Daverud}, [] {}, [] {});
  InteriorSequenceScheduler::Find()->RequestInteriorSequence(beat);
  // The scheduler reserves him in a later update, so this has to wait, whereas ending the beat
  // below releases him within the call.
  ASSERT_TRUE(RunUntil([] { return Dave().IsReservedByIss(); }));
  EXPECT_FALSE(Dave().IsFidgeting());
  beat->SetSequenceEnded();
  EXPECT_TRUE(Dave().IsFidgeting());
}

TEST_F(IdlesTest, AnIdleWaitsWhileHeTalks) {
  BootWithDaverud();
  Dave().barkPlayer.TryInterrupt(
      Content::Load<VPBarkContainer>("dialogue/roommates#daverud_mumble_barks"));
  // The skip makes the idle due at once, but the bark is still playing, so the attempt is put off
  // by 20 s instead of cutting him short.
  Dave().TrySkipToNextIdleSequence();
  RunFrames();
  EXPECT_NEAR(TimeToIdle(), 20.0f, 0.1f);
}

TEST_F(IdlesTest, BothKindsOfIdleMumbleAndEndAtThePanel) {
  BootWithDaverud(R"(
    {"name": "Corner", "position": [-1.9, 0, 3]}, {"name": "Nook", "position": [-1.9, 0, 2]},
    {"name": "Short walk", "components": {"RoommateMumbleIdleSequence": {
      "maxSessionDuration": 4, "timeBetweenMumbles": {"min": 0.5, "max": 0.5},
      "bc_mumbles": "@dialogue/roommates#daverud_mumble_barks",
      "waypoints": [{"waypoint": "#Corner", "lookTarget": "#Nook"}, {"waypoint": "#Nook", "lookTarget": "#Corner"}]}}},
    {"name": "Short nap", "components": {"RoommateSleepIdleSequence": {
      "maxSessionDuration": 4, "startingSilence": 0.5, "timeBetweenMumbles": {"min": 0.5, "max": 0.5},
      "bc_sleepMumbleDialogue": "@dialogue/roommates#daverud_mumble_barks",
      "sleepLocation": "#Corner", "sleepLookTarget": "#Nook"}}})");
  // Each idle is paired with the face he wears while mumbling. The face has to return to Default
  // afterwards, or the second pass would start from the wrong one.
  for (const auto& [name, face] : {std::pair("Short walk", NpcEmotion::Default),
                                   std::pair("Short nap", NpcEmotion::Thoughtful)}) {
    SCOPED_TRACE(name);
    const auto idle = PlayOnly(name);
    ASSERT_TRUE(RunUntil([] { return Saying(Daverud) == "daverud_mumble"; }));
    EXPECT_EQ(Npc(Daverud).emotionManager->GetBaseEmotion(), face);
    ASSERT_TRUE(RunUntil([] { return !Dave().IsPlayingIdleSequence(); }, 20.0f));
    EXPECT_EQ(idle->playbackState, VPScriptedSequence::PlaybackState::FinishedSuccess);
    EXPECT_TRUE(IsNear(PlaceOf(Daverud), PlaceOf("Window left"), 0.5f));
    EXPECT_EQ(Npc(Daverud).emotionManager->GetBaseEmotion(), NpcEmotion::Default);
    // An idle that runs to its end earns a longer pause, at least about 120 s, than the 60 s or so
    // after a story interruption.
    EXPECT_GE(TimeToIdle(), 119.9f);
  }
}

TEST_F(IdlesTest, EmptyListsAreErrorsAndTheFidgetsRecover) {
  BootWithDaverud();
  ExpectError("All roommate idle sequences failed prerequisites");
  Coordinator().idleSequencePool.clear();
  EXPECT_FALSE(Dave().PlayIdleSequence());

  ExpectError("No fidget socket was available!");
  // Empties the socket list while keeping the old one for restoring. The 13 s wait below outlasts
  // the longest first fidget delay of about 12 s.
  const auto sockets = std::exchange(Coordinator().fidgetIdleSockets, {});
  ASSERT_TRUE(RunUntil([] { return CountLogged("No fidget socket") > 0; }, 13.0f));
  Coordinator().fidgetIdleSockets = sockets;
  // The failed attempt must leave another one scheduled, so he finds a socket within 6 s of the
  // list coming back.
  EXPECT_TRUE(RunUntil([] { return IsAtAFidget(); }, 6.0f));
}

TEST_F(IdlesTest, PacingThatIsCalledAwayGivesItsSocketUpAndTheNextFidgetFollows) {
  BootWithDaverud();
  const auto rug = Find<FidgetSocketPacePath>("Round the rug");
  // Equal ends make both random ranges a fixed 0.2 s, so the two together fit within the 0.7 s run
  // below.
  rug->k_paceDuration = rug->k_endPaddingDuration = {0.2f, 0.2f};
  const auto sockets = std::exchange(Coordinator().fidgetIdleSockets, {rug});
  ASSERT_TRUE(RunUntil([] { return IsAtAFidget(); }, 13.0f));
  const auto pacing = Dave().GetLastFidget();
  // Swapped while he is still on the rug, so the next fidget can only land on this socket.
  Coordinator().fidgetIdleSockets = {sockets.front()};

  // Losing the walk must not strand the fidget: it still finishes as a success, frees the rug and
  // lets the next one start.
  Legs(Daverud).CancelTask();
  RunSeconds(0.7f);
  EXPECT_EQ(pacing->GetState(), BaseFidgetTask::PlaybackState::FinishedSuccess);
  EXPECT_FALSE(rug->GetOccupant());
  EXPECT_EQ(sockets.front()->GetOccupant(), &Dave());
}

TEST_F(IdlesTest, TheSongTintsTheWorldAndIsNotRepeated) {
  BootWithDaverud(R"(
    {"name": "Stage", "position": [-1.9, 0, 3], "children": [{"name": "Part", "components": {"NavObstacle": {"radius": 0.01, "center": [0, 9, 0]}}}],
     "components": {"MechShoulderDoor": {"CanopyRoot": "Part", "RailingRoot": "Part", "CanopyDownObstacle": "Part"}}},
    {"name": "Keyboard", "active": false},
    {"name": "Song", "components": {"DaverudShoulderSongIdleSequence": {
      "sfx_song": {"sound": "@sounds/voice_3s", "data": {"eventType": "Dialogue"}}, "introDuration": 1,
      "standLocator": "#Stage", "lookOffBalconyLocator": ".", "keyboard": "#Keyboard", "lookKeyboardTarget": "#Keyboard",
      "songEnviroProps": {"sceneLightColor": "#ff0000"}}}})");
  using Phase = DaverudShoulderSongIdleSequence::SongPhase;
  // The main room doubles as the balcony, so the scene needs no separate room for it.
  Mech().ShoulderBalconyRoom = Mech().MainRoom;
  Mech().shoulderDoor = Find<MechShoulderDoor>("Stage");
  const auto song = Find<DaverudShoulderSongIdleSequence>("Song");
  Coordinator().idleSequencePool.push_back(song);

  ASSERT_TRUE(Dave().PlayIdleSongSequence());
  EXPECT_TRUE(Find("Keyboard")->IsActiveInHierarchy());
  ASSERT_TRUE(RunUntil([&] { return song->GetSongPhase() == Phase::Playing; }, 12.0f));
  RunSeconds(1.5f);
  const auto inside = Spawn<EnvironmentProperties>();
  const auto outside = Spawn<EnvironmentProperties>();
  // Both start black, so any red found afterwards comes from the song's tint.
  inside->sceneLightColor = outside->sceneLightColor = Color(0.0f, 0.0f, 0.0f);
  Mech().MainRoom->OverallVisibility = 1.0f;
  song->ApplyEnviroPropsProcessing(*inside, *outside);
  // After 1.5 s the outside red should be 1.5 / 12 * 0.8 = 0.1. The tolerance absorbs frame
  // timing.
  EXPECT_NEAR(outside->sceneLightColor.r, 1.5f / 12.0f * 0.8f, 0.02f);
  // The expected ratio is 0.9, giving about 0.09 inside. Dividing the two cancels the elapsed
  // time, which allows a tighter tolerance.
  EXPECT_NEAR(inside->sceneLightColor.r / outside->sceneLightColor.r, 0.6f * 12.0f / 8.0f, 0.01f);

  ASSERT_TRUE(RunUntil([] { return !Dave().IsPlayingIdleSequence(); }, 20.0f));
  EXPECT_FALSE(Find("Keyboard")->IsActiveInHierarchy());
  ExpectError("All roommate song idle sequences failed prerequisites");
  // The song is still in the pool, but having played once it no longer meets its prerequisites, so
  // nothing is left to pick.
  EXPECT_FALSE(Dave().PlayIdleSongSequence());
}

}  // namespace
}  // namespace vp
