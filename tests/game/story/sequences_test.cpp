/*
 * Checks how scripted sequences share one stage: who may start, who may interrupt, what an ending
 * releases and what a saved game remembers. Most tests spawn TestBeat, a two second sequence, or
 * load a conversation or timeline, start it through the sequence or the stage manager, and then
 * read its playback state. Interior requests take a second path, queued in the scheduler, which
 * starts them by callback once the stage is free and expects SetSequenceEnded() in return. Several
 * cases end or start a sequence from inside another one's start or finish, where the order of
 * state changes matters.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/animation/timeline/timeline_player.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "game/dialogue/beats/vp_conversation_beat_instance.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/story/looping/base_looping_sequence.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/sequences/simple_conversation_sequence.h"
#include "game/story/sequences/simple_timeline_sequence_runner.h"
#include "game/story/sequences/timeline_controller.h"
#include "game/story/sequences/vp_stage_manager.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {

// A sequence with a body of known length, two seconds, that can abort from inside that body and
// records whether it was brought up as already seen.
class TestBeat final : public VPSequenceBigCoroutine {
 public:
  bool abortsAtOnce = false;
  bool hasAfterState = false;

  void InitializeAsAlreadySeen() override { hasAfterState = true; }

 private:
  VP_DESCRIBED(TestBeat);

  Routine SequenceBody() override {
    // The abort comes before the first yield, so it reaches the sequence at the very beginning of
    // its body rather than between two frames.
    if (abortsAtOnce) AbortSequence();
    co_yield Delay(2.0f);
  }
};
VP_DESCRIBE(TestBeat, VPSequenceBigCoroutine) {}

namespace {

using State = VPScriptedSequence::PlaybackState;
using Priority = VPScriptedSequence::InterruptionPriority;
using enum VPMilestone;

class StoryTest : public PlayerTest {
 protected:
  static VPStageManager& Stage() { return *VPStageManager::Find(); }
  static InteriorSequenceScheduler& Scheduler() { return Stage().GetInteriorSequenceScheduler(); }

  // Critical is the default so that a beat spawned without an argument holds the stage against
  // less urgent ones.
  static Ref<TestBeat> Beat(Priority priority = Priority::Critical) {
    const auto beat = Spawn<TestBeat>();
    beat->priority = priority;
    return beat;
  }
  static void PutMechAt(Vec3 place) {
    Switch().TeleportMechAndBody(place, Quat::Identity(), SpawnConfig::DataBodyInMech);
    // The frames after the teleport give whatever reacts to the mech's position time to notice it.
    RunFrames(5);
  }
  // Leaves the plaza and loads its milestone again, so that the objects found afterwards are new
  // ones set up from the saved state. References taken before this call no longer point to live
  // objects.
  static void Reload() {
    ReachSandboxAsThePlaza();
    ASSERT_TRUE(RunToEnd(VPLoadMilestone(_020_PlazaMain).Execute()));
  }
  // Searches the joined contents of the files under the data folder, so a test need not know which
  // file holds an entry.
  static bool IsOnDisk(std::string_view text) {
    std::stringstream all;
    for (const auto& file :
         std::filesystem::recursive_directory_iterator(Application::GetSetup().dataFolder)) {
      // Empty files are skipped because inserting an empty buffer sets the fail bit of the stream,
      // and the files after it would then add nothing.
      if (file.is_regular_file() && file.file_size() > 0) all << std::ifstream(file.path()).rdbuf();
    }
    return all.str().find(text) != std::string::npos;
  }

  // Queues a request that adds its name to "started" when it begins, which records the order of
  // starts. The request does not end by itself: a test must call SetSequenceEnded() before the
  // next one can have its turn.
  InteriorSequenceRequestPtr Request(const std::string& name, float priority) {
    const auto request = std::make_shared<InteriorSequenceRequest>(
        name, priority, std::vector<Roommate>{}, [this, name] { started += name; }, nullptr);
    Scheduler().RequestInteriorSequence(request);
    return request;
  }

  std::string started;
};

TEST_F(StoryTest, ThePlazaConversationPlaysOnceInASavedGame) {
  const auto countTask = [] {
    return std::ranges::count(TaskSystem::I->GetTodoTasks(), AllTaksEnum::Heap1_move_forward,
                              [](const auto& task) { return task->myTaskEnum; });
  };
  BootToLevel();
  EXPECT_EQ(countTask(), 0);
  PutMechAt({0, 0, 4});
  const auto arrival = Find<SimpleConversationSequence>("Arrival");
  ASSERT_EQ(arrival->playbackState, State::Playing);
  // A fluff beat must be turned away while the arrival conversation holds the stage.
  EXPECT_FALSE(Beat(Priority::Fluff)->TryStartSequence());
  ASSERT_TRUE(RunUntil([&] { return arrival->playbackState == State::FinishedSuccess; }));
  // The entry is searched for on disk, not in memory, and has to be written within 1.3 seconds of
  // the end.
  EXPECT_TRUE(RunUntil([] { return IsOnDisk("\"plaza_arrival\""); }, 1.3f));
  EXPECT_EQ(countTask(), 1);

  PutMechAt({0, 0, 32});
  ASSERT_TRUE(
      RunUntil([] { return MilestoneManager::CurrentMilestone() == _030_Upload_Daverud; }, 20));
  RunSeconds(10);
  Reload();
  RunFrames(2);
  // The reload destroyed the old object, so the reference is now empty and the sequence has to be
  // found again by name. The new one refuses to start because the save knows it as seen.
  EXPECT_FALSE(arrival);
  // The task came back from the save once, neither lost nor added a second time.
  EXPECT_EQ(countTask(), 1);
  EXPECT_FALSE(Find<SimpleConversationSequence>("Arrival")->TryStartSequence());
}

TEST_F(StoryTest, ASavedBeatComesUpInItsAfterState) {
  BootWith();
  // Both beats are spawned under the same name and so share a save entry. The first finds nothing
  // saved and plays. The second finds what the first left, comes up in its after state and refuses
  // to start.
  for (const bool isSeen : {false, true}) {
    const auto beat = Beat();
    beat->saveMode = VPScriptedSequence::SaveMode::AutoSaveInLevel;
    RunFrames();
    EXPECT_EQ(beat->hasAfterState, isSeen);
    EXPECT_EQ(beat->TryStartSequence(), !isSeen);
    // Long enough for the two second body to end and its state to be kept before the next beat is
    // spawned.
    RunSeconds(3.5f);
  }
  EXPECT_TRUE(IsOnDisk("Spawned (TestBeat)"));
}

TEST_F(StoryTest, OnlyUrgencyOrAReplayAllowsAnInterruption) {
  BootWith();
  const auto fluff = Beat(Priority::Fluff);
  const auto medium = Beat(Priority::Medium);
  const auto equal = Beat(Priority::Medium);
  ASSERT_TRUE(fluff->TryStartSequence());
  EXPECT_TRUE(medium->TryStartSequence());
  EXPECT_EQ(fluff->playbackState, State::Aborted);
  // The argument does not get a lower priority past the medium beat that is playing.
  EXPECT_FALSE(fluff->TryStartSequence(true));
  EXPECT_FALSE(equal->TryStartSequence());
  // Equal priority is refused by default, and this switch on the newcomer is what lets it through.
  equal->interruptsEqualPriority = true;
  EXPECT_TRUE(equal->TryStartSequence());
  // Once the playing beat is marked seen it counts as a replay, which even fluff may interrupt.
  equal->MarkSeen();
  EXPECT_TRUE(Beat(Priority::Fluff)->TryStartSequence());
  // Destroying the playing object directly, without finishing or aborting it, must still leave the
  // stage free.
  DestroyImmediately(Stage().playingSequence->GetSceneObject());
  EXPECT_FALSE(Stage().IsPlayingSequence());
}

TEST_F(StoryTest, ABodyThatAbortsAtOnceIsNeverSeen) {
  BootWith();
  const auto beat = Beat();
  beat->abortsAtOnce = true;
  beat->TryStartSequence();
  // Three seconds outlast the body's two, so a body that carried on after the abort would have
  // reached its end and changed the state by now.
  RunSeconds(3);
  EXPECT_EQ(beat->playbackState, State::Aborted);
  EXPECT_FALSE(beat->IsSeen());
}

TEST_F(StoryTest, ABeatStartedAsAnotherEndsTakesTheStageAndEndsNothingTwice) {
  BootWith();
  for (const bool finishes : {true, false}) {
    const auto first = Beat();
    const auto next = Beat();
    int ends = 0;
    first->onFinishPlaying.Add(*next, [&](VPScriptedSequence&, State) {
      ++ends;
      // The next beat starts inside the first one's finish handler, before the call that ended the
      // first has returned. What is left of that call must not clear the stage of its new beat,
      // nor report the first one's end again.
      next->OvelEventTryStartSequenceForce();
    });
    first->OvelEventTryStartSequence();
    if (finishes) {
      first->MarkFinished();
    } else {
      first->AbortSequence();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(first->playbackState, finishes ? State::FinishedSuccess : State::Aborted);
    EXPECT_EQ(next->playbackState, State::Playing);
    EXPECT_EQ(Stage().playingSequence, next);
    // Frees the stage for the second pass, which repeats the case with an abort.
    next->MarkFinished();
  }
}

TEST_F(StoryTest, RepeatableAndMiscastConversationsReleaseTheStage) {
  BootWith(R"(
    {"name": "Again", "components": {"SimpleConversationSequence": {"conversationBeats": ["@dialogue/plaza#plaza_arrival"], "repeatable": true}}},
    {"name": "Miscast", "components": {"SimpleConversationSequence": {"conversationBeats": ["@dialogue/welcome#welcome_beat"]}}})");
  // The second pass fails if the first play leaves the conversation marked as seen or the stage
  // still taken.
  for (int play = 0; play < 2; ++play) {
    ASSERT_TRUE(Find<VPScriptedSequence>("Again")->TryStartSequence());
    ASSERT_TRUE(RunUntil([] { return !Stage().IsPlayingSequence(); }));
  }
  // The error is announced before the start that logs it. The cast is missing from this scene, so
  // the sequence has to give the stage back within the same call.
  ExpectError("Sequence Miscast failed to find a reference to required Npc Razoze");
  Find<VPScriptedSequence>("Miscast")->TryStartSequence();
  EXPECT_FALSE(Stage().IsPlayingSequence());
}

TEST_F(StoryTest, ATemplatePlaysAsACopyWhoseTimelineStopsEvenWhenPaused) {
  BootWith();
  const auto prefab = Content::Load<SceneObject>("templates/story/timeline_beat");
  const auto first = Stage().StartSequenceFromPrefab(prefab).As<SimpleTimelineSequenceRunner>();
  RunSeconds(0.5f);
  // The pause lasts longer than the two second timeline, so a timeline that ran on through it
  // would have ended before the check.
  first->SetPaused(true);
  RunSeconds(3);
  EXPECT_TRUE(first->timeline->IsPaused());
  first->AbortSequence();
  EXPECT_FALSE(first->timeline->IsPlayingOrPaused());

  // Starting the loaded template itself must put a copy on the stage, which is why the copy is
  // fetched from the stage manager and not from the template.
  ASSERT_TRUE(prefab->FindComponent<VPScriptedSequence>()->TryStartSequence());
  const auto second = Stage().playingSequence;
  RunSeconds(1.8f);
  EXPECT_TRUE(second);
  RunSeconds(0.3f);
  // The second copy is alive at 1.8 seconds and gone by 2.1. Both references are empty because a
  // copy is destroyed after it ends, whether by abort or by running out.
  EXPECT_FALSE(first || second);
}

TEST_F(StoryTest, InteriorBeatsWaitForTheStageAndGoByPriority) {
  BootWith();
  // This beat keeps the stage for two seconds, so the four requests are all queued before any of
  // them can start.
  Beat()->TryStartSequence();
  const auto a = Request("a", 1000);
  const auto b = Request("b", 1000);
  const auto c = Request("c", 10000);
  Request("d", 10);
  ASSERT_TRUE(RunUntil([] { return !Stage().IsPlayingSequence(); }));
  // The highest priority goes first, then the two equal ones in the order they were requested.
  // Each start has to come more than 0.95 seconds after the stage became free, and at most 1.15
  // seconds after that.
  for (const auto& request : {c, a, b}) {
    EXPECT_FALSE(RunUntil([&] { return request->IsPlaying; }, 0.95f));
    ASSERT_TRUE(RunUntil([&] { return request->IsPlaying; }, 1.15f));
    request->SetSequenceEnded();
  }
  ASSERT_TRUE(RunToEnd(VPLoadMilestone(_030_Upload_Daverud).Execute()));
  // The request "d" was still waiting when the milestone loaded. It was dropped without its
  // callback running, so its letter is missing.
  EXPECT_EQ(started, "cab");
  // Only the larvae's standing lockdown request, which waits for enough invaders, is left.
  for (const auto& request : Scheduler().GetQueuedRequests()) {
    EXPECT_EQ(request->Name, "Interior Larvae Invasion");
  }
}

TEST_F(StoryTest, ABeatThatEndsAsItStartsBlocksNothingButABlockerDoes) {
  BootWith();
  const auto instant = Request("instant", 100);
  // The request ends inside its own start callback. The scheduler must not mark it as playing once
  // the callback returns, or "next" would wait for an end that has already happened.
  instant->StartSequenceCallback = [&] { instant->SetSequenceEnded(); };
  const auto next = Request("next", 10);
  const auto blocker = Beat();
  // The blocker is never started. Its existence alone holds the queue back, and destroying it
  // lifts the block.
  Scheduler().AddSequenceBlocker(blocker);
  EXPECT_FALSE(RunUntil([&] { return instant->HasEnded; }, 3));
  Destroy(blocker);
  EXPECT_TRUE(RunUntil([&] { return next->IsPlaying; }, 4));
  EXPECT_FALSE(instant->IsPlaying);
  // The count is 1 because "next" is still playing at this point.
  EXPECT_EQ(Scheduler().GetTotalRequestsCompleted(), 1);
}

TEST_F(StoryTest, AForcedBeatCanEndAtOnceOrLater) {
  BootWith();
  for (const bool endsAtOnce : {true, false}) {
    const auto forced = std::make_shared<InteriorSequenceRequest>(
        "forced", 1.0f, std::vector<Roommate>{}, [] {}, nullptr);
    // The callback holds a reference to a variable of this loop pass, so it may run only while the
    // pass lasts, as it does inside the forced start below.
    if (endsAtOnce) forced->StartSequenceCallback = [&] { forced->SetSequenceEnded(); };
    Scheduler().ForceTriggerInteriorSequence(forced);
    EXPECT_EQ(forced->IsPlaying, !endsAtOnce);
    if (!endsAtOnce) forced->SetSequenceEnded();
  }
  EXPECT_EQ(Scheduler().GetTotalRequestsCompleted(), 2);
  // An ordinary request afterwards shows that neither kind of ending left the scheduler thinking a
  // beat still plays.
  const auto next = Request("next", 10);
  EXPECT_TRUE(RunUntil([&] { return next->IsPlaying; }, 3));
}

TEST_F(StoryTest, ATimelineEndsOneFrameAfterItsLastTenthBegins) {
  BootWith();
  const auto prefab = Content::Load<SceneObject>("templates/story/timeline_beat");
  const auto runner = Stage().StartSequenceFromPrefab(prefab).As<SimpleTimelineSequenceRunner>();
  const auto player = runner->FindComponent<TimelinePlayer>();
  const Ref<TimelineController> timeline = runner->timeline;
  ASSERT_TRUE(RunUntil([&] { return player->GetDuration() - player->GetTime() <= 0.1; }, 3));
  // The routine tests the time that it read in the frame before. Its copy goes when it ends.
  int frames = 0;
  // The reference is tested before it is used, because the copy is destroyed once it has ended.
  // The limit of ten frames keeps a timeline that never ends from hanging the test.
  while (timeline && timeline->IsPlaying() && frames < 10) {
    RunFrames();
    ++frames;
  }
  EXPECT_EQ(frames, 2);
}

TEST_F(StoryTest, ATimelineControllerWithoutAPlayerEndsCleanly) {
  BootWith();
  const auto timeline = Spawn<TimelineController>();
  // With no player to wait for, the routine has to finish by itself within a tenth of a second.
  EXPECT_TRUE(RunToEnd(timeline->RunTimeline(), 0.1f));
  EXPECT_FALSE(timeline->IsPlayingOrPaused());
}

TEST_F(StoryTest, ALoopRepeatsAndIsInterruptedOnceForEachConversation) {
  BootWith(
      R"({"name": "Plaza loop", "components": {"LoopingSequencesManager": {}, "BaseLoopingSequence": {
    "loopingManager": ".", "mainLoopCovnersation": "@dialogue/plaza#plaza_arrival",
    "interruptingConversations": [{"channelConfigs": [{"clips": [{"dialogue": {"character": "Roro", "sound": "@sounds/voice_1s"}}]}]}]}}})");
  const auto loop = Find<BaseLoopingSequence>("Plaza loop");
  loop->InitializeLoopingSequence();
  // A new round makes a new conversation instance, so comparing with this one shows that the loop
  // has come round.
  const BeatInstancePtr firstRound = loop->mainConversationInstance;
  RunSeconds(6);
  EXPECT_NE(loop->mainConversationInstance, firstRound);
  EXPECT_EQ(loop->playbackState, State::Playing);

  loop->CloseByInterrupt();
  EXPECT_FALSE(loop->IsMainConversationPlaying());
  RunSeconds(2);
  EXPECT_TRUE(loop->IsMainConversationPlaying());
  // The first interruption of this round is over and the main conversation is back, but a second
  // one in the same round is refused and only logged.
  loop->CloseByInterrupt();
  EXPECT_EQ(CountLogged("already interupted"), 1);
  // Five seconds bring a new round, in which interrupting is allowed again. The single
  // interrupting conversation is already used up, so this attempt logs that none is left.
  RunSeconds(5);
  loop->CloseByInterrupt();
  EXPECT_EQ(CountLogged("with out bark or conversation"), 1);
}

TEST_F(StoryTest, AFlagSetBeforeTheBoardLoadsIsShownAndSavedOnce) {
  // Set twice while no board exists, the flag has to be kept until the board loads, and the saved
  // list below must hold it once.
  Questboard::SetFlag(ZorQuestDiagram::FoundMelba);
  Questboard::SetFlag(ZorQuestDiagram::FoundMelba);
  Questboard::SetFlag(MuseumQuestDiagram::GetReward);  // the board has no such diagram
  BootToLevel();
  // The checks after this see a board restored from the save, not the one that first received the
  // flags.
  Reload();
  ASSERT_TRUE(Questboard::Instance);
  Questboard::Refresh();
  EXPECT_TRUE(Find("Found Melba")->IsActiveSelf());
  EXPECT_FALSE(Find("Got the reward")->IsActiveSelf());
  EXPECT_EQ(Questboard::Instance->GetDiagram<ZorQuestDiagram>()->GetSaveData()->SavedFlags,
            std::vector{2});
  EXPECT_TRUE(RunUntil([] { return IsOnDisk("ZorQuestDiagram+SaveData"); }, 2));

  // Made here, outside the game's library, the flag still finds its diagram's pictures.
  Questboard::SetFlag(ZorQuestDiagram::GotReward);
  EXPECT_TRUE(Find("Got the reward")->IsActiveSelf());
  // Belonging is more than an equal number: a flag of another diagram is refused, and so is a
  // plain flag built from the very same id.
  EXPECT_TRUE(ZorQuestDiagram::Flag::Is(ZorQuestDiagram::GotReward));
  EXPECT_FALSE(ZorQuestDiagram::Flag::Is(MuseumQuestDiagram::GetReward));
  EXPECT_FALSE(ZorQuestDiagram::Flag::Is(QuestboardFlag(ZorQuestDiagram::GotReward.GetId())));
}

}  // namespace
}  // namespace vp
