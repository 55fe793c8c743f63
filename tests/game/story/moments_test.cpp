/*
 * Runs story moments in small scenes built from inline JSON and checks how long they last, when
 * they count as complete and what they leave behind. A test boots its scene, finds moments by
 * object name, then either drives RunMoment() to its end or keeps the routine handle to watch a
 * moment that is still waiting. Durations are differences of Time::Now(), so the tolerances are
 * seconds of that clock. Where a check follows a start with no frames run between, it also
 * requires the work to happen inside the starting call.
 */
#include "game/story/moments/containers/sequential_moments.h"
#include "game/story/moments/leaves/spawn_moments.h"
#include "game/story/moments/vp_moments_sequence.h"
#include "game/story/moments/wait_for_players_attention_object.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;

class MomentsTest : public PlayerTest {
 protected:
  static Ref<BaseSequenceMoment> Moment(std::string_view name) {
    return Find<BaseSequenceMoment>(name);
  }
  // The result is how far Time::Now() moved while the moment ran. A moment that does not end fails
  // the expectation here, under its name, and the time spent is still returned, so the caller's
  // own bound may fail as well.
  static float SecondsOf(std::string_view name) {
    const float start = Time::Now();
    EXPECT_TRUE(RunToEnd(Moment(name)->RunMoment())) << name;
    return Time::Now() - start;
  }
};

TEST_F(MomentsTest, ATreeWaitsPausesAndFinishesOnce) {
  BootWith(R"({"name": "Beacon", "template": "@templates/story/beacon", "position": [0, 0, 10]})");
  const auto beat = Find<VPMomentsSequence>("Beacon");
  int ends = 0;
  beat->onFinishPlaying.Add(*beat, [&] { ++ends; });
  ASSERT_TRUE(beat->TryStartSequence());
  RunSeconds(2);
  // The beacon stands at z = 10 and the mech has not been brought there, so two seconds of waiting
  // must not complete this moment.
  EXPECT_FALSE(Moment("Wait for the mech")->IsComplete());

  Switch().TeleportMechAndBody({0, 0, 10}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(0.5f);
  // Half a second has passed since the mech arrived when the pause begins. The three paused
  // seconds must not count toward the hold, because the 2.5 seconds after resuming are enough to
  // end the whole tree.
  beat->SetPaused(true);
  RunSeconds(3);
  EXPECT_FALSE(Moment("Hold")->IsComplete());
  beat->SetPaused(false);
  RunSeconds(2.5f);
  // A second call of the handler, for example from a finish reported by both the last moment and
  // the tree, would make this 2.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(beat->playbackState, State::FinishedSuccess);
  EXPECT_TRUE(IsNear(Find("Beacon ball")->GetTransform()->GetLocalScale(), Vec3::One()));
}

TEST_F(MomentsTest, ATreeWhoseFirstMomentFinishesItStaysFinished) {
  BootWith(
      R"({"name": "Beat", "components": {"VPMomentsSequence": {"_momentSequenceQueue": "."}, "SequenceMomentQueue": {}},
    "children": [{"name": "End", "components": {"OvelEventSequenceMoment": {"_event": {"target": "..", "call": "MarkFinished"}}}}]})");
  // No frame runs between the start and the check. The first moment calls MarkFinished while the
  // sequence is still starting, so the start must not write Playing over the finished state
  // afterwards.
  Find<VPMomentsSequence>("Beat")->TryStartSequence();
  EXPECT_EQ(Find<VPMomentsSequence>("Beat")->playbackState, State::FinishedSuccess);
}

TEST_F(MomentsTest, ContainersAndTimedLeavesLastAsLongAsTheyShould) {
  BootWith(R"(
    {"name": "Group", "components": {"GroupSequenceMoment": {}}, "children": [
      {"name": "a", "components": {"DelaySequenceMoment": {}}}, {"name": "b", "components": {"DelaySequenceMoment": {"_delayTime": 2}}}]},
    {"name": "Queue", "components": {"SequenceMomentQueue": {}}, "children": [
      {"name": "a", "components": {"StopSequenceMoment": {"_momentToStop": "../c"}}},
      {"name": "b", "components": {"DelaySequenceMoment": {}}}, {"name": "c", "components": {"DelaySequenceMoment": {}}},
      {"name": "d", "active": false, "components": {"DelaySequenceMoment": {}}}]},
    {"name": "Random", "components": {"RandomMomentSequenceMoment": {}}, "children": [
      {"name": "a", "components": {"DelaySequenceMoment": {}}}, {"name": "b", "components": {"DelaySequenceMoment": {"_delayTime": 2}}}]},
    {"name": "Pulse", "components": {"PulseEnvironmentPropertiesSequenceMoment": {"_properties": {}, "_isLooping": true, "_numberOfLoops": 2}}},
    {"name": "Give", "children": [{"name": "Gift"}], "components": {"GiveObjectToCharacterSequenceMoment": {
      "_objectToGive": "Gift", "_characterAttentionSpot": ".", "_characterHoldSpot": "."}}},
    {"name": "Ignored", "position": [0, 0, -50], "components": {"SphereCollider": {"isTrigger": true}, "TransformProvider": {},
      "WaitForPlayersAttentionSequenceMoment": {"_lookAtCollider": ".", "_goalTransform": ".", "_timeoutDuration": 2}}})");
  // A group lasts as long as its longest child, 2 of 1 and 2. In the queue, "a" stops "c" before
  // its turn and "d" is inactive, which leaves the one second of "b". Random is run twice and must
  // take its other child the second time, so the order of those two entries matters. Two pulses
  // take a second each, and "Ignored", far behind the player, ends by its timeout of 2.
  const std::pair<const char*, float> cases[] = {{"Group", 2},  {"Queue", 1}, {"Random", 1},
                                                 {"Random", 2}, {"Pulse", 2}, {"Give", 1.6f},
                                                 {"Ignored", 2}};
  for (const auto& [name, seconds] : cases) EXPECT_NEAR(SecondsOf(name), seconds, 0.25f) << name;
}

TEST_F(MomentsTest, ALoopRunsUntilStoppedAndALineIsWaitedFor) {
  BootWith(R"({"name": "Round", "components": {"LoopSequenceMoment": {}}, "children": [
      {"name": "Spoken line", "components": {"DialogueSequenceMoment": {"dialogueData": "@dialogue/plaza#plaza_arrival_1"}}},
      {"name": "Awaited sound", "components": {"PlaySFXSequenceMoment": {"audio": {"sound": "@sounds/voice_1s"}, "waitForAudio": true}}}]})");
  // Both leaves are timed alone first: 2 seconds and 1 second make a round of about 3. The 4
  // seconds given to the loop below therefore reach into a second round.
  EXPECT_NEAR(SecondsOf("Spoken line"), 2, 0.25f);
  EXPECT_NEAR(SecondsOf("Awaited sound"), 1, 0.25f);
  const RoutineHandle run = Moment("Round")->RunMoment();
  EXPECT_FALSE(RunToEnd(run, 4));
  // Stopping ends the routine without completing the moment. A later run of the stopped loop
  // returns almost at once instead of going round again.
  Moment("Round")->StopMoment();
  EXPECT_TRUE(run.IsStopped());
  EXPECT_FALSE(Moment("Round")->IsComplete());
  EXPECT_LT(SecondsOf("Round"), 0.1f);
}

TEST_F(MomentsTest, TheWaitsNoticeAGazeAndTheDataBody) {
  BootOnFoot(R"(
    {"name": "Look", "position": [0, 1.6, 4], "components": {"SphereCollider": {"isTrigger": true, "radius": 1}, "TransformProvider": {},
      "WaitForPlayersAttentionSequenceMoment": {"_lookAtCollider": ".", "_goalTransform": "."}}},
    {"name": "Enter", "position": [8, 1, 0], "components": {"BoxCollider": {"isTrigger": true, "size": 2},
      "WaitForPlayerInTriggerSequenceMoment": {"_triggerCollider": "."}}})");
  EXPECT_NEAR(SecondsOf("Look"), 0.35f, 0.1f);
  WaitForPlayersAttentionObject gaze(Find<Collider>("Look"), 0.3f, 10.0f, -1.0f, nullptr);
  // This first call is left out of the count, so whatever it may allocate once does not fail the
  // check on the repeated call.
  gaze.HasPlayerGivenAttention();
  EXPECT_EQ(CountAllocations([&] { gaze.HasPlayerGivenAttention(); }), 0) << "a test every frame";
  // No frame has run since the object was made, so no gaze time has built up. A required time of
  // zero must be met by looking alone.
  EXPECT_TRUE(gaze.HasPlayerGivenAttention(0.0f));
  const RoutineHandle wait = Moment("Enter")->RunMoment();
  // The box is 2 wide and centred on x = 8, so the player starts outside it and the wait has to
  // outlast this half second.
  EXPECT_FALSE(RunToEnd(wait, 0.5f));
  Switch().TeleportMechAndBody({8, 0, 0}, Quat::Identity(), SpawnConfig::StandaloneDataBody);
  EXPECT_TRUE(RunToEnd(wait, 1));
}

TEST_F(MomentsTest, UniqueSpawnsUseEachTemplateOnceAndThePointsInTurn) {
  BootWith(
      R"({"name": "Spawner", "children": [{"name": "a", "position": [5, 1, 0]}, {"name": "b", "position": [7, 1, 0]}],
    "components": {"MultiSpawnSequenceMoment": {
      "_templates": ["@templates/objects/crate", "@templates/objects/ball", "@templates/objects/mug"], "_uniqueTemplateSpawns": true,
      "_spawnPoints": ["a", "b"], "_randomPointsOrder": false, "_spawnDelayRange": [0, 0]}}})");
  const auto spawner = Find<MultiSpawnSequenceMoment>("Spawner");
  std::vector<float> places;
  // Subscribing has to come before RunMoment(), since with a delay range of zero the spawns happen
  // inside that call.
  spawner->SubscribeToOnSpawned(
      *spawner, [&](SceneObject& made) { places.push_back(made.GetTransform()->GetPosition().x); });
  spawner->RunMoment();
  // Three templates are used once each while two points are taken in turn, so the third spawn
  // returns to the first point: x = 5, 7, 5.
  EXPECT_EQ(places, (std::vector<float>{5, 7, 5}));
}

TEST_F(MomentsTest, TheMechJumpsGlidesAndIsHandedBack) {
  BootWith(R"({"name": "Start", "position": [1, 0, 1]}, {"name": "Goal", "position": [1, 0, 6]},
    {"name": "Jump", "components": {"MechJumpToPointSequenceMoment": {"_jumpStart": "#Start", "_jumpTarget": "#Goal", "_autoMechMovementController": {}}}},
    {"name": "Glide", "components": {"LerpMechToTransformSequenceMoment": {"_target": "#Start"}}},
    {"name": "Carrier", "components": {"SetMechParentSequenceMoment": {"_mechParent": "."}}})");
  SecondsOf("Jump");
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), {1, 0, 6}, 0.15f));
  SecondsOf("Glide");
  EXPECT_TRUE(IsNear(Mech().GetRootPosition(), {1, 0, 1}, 0.15f));

  // The parent is remembered before the moment changes it, since it is what the mech must return
  // to.
  const Ref<Transform> home = Mech().motionRoot->GetParent();
  SecondsOf("Carrier");
  EXPECT_NE(Mech().motionRoot->GetParent(), home);
  // The mech goes back to its old parent when the moment is destroyed, not when it completes. The
  // frame that follows lets the destruction take effect.
  Destroy(Moment("Carrier"));
  RunFrames();
  EXPECT_EQ(Mech().motionRoot->GetParent(), home);
}

}  // namespace
}  // namespace vp
