/*
 * Runs scripted story moments and simple wandering brains against the one character on the court,
 * and checks where it walks, when, and how many goals it is given. Each test boots its own objects
 * from JSON, finds or activates the scripted component by name, then steps the game until the
 * character has a task, goes idle or changes state. The character's locomotion is the witness
 * throughout: `HasTask()` tells whether a walk is under way, and `LastMoveTaskIdx` moves on with
 * each new goal.
 */
#include "court_fixture.h"
#include "game/npc/crowd/generic_npc_brain.h"
#include "game/npc/crowd/simple_brains.h"
#include "game/story/moments/base_sequence_moment.h"
#include "game/story/moments/vp_moments_sequence.h"

namespace vp {
namespace {

using DirectingTest = CourtTest;

// Placed relative to the court's middle, so it lies at (30, 0, 3) in the world. The fragment has
// no trailing comma, so whatever is appended to it has to begin with one.
constexpr std::string_view kMeetingPlace = R"(
  {"name": "Meeting place", "position": [0, 0, 3], "components": {
    "LookupableObject": {"lookupId": "meeting place"}, "TransformProvider": {}}})";

TEST_F(DirectingTest, ATreeWaitsForTheWalkAndFinishesOnce) {
  Boot(std::string(kMeetingPlace) + R"(,
    {"name": "Errand", "components": {"VPMomentsSequence": {"_momentSequenceQueue": "Steps"}}, "children": [
      {"name": "Muster", "position": [-6, 1.5, 0], "components": {"BoxCollider": {"isTrigger": true, "size": 3}, "MechCollisionTrigger": {}}},
      {"name": "Steps", "components": {"SequenceMomentQueue": {}}, "children": [
        {"name": "a", "components": {"WaitForMechInTriggerSequenceMoment": {"_trigger": "#Muster"}}},
        {"name": "b", "components": {"DelaySequenceMoment": {"_delayTime": 1}}},
        {"name": "c", "components": {"GroupSequenceMoment": {}}, "children": [
          {"name": "Delivery", "position": [5, 1, 0], "components": {"SpawnObjectSequenceMoment": {"_prefab": "@templates/objects/crate"}}},
          {"name": "Summons", "components": {"SendNpcToTargetSequenceMoment": {"_identity": "Anonymous", "_targetLookupId": "meeting place"}}}]},
        {"name": "d", "components": {"OvelEventSequenceMoment": {"_event": {"target": "#Errand", "call": "MarkFinished"}}}}]}]})");
  const auto beat = Find<VPMomentsSequence>("Errand");
  int ends = 0;
  beat->onFinishPlaying.Add(*beat, [&] { ++ends; });
  ASSERT_TRUE(beat->TryStartSequence());
  // The trigger is a 3 m box centred 1.5 m up, so it spans heights 0 to 3. `WithY(0)` puts the
  // mech on the ground inside it.
  Switch().TeleportMechAndBody(PlaceOf("Muster").WithY(0), {}, SpawnConfig::DataBodyInMech);
  const float entered = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return legs->HasTask(); }));
  // Step b takes 1 s. The rest of the 1.1 s leaves room for the trigger to notice the mech and for
  // the steps to hand over.
  EXPECT_NEAR(Time::Now() - entered, 1.1f, 0.15f);
  RunSeconds(0.5f);
  // The crate is there while the walk still runs, so the group in step c has one finished child
  // and one unfinished. `ends` has to stay 0 because the group waits for the slower of the two.
  EXPECT_TRUE(Find<BaseSequenceMoment>("Delivery")->IsComplete());
  EXPECT_EQ(ends, 0);

  // A pause holds the tree, but not a walk that is under way.
  beat->SetPaused(true);
  ASSERT_TRUE(RunUntilIdle());
  RunSeconds(0.3f);
  EXPECT_TRUE(StandsAt(PlaceOf("Meeting place")));
  EXPECT_EQ(ends, 0);
  beat->SetPaused(false);
  // Only now may the group complete and step d call `MarkFinished`. The count of 1 also shows that
  // the finish is not announced a second time by the sequence itself.
  RunSeconds(0.5f);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(beat->playbackState, VPScriptedSequence::PlaybackState::FinishedSuccess);
}

TEST_F(DirectingTest, ASummonsRunAgainStillWaitsForTheArrival) {
  Boot(std::string(kMeetingPlace) + R"(, {"name": "Summons", "components": {
    "SendNpcToTargetSequenceMoment": {"_identity": "Anonymous", "_targetLookupId": "meeting place"}}})");
  const auto summons = Find<BaseSequenceMoment>("Summons");
  summons->RunMoment();
  // Five frames let the first walk begin, so that the second run finds the character already on
  // its way to the same target.
  RunFrames(5);
  // Waits on the second run's handle. Had that run ended at once because a walk was in progress,
  // the character would still be far from the meeting place on the next line.
  ASSERT_TRUE(RunToEnd(summons->RunMoment()));
  EXPECT_TRUE(StandsAt(PlaceOf("Meeting place")));
}

TEST_F(DirectingTest, ACrowdIsSentToANewHomeAndPanicsOneGoalAtATime) {
  Boot(std::string(kMeetingPlace) +
           R"(, {"name": "Scare", "components": {"SetNpcsToPanicSequenceMoment": {}}},
    {"name": "Usher", "components": {"SendNpcCrowdToTargetsSequenceMoment": {"_npcs": [null, "../Rambler"], "_target": "../Meeting place"}}})",
       {}, "passer_by");
  const auto brain = Find<GenericNPCBrain>("Rambler");
  // The list of characters starts with a null entry, which must not keep Rambler, the second
  // entry, from being sent.
  Find<BaseSequenceMoment>("Usher")->RunMoment();
  ASSERT_TRUE(RunUntil([&] { return brain->GetActiveStateType() == GenericNPCState::Idle; }));
  EXPECT_TRUE(IsNear(PlaceOf("Rambler"), PlaceOf("Meeting place"), 0.4f));
  // The home is compared exactly, unlike the position above: it is the target itself, not the spot
  // within 0.4 m of it where the character came to rest.
  EXPECT_EQ(brain->GetHomePosition(), PlaceOf("Meeting place"));

  // The second scare comes while it wanders. A wander goal that falls within reach is reached at
  // once and the next one chosen, so the goals are counted as the scare comes.
  for (int scare = 0; scare < 2; ++scare) {
    // Read just before the scare, with no frame in between, so the difference of 1 belongs to the
    // scare alone.
    const int tasks = legs->LastMoveTaskIdx;
    Find<BaseSequenceMoment>("Scare")->RunMoment();
    EXPECT_EQ(legs->LastMoveTaskIdx, tasks + 1);
    RunFrames(10);
    EXPECT_EQ(brain->GetActiveStateType(), GenericNPCState::Wander);
  }
}

TEST_F(DirectingTest, ASimpleWandererAlternatesAndStopsWhenItHasNoChoice) {
  Boot(R"({"name": "Near post", "position": [0, 0, 1]}, {"name": "Far post", "position": [1, 0, 1]},
    {"name": "Brains", "active": false, "components": {
      "SimpleWanderingAIBrain": {"navigator": "../Rambler", "baseRestChance": 0, "randomWanderTargets": ["../Near post", null, "../Far post"]}}},
    {"name": "Bad brains", "active": false, "components": {
      "SimpleWanderingAIBrain": {"navigator": "../Rambler", "randomWanderTargets": ["../Near post", "../Near post"], "baseRestChance": 0}}},
    {"name": "No brains", "active": false, "components": {
      "SimpleWanderingAIBrain": {"navigator": "../Rambler", "shouldUseOrderedTargets": true}}})");
  ExpectError("Need more than 1 random wander target, have 0");
  ExpectError("Need more than 1 random wander target, have 2");
  // The two faulty brains fail differently: this one has an empty list, while "Bad brains" has two
  // entries that name the same post, so it passes no count of distinct targets.
  Find("No brains")->SetActive(true);
  Find("Bad brains")->SetActive(true);
  RunFrames(2);
  ASSERT_TRUE(RunUntilIdle());
  // This fixes the starting point for the loop below: the first task given by the good brain has
  // index 2.
  EXPECT_EQ(legs->LastMoveTaskIdx, 1);

  // Back to the middle, 1 m from the near post and about 1.4 m from the far one, so that the
  // walker starts at neither.
  legs->WarpNpc(kCourt);
  Find("Brains")->SetActive(true);
  Vec3 last;
  for (int task = 2; task < 6; ++task) {
    ASSERT_TRUE(RunUntil([&] { return legs->LastMoveTaskIdx == task; }));
    const Vec3 goal = legs->GetCurrentGoal().GetPosition();
    // `std::exchange` stores the new goal and hands back the one before. On the first pass there
    // is no earlier goal, so alternation is checked by the other three, for tasks 3, 4 and 5. The
    // null between the two posts must never turn up as a goal.
    EXPECT_NE(std::exchange(last, goal), goal);
  }
}

}  // namespace
}  // namespace vp
