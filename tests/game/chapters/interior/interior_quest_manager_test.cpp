/*
 * Checks how the interior quest manager combines the saved quest record with the story milestone,
 * and what it starts, shows or repairs as a result. The fixture boots the manager inactive, each
 * test writes the record, the milestone and the collected goo, and `Start` then activates it, so
 * that its start-up checks see that state. The getters answer from the record or from a deadline
 * milestone, while the setters write the record. Later tests follow the result into the to-do
 * list, the choice of flashback and the server room's look.
 */
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/chapters/interior/interior_sequence_server_room_controller.h"
#include "game/chapters/interior/zozivo/zozivo_flashbacks.h"
#include "game/chapters/spa/hub/spa_level_controller.h"
#include "game/chapters/spa/hub/spa_save_manager.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/save/vp_game_data.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "game/story/tasks/task_system.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Milestone = VPMilestone;

/// A quest manager with flashback 1, on a fresh slot whose record and milestone each test sets
/// before it starts the manager. It stands in for the mech's own, which is taken away.
class InteriorQuestManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BootQuests();
  }

  /// With `others` beside the quest manager, as objects of the same list.
  static void BootQuests(std::string_view others = {}) {
    // The manager boots inactive so that nothing in it starts before a test has set the record.
    // Its two references name children of the same object, which wake together with it.
    std::string objects = R"({"name": "Test quests", "active": false,
                 "components": {"InteriorQuestManager": {
                   "_sequence1": "Flashback 1", "_serverRoomController": "Server room"}},
                 "children": [
                   {"name": "Flashback 1", "components": {"ZozivoFlashbackSequence1Survivor": {}}},
                   {"name": "Server room",
                    "components": {"InteriorSequenceServerRoomController": {"_stealableGooObject": "Goo"}},
                    "children": [{"name": "Goo", "template": "@templates/objects/mug"}]}]})";
    // `others` has to be one or more complete JSON objects without a leading comma, since the
    // comma is put in here.
    if (!others.empty()) objects.append(",").append(others);
    BootWith(objects);
    // The frame after the destruction lets the mech's manager go before the test's own is started.
    if (const Ref<InteriorQuestManager> mechs = InteriorQuestManager::Instance) {
      Destroy(mechs->GetSceneObject());
      RunFrames(1);
    }
  }

  // Hands out the live record by reference, so a write through it is what the manager reads next,
  // before or after `Start`.
  static InteriorQuestSaveData& Record() { return *VPGameData::ZOZIVOFLASHBACKDATA; }
  static void At(Milestone milestone) { MilestoneManager::Instance->SetMilestone(milestone); }

  // Call it after the record and the milestone are set, because the repairs of a contradictory
  // record run during this start. The two frames give the manager time to run them before the
  // caller looks.
  static Ref<InteriorQuestManager> Start() {
    Find("Test quests")->SetActive(true);
    RunFrames(2);
    return Find<InteriorQuestManager>("Test quests");
  }
};

TEST_F(InteriorQuestManagerTest, DeadlinesCompleteTheQuestsOfEarlierChapters) {
  const Ref<InteriorQuestManager> quests = Start();
  EXPECT_FALSE(quests->GetGooStealingIntroAPt1Completed()) << "the plaza is before every deadline";
  // A value of -1 means that there is no headset to make progress towards, as opposed to 0 for an
  // empty bar.
  EXPECT_EQ(quests->GetNormalizedProgressToNextHeadset(), -1.0f);

  // The milestone changes under a running manager, and the getters follow without a restart
  // because they weigh the deadline when asked.
  At(Milestone::_075_RezovudovWellness_PostUpload);
  EXPECT_TRUE(quests->GetGooStealingIntroAPt1Completed());
  EXPECT_TRUE(quests->GetGooStealingIntroAPt2Completed());
  EXPECT_TRUE(quests->GetGooStealingSection1Completed());
  EXPECT_TRUE(quests->GetGooStealingSection2Completed());
  EXPECT_FALSE(quests->GetGooStealingSection3Completed()) << "section 3 has no deadline";
  EXPECT_FALSE(quests->GetGooGrindingSection1Completed());

  At(Milestone::_225_PlazaDestroyed_AfterUploadZodida);
  EXPECT_TRUE(quests->GetGooGrindingSection1Completed());
  EXPECT_TRUE(quests->GetGooGrindingSection2Completed());
  EXPECT_TRUE(quests->GetFlashback1Completed());
  EXPECT_TRUE(quests->GetFlashback3Completed());
  EXPECT_FALSE(quests->GetFlashback4Completed());
  // Flashback 4 is not covered by the deadlines passed so far, so here the getter can only turn
  // true through the record.
  quests->SetFlashback4Completed(true);
  EXPECT_TRUE(quests->GetFlashback4Completed());
  EXPECT_TRUE(Record().Flashback4Completed);

  quests->TryStartZozivoFlashback4();
  EXPECT_EQ(CountLogged("Not starting Flashback 4 because we have already completed it"), 1);
}

TEST_F(InteriorQuestManagerTest, ProgressToTheFirstHeadsetIsTheShareOfAHundredAndTwentyFive) {
  // No deadline has completed the two stealing sections at this milestone, so the record has to
  // say that they are done.
  At(Milestone::_050_QuietPlace);
  Record().GooStealingSection1Completed = true;
  Record().GooStealingSection2Completed = true;
  Duzu9000::i->SetCollectedGoo(100.0f);
  Record().TotalGooCollectedWhenLastFlashbackCompleted = 37.5f;
  const Ref<InteriorQuestManager> quests = Start();
  // The bar counts from the goo held at the last flashback: (100 - 37.5) / 125 = 0.5.
  EXPECT_FLOAT_EQ(quests->GetNormalizedProgressToNextHeadset(), 0.5f);
  Duzu9000::i->SetCollectedGoo(237.5f);
  // Here (237.5 - 37.5) / 125 gives 1.6, which shows that the share is capped at 1.
  EXPECT_FLOAT_EQ(quests->GetNormalizedProgressToNextHeadset(), 1.0f);

  // The name is what marks this request as Daverud's grinding; its roommates and callbacks are
  // empty. While it is queued the bar is withdrawn, although the goo alone would fill it.
  const auto grinding = std::make_shared<InteriorSequenceRequest>(
      "DaverudGooGrindingSection2", 10000.0f, std::vector<Roommate>{}, [] {}, [] {});
  InteriorSequenceScheduler::Find()->RequestInteriorSequence(grinding);
  EXPECT_EQ(quests->GetNormalizedProgressToNextHeadset(), -1.0f)
      << "Daverud's grinding comes first";
}

TEST_F(InteriorQuestManagerTest, TheToDoListAsksForTheGooOfZozivosNextMemoryUntilTheBarIsFull) {
  // After Rezovudov's upload his second memory is on offer for 150 more goo than the last one took.
  At(Milestone::_075_RezovudovWellness_PostUpload);
  Record().Flashback1Completed = true;
  // With the mark at 150, this leaves 50 of the 150 goo needed, so the bar stands at a third and
  // the task belongs on the list.
  Duzu9000::i->SetCollectedGoo(200.0f);
  Record().TotalGooCollectedWhenLastFlashbackCompleted = 150.0f;
  const Ref<InteriorQuestManager> quests = Start();
  ASSERT_TRUE(TaskSystem::I);
  // Tells the task's three conditions apart: still to do, done, or not there. A finished task may
  // still be among the to-do tasks, marked by its state, or already be archived, and both count as
  // done, so the test does not depend on when it is moved.
  const auto state = [] {
    for (const auto& task : TaskSystem::I->GetTodoTasks()) {
      if (task->myTaskEnum == AllTaksEnum::Zozivo_Collect_More_Goo_for_Zozivo) {
        return task->taskState == TaskSystem::TaskState::InCompleteQueue ? "done" : "listed";
      }
    }
    for (const auto& task : TaskSystem::I->GetArchivedTasks()) {
      if (task->myTaskEnum == AllTaksEnum::Zozivo_Collect_More_Goo_for_Zozivo) return "done";
    }
    return "absent";
  };
  // The manager waits `kChoiceDelay` before it chooses a flashback, and the half second on top
  // makes sure that the choice has been made.
  RunSeconds(InteriorQuestManager::kChoiceDelay + 0.5f);
  ASSERT_LT(quests->GetNormalizedProgressToNextHeadset(), 1.0f);
  ASSERT_STREQ(state(), "listed");
  EXPECT_EQ(TaskSystem::I->GetTodoTasks().back()->message, "Collect More Goo for Zozivo!");

  // Now 301 - 150 = 151, just over the 150 needed, so the bar is full and the task has to be
  // ticked off.
  Duzu9000::i->SetCollectedGoo(301.0f);
  RunFrames(2);
  EXPECT_STREQ(state(), "done") << "the memory is on offer";
}

TEST_F(InteriorQuestManagerTest, AMarkAboveTheCollectedGooIsLoweredAndSavedAtOnce) {
  At(Milestone::_050_QuietPlace);
  Duzu9000::i->SetCollectedGoo(40.0f);
  // The mark lies 50 above the collected goo, which cannot happen in play, since it records an
  // amount that had been collected. Left as it is, progress would come out negative.
  Record().TotalGooCollectedWhenLastFlashbackCompleted = 90.0f;
  // The errors are announced before `Start`, because the repair logs them while the manager
  // starts.
  ExpectError("INVALID: TotalGooCollectedSinceLastFlashbackCompleted > Duzu9000.i.collectedGoo");
  ExpectError("Forcing TotalGooCollectedSinceLastFlashbackCompleted to equal Total Goo Collected");
  ExpectError("Resaving save data...");
  ExpectError("Interior Sequence Saves are in an invalid state!");
  const Ref<InteriorQuestManager> quests = Start();
  EXPECT_EQ(quests->GetTotalGooCollectedWhenLastFlashbackCompleted(), 40.0f);
}

TEST_F(InteriorQuestManagerTest, AContradictoryRecordIsMendedInOnePassInTheRulesOrder) {
  // Each of the three flags set below claims a later step whose forerunner is not recorded, and
  // this milestone is too early for a deadline to supply it.
  At(Milestone::_050_QuietPlace);
  Record().Flashback2Completed = true;
  Record().GooGrindingSection2Completed = true;
  Record().GooStealingSection3Completed = true;
  // A broken rule logs a pair of lines, the contradiction and the flag it forces, and one closing
  // line sums up the whole pass.
  for (const char* line :
       {"INVALID: Goo Stealing Section 3 marked completed when Goo Stealing Section 2",
        "Forcing GooStealingSection2Completed to true",
        "INVALID: Goo Grinding Section 2 marked completed when Goo Grinding Section 1",
        "Forcing GooGrindingSection1Completed to true",
        "INVALID: Flashback 2 marked completed when Flashback 1 marked incomplete",
        "Forcing Flashback1Completed to true",
        "Interior Sequence Saves are in an invalid state!"}) {
    ExpectError(line);
  }
  // The returned manager is not needed, since the repairs are read from the record.
  Start();
  EXPECT_TRUE(Record().GooStealingSection2Completed);
  EXPECT_TRUE(Record().GooGrindingSection1Completed);
  EXPECT_TRUE(Record().Flashback1Completed);
  EXPECT_FALSE(Record().GooStealingSection1Completed)
      << "the section 1 rule came before the repair of section 2; the next start mends it";
  EXPECT_EQ(CountLogged("Resaving save data..."), 0) << "only the first three rules resave";
}

/// The spa's hub, not woken yet, and its saves.
class InteriorQuestManagerInTheSpaTest : public InteriorQuestManagerTest {
 protected:
  // Calls `GameTest::SetUp` directly and not the parent's, which would boot the quest list once
  // without the spa. The hub stays inactive, so its saves are there while the hub itself has not
  // woken.
  void SetUp() override {
    GameTest::SetUp();
    BootQuests(R"({"name": "Spa saves", "components": {"SpaSaveManager": {}}},
                  {"name": "Spa hub", "active": false,
                   "components": {"SpaLevelController": {"saveManager": "../Spa saves"}}})");
  }
};

// A load may start the mech's quests before the spa's hub has woken: its record answers for it.
TEST_F(InteriorQuestManagerInTheSpaTest, HotYogaDoneCountsBeforeTheSpasHubHasWoken) {
  // The saves have to be loaded before `GetData` is written to in the next step, or there would be
  // no loaded data to mark.
  ASSERT_TRUE(RunToEnd(Find<SpaSaveManager>("Spa saves")->Load()));
  Find<SpaSaveManager>("Spa saves")->GetData()->hotYogaMainSequenceCompleted = true;
  At(Milestone::_060_RezovudovWellness);
  Record().GooStealingSection1Completed = true;
  Record().GooStealingSection2Completed = true;
  Record().GooStealingIntroAPt1Completed = true;
  Record().GooStealingIntroAPt2Completed = true;
  // Guards the premise: with the hub awake, the test would no longer show that the spa's saved
  // data is enough.
  ASSERT_EQ(SpaLevelController::i, nullptr);
  Start();
  EXPECT_TRUE(Record().GooStealingIntroAPt2Completed) << "Zozivo's ask after hot yoga stays done";
}

// The record outlives a chapter chosen from the menu, which may go back before the deadlines.
TEST_F(InteriorQuestManagerTest, AQuestDoneWritesDownTheEarlierOnesThatADeadlineCompleted) {
  // This milestone is past the deadlines, so the earlier quests count as done although the fresh
  // record holds none of them.
  At(Milestone::_225_PlazaDestroyed_AfterUploadZodida);
  const Ref<InteriorQuestManager> quests = Start();
  // Completing section 3 stores section 2, and storing section 2 stores section 1 in turn. The
  // chain follows only what a quest stands on, which is why the intro is left out.
  quests->SetGooStealingSection3Completed(true);
  EXPECT_TRUE(Record().GooStealingSection2Completed);
  EXPECT_TRUE(Record().GooStealingSection1Completed) << "through section 2";
  EXPECT_FALSE(Record().GooStealingIntroAPt1Completed) << "no section stands on it";
  quests->SetGooGrindingSection2Completed(true);
  EXPECT_TRUE(Record().GooGrindingSection1Completed);
  quests->SetFlashback3Completed(true);
  EXPECT_TRUE(Record().Flashback2Completed);
  EXPECT_TRUE(Record().Flashback1Completed) << "through flashback 2";

  // Going back takes the deadlines away, so whatever still counts as done must have been written
  // down above.
  At(Milestone::_050_QuietPlace);
  EXPECT_TRUE(quests->GetGooStealingSection2Completed()) << "by the record alone now";
  EXPECT_TRUE(quests->GetFlashback1Completed());
}

TEST_F(InteriorQuestManagerTest, AQuestDoneBeforeTheDeadlinesWritesDownNothingElse) {
  At(Milestone::_050_QuietPlace);
  const Ref<InteriorQuestManager> quests = Start();
  // The setter copies an earlier quest into the record only if it already counts as done. Here
  // neither the record nor a deadline says so, and nothing is added.
  quests->SetGooStealingSection3Completed(true);
  quests->SetFlashback2Completed(true);
  EXPECT_FALSE(Record().GooStealingSection2Completed);
  EXPECT_FALSE(Record().Flashback1Completed);
}

TEST_F(InteriorQuestManagerTest, TheFirstFlashbackIsEnabledThreeSecondsInOnceTheQuestsAllowIt) {
  // The four flags below are what flashback 1 waits for here, as no deadline has yet completed the
  // quests for it.
  At(Milestone::_050_QuietPlace);
  Record().GooStealingSection1Completed = true;
  Record().GooStealingSection2Completed = true;
  Record().GooStealingSection3Completed = true;
  Record().GooGrindingSection1Completed = true;
  const Ref<InteriorQuestManager> quests = Start();
  const Ref<BaseZozivoFlashbackSequence> first =
      Find<ZozivoFlashbackSequence1Survivor>("Test quests/Flashback 1");
  // The two checks stand on either side of the three seconds: about 2.5 s in nothing is chosen,
  // and at 3.5 s flashback 1 is.
  RunSeconds(2.5f);
  EXPECT_FALSE(quests->GetCurrentFlashbackSequence());
  RunSeconds(1.0f);
  EXPECT_EQ(quests->GetCurrentFlashbackSequence(), first);
  EXPECT_TRUE(first->IsInitialized());

  // A stored request freezes the choice until the scheduler no longer knows it.
  const auto request = std::make_shared<InteriorSequenceRequest>(
      "ZozivoFlashback1", 1000.0f, std::vector<Roommate>{}, [] {}, [] {});
  InteriorSequenceScheduler::Find()->RequestInteriorSequence(request);
  quests->SetSequenceRequestInQueue(request);
  // Without the stored request this would drop flashback 1 as the current one, so its staying put
  // shows the freeze.
  quests->SetFlashback1Completed(true);
  RunFrames(2);
  EXPECT_EQ(quests->GetCurrentFlashbackSequence(), first);
  // Clearing the scheduler is enough to lift the freeze; the manager is not told, and notices by
  // itself within the next frames.
  InteriorSequenceScheduler::Find()->ForceClearAllQueuedSequences();
  RunFrames(2);
  EXPECT_FALSE(quests->CurrentRequestInQueueOrPlaying());
  EXPECT_FALSE(quests->GetCurrentFlashbackSequence()) << "flashback 2 waits for a later chapter";
}

TEST_F(InteriorQuestManagerTest, TheServerRoomFollowsTheGooStealingAndGrinding) {
  using State = InteriorSequenceServerRoomController::GooStealingServerVisualState;
  At(Milestone::_060_RezovudovWellness);
  const Ref<InteriorQuestManager> quests = Start();
  const Ref<InteriorSequenceServerRoomController> room = quests->ServerRoomController();
  const Ref<SceneObject> goo = Find("Test quests/Server room/Goo");
  // The look is worked out from the quests: nothing stolen yet, then stealable after stealing
  // section 1, stolen after section 2, and past stealing after grinding section 2.
  EXPECT_EQ(room->GetVisualState(), State::PreStealing);
  EXPECT_FALSE(goo->IsActiveSelf());

  quests->SetGooStealingSection1Completed(true);
  EXPECT_EQ(room->GetVisualState(), State::Stealable);
  EXPECT_TRUE(goo->IsActiveSelf());
  // The goo is switched on at once but grows into its full size, so the scale is checked only
  // after the second has passed.
  RunSeconds(1.1f);
  EXPECT_TRUE(IsNear(goo->GetTransform()->GetLocalScale(), Vec3::Splat(1.0f)))
      << "the goo has grown in a second";

  quests->SetGooStealingSection2Completed(true);
  EXPECT_EQ(room->GetVisualState(), State::Stolen);
  quests->SetGooGrindingSection2Completed(true);
  EXPECT_EQ(room->GetVisualState(), State::PostStealing) << "long before the climb";
}

}  // namespace
}  // namespace vp
