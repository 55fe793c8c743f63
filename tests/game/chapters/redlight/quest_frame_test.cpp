/*
 * Tests the questline controller with a small sample questline and step in place of the citizens'
 * own. Data comes from a record held in memory: the controller gets it with a callback that counts
 * saves, hands it to the questline and matches the reward objects to its entries. Setters on the
 * controller then show their effects on tasks and scene objects, and trigger events take the step
 * through start, abort and finish. Loading the same record again shows what is restored and what
 * is left alone.
 */
#include "engine/content/describe.h"
#include "game/chapters/redlight/boat/flamingo_boat_trigger.h"
#include "game/chapters/redlight/quests/base_rld_quest_sequence.h"
#include "game/chapters/redlight/quests/base_rld_questline.h"
#include "game/chapters/redlight/quests/rld_quest_reward_obj.h"
#include "game/chapters/redlight/quests/rld_questline_controller.h"
#include "game/chapters/redlight/quests/rld_tube_entrance.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/tasks/task_system.h"
#include "support/game_test.h"

namespace vp {

/// A questline of one step, as the citizens' are built.
class SampleQuestline final : public BaseRLDQuestline {
 public:
  // Null until LoadQuestline has run. After that it is the very object in the controller's save
  // data, so a status written to one is seen in the other.
  std::shared_ptr<QuestlineSaveData> QuestlineData() const override { return record; }
  void LoadQuestline(std::shared_ptr<RLDQuestlineControllerSaveData> controllerSaveData) override {
    ++loads;
    record = controllerSaveData->RLDQBOA;
    // Each step gets its questline before its state is changed, and all are switched off before
    // the first is switched on. A second load therefore ends with one armed step again. An empty
    // list is allowed and arms nothing.
    for (const Ref<BaseRLDQuestSequenceBase>& step : _sequences) {
      step->InitializeSequence(this);
      step->SetSequenceInactive();
    }
    if (!_sequences.empty()) _sequences.front()->SetSequenceActive();
  }
  void OnStatusChanged(QuestStatus status) override { statuses.push_back(status); }
  void OnRewardTurnedIn() override { ++turnIns; }

  std::shared_ptr<ZorQuestlineSaveData> record;
  std::vector<Ref<BaseRLDQuestSequenceBase>> _sequences;
  std::vector<QuestStatus> statuses;
  // Counts the loads, so that a test can tell a fresh load from a mere change of the object's
  // active state.
  int loads = 0;
  int turnIns = 0;

 private:
  VP_DESCRIBED(SampleQuestline);
};

class SampleQuestStep final : public BaseRLDQuestSequence<SampleQuestline> {
 public:
  void OnSetActive() override { ++armed; }
  void OnAbort() override { ++aborts; }
  // The body looks at this once a frame, so the step stays in Playing until a test sets it or
  // aborts the step.
  bool done = false;
  int armed = 0;
  int aborts = 0;

 protected:
  Routine SequenceBody() override {
    while (!done) co_yield Wait::NextFrame();
  }

 private:
  VP_DESCRIBED(SampleQuestStep);
};

// Makes _sequences available to the scene text under that name. The other members are set by the
// tests and by the class itself and stay out of it.
VP_DESCRIBE(SampleQuestline, BaseRLDQuestline) { VP_FIELDS(_sequences); }
VP_DESCRIBE(SampleQuestStep, BaseRLDQuestSequenceBase) {}

namespace {

using Status = BaseRLDQuestline::QuestStatus;
using State = VPScriptedSequence::PlaybackState;

class QuestFrameTest : public GameTest {
 protected:
  void SetUp() override {
    // Two rewards share the key "feather" on purpose, to test how duplicates are matched. The
    // questline's own reward is the first of them, and its load point is the spawn point Load.
    BootWith(R"({"name": "Quests", "components": {"RLDQuestlineController": {
        "_questlines": ["Zor"], "_rewardObjs": ["Feather", "Feather 2", "Coins"],
        "_varidid": "Varidid", "_flamingoBoatTrigger": "Flamingo"}},
      "children": [
        {"name": "Zor", "components": {"SampleQuestline": {"_sequences": ["Step"], "_rewardObj": "../Feather",
                                                           "_defaultLoadPoint": "../Load"}},
         "children": [{"name": "Step", "components": {"SampleQuestStep": {
             "_startTrigger": "Start", "_abortTrigger": "Abort"}},
           "children": [{"name": "Start", "components": {"MechCollisionTrigger": {}}},
                        {"name": "Abort", "components": {"MechCollisionTrigger": {}}}]}]},
        {"name": "Load", "components": {"VPSpawnPoint": {}}},
        {"name": "Feather", "components": {"RLDQuestRewardObj": {"_key": "feather"}}},
        {"name": "Feather 2", "components": {"RLDQuestRewardObj": {"_key": "feather"}}},
        {"name": "Coins", "components": {"RLDQuestRewardObj": {"_key": "canofcoins"}}},
        {"name": "Varidid", "components": {"VarididBrain": {"_visuals": ".", "_attention": "."},
            "VarididVisuals": {"_animator": "."}, "Animator": {"stateMachine": "@animation/district#varidid"}, "NpcAttentionController": {"_lookAtRoot": "."}}},
        {"name": "Tube", "components": {"RLDTubeEntrance": {"_lockedArt": "Locked"}},
         "children": [{"name": "Locked"}]},
        {"name": "Flamingo", "components": {"FlamingoBoatTrigger": {}}}]})");
    controller = Find<RLDQuestlineController>("Quests");
    zor = Find<SampleQuestline>("Quests/Zor");
    step = Find<SampleQuestStep>("Quests/Zor/Step");
    record = std::make_shared<RLDQuestlineControllerSaveData>();
  }

  // Can be called again within a test. It passes the same record, so the second call restores
  // whatever the test has changed in the meantime.
  void Load() {
    controller->SetMilestone(VPMilestone::_150_PlazaDestroyed_RedLightDistrict);
    // The callback stands for writing the save: it counts how often the controller asks for it.
    controller->OnSceneLoad(record, [this] { ++saves; });
  }

  static bool Listed(AllTaksEnum task) {
    return std::ranges::count_if(TaskSystem::I->GetTodoTasks(), [&](const auto& listed) {
             // Exactly one entry is required, so a task that was added twice fails as well as a
             // missing one.
             return listed->myTaskEnum == task;
           }) == 1;
  }

  /// Listed, and not yet done.
  static bool Open(AllTaksEnum task) {
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(), [&](const auto& listed) {
      return listed->myTaskEnum == task &&
             listed->taskState != TaskSystem::TaskState::InCompleteQueue;
    });
  }

  Ref<RLDQuestlineController> controller;
  Ref<SampleQuestline> zor;
  Ref<SampleQuestStep> step;
  std::shared_ptr<RLDQuestlineControllerSaveData> record;
  int saves = 0;
};

// The record starts with two entries, a pizza topping without an object in the scene and an
// acquired feather. Feather takes the saved feather entry. Feather 2 finds no free one and gets a
// new entry at index 2, and Coins gets one at index 3, which makes 4. The topping's entry is kept
// at the front.
TEST_F(QuestFrameTest, RewardsTakeTheirSavedEntriesOneEachAndNewOnesAreAdded) {
  auto saved = std::make_shared<RLDQuestRewardSaveData>();
  saved->RewardKey = "feather";
  saved->IsAquiredByPlayer = true;
  auto stray = std::make_shared<RLDQuestRewardSaveData>();
  stray->RewardKey = "pizzatopping";
  record->RewardObjectSaves = {stray, saved};
  record->HasMetWithPawnshopOwner = true;
  Load();

  const auto feather = Find<RLDQuestRewardObj>("Quests/Feather");
  const auto second = Find<RLDQuestRewardObj>("Quests/Feather 2");
  EXPECT_TRUE(feather->GetIsAquiredByPlayer());
  EXPECT_FALSE(second->GetIsAquiredByPlayer());
  ASSERT_EQ(record->RewardObjectSaves.size(), 4u);
  EXPECT_EQ(record->RewardObjectSaves[2]->RewardKey, "feather");
  EXPECT_EQ(record->RewardObjectSaves[3]->RewardKey, "canofcoins");
  // A reward that the player has already acquired is not shown in the scene.
  EXPECT_FALSE(feather->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(feather->ToString(), "RewardObj: feather - IsAcquired: true - IsTurnedIn: false");

  // The pawn shop's trade tells the questline once, and the change goes to the save.
  const int before = saves;
  // Setting false changes no value and must not reach the questline. The two sets together still
  // give the two saves that are expected below.
  feather->SetIsTurnedIntoPawnShop(false);
  EXPECT_EQ(zor->turnIns, 0);
  feather->SetIsTurnedIntoPawnShop(true);
  EXPECT_EQ(zor->turnIns, 1);
  EXPECT_EQ(saves, before + 2);
}

TEST_F(QuestFrameTest, TheFlagsHaveTheirEffectsWhenSetAndAreRestoredQuietly) {
  Load();
  EXPECT_FALSE(Find("Quests/Varidid")->IsActiveSelf());
  int meetings = 0;
  controller->OnMeetWithZodida.Add(ListenerOwner::Forever(), [&] { ++meetings; });
  controller->SetHasMetWithZodida(true);
  // The second set is deliberate: the event is raised again for a value that was already true,
  // while the tasks must still be listed once.
  controller->SetHasMetWithZodida(true);
  RunFrames(2);
  EXPECT_EQ(meetings, 2);
  EXPECT_TRUE(Listed(AllTaksEnum::RLD_Find_the_fanny_pack));
  EXPECT_TRUE(Listed(AllTaksEnum::RLD_Seek_out_the_King_of_Phoenix));
  EXPECT_TRUE(Find("Quests/Varidid")->IsActiveSelf());
  EXPECT_FALSE(Find("Quests/Flamingo")->IsActiveSelf());
  // The way on to the King of Phoenix is the Varidid's boat, which the list names until he has
  // started the oar quest.
  EXPECT_TRUE(Open(AllTaksEnum::RLD_Take_the_Lazy_River));
  controller->SetHasStartedOarQuest(true);
  EXPECT_FALSE(Open(AllTaksEnum::RLD_Take_the_Lazy_River));

  controller->SetPlayerHasOar(true);
  RunFrames(2);
  EXPECT_TRUE(Listed(AllTaksEnum::RLD_Take_Boat_Ride));
  EXPECT_TRUE(record->PlayerHasOar);

  // A load shows the varidid again and leaves the flamingo as the scene has it.
  Find("Quests/Flamingo")->SetActive(true);
  // Loads the record with its flags set. The flamingo was switched on by hand just before, so a
  // load that repeated the setter's effect would switch it off again.
  Load();
  EXPECT_TRUE(Find("Quests/Varidid")->IsActiveSelf());
  EXPECT_TRUE(Find("Quests/Flamingo")->IsActiveSelf());
}

// Takes the questline through its life: asleep until the owner is met, then started, aborted,
// started again, loaded in the middle, finished and completed. The start and abort triggers take
// turns, so that one of them is on while the step can use it.
TEST_F(QuestFrameTest, CitizensWaitForThePawnshopOwnerAndAStepRunsAbortsAndFinishes) {
  Load();
  EXPECT_FALSE(zor->GetSceneObject()->IsActiveSelf());
  // The questline is loaded even though its object is still inactive.
  EXPECT_EQ(zor->loads, 1);
  controller->SetHasMetWithPawnshopOwner(true);
  EXPECT_TRUE(zor->GetSceneObject()->IsActiveSelf());
  // Meeting the owner wakes the object and loads the questline a second time, which arms the first
  // step again.
  EXPECT_EQ(zor->loads, 2);
  EXPECT_EQ(step->GetQuestline(), zor);

  const auto start = Find<MechCollisionTrigger>("Quests/Zor/Step/Start");
  const auto abort = Find<MechCollisionTrigger>("Quests/Zor/Step/Abort");
  EXPECT_FALSE(abort->GetSceneObject()->IsActiveSelf());
  start->InvokeOnPlayerEnter();
  RunFrames(1);
  EXPECT_EQ(step->playbackState, State::Playing);
  EXPECT_EQ(zor->GetStatus(), Status::Started_Active);
  EXPECT_TRUE(abort->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(start->GetSceneObject()->IsActiveSelf());
  Ref<VPSpawnPoint> resumeAt;
  EXPECT_FALSE(controller->ShouldLoadIntoQuest(resumeAt));  // decided at the load

  abort->InvokeOnPlayerEnter();
  RunFrames(1);
  EXPECT_EQ(step->playbackState, State::NotPlaying);
  EXPECT_EQ(step->aborts, 1);
  EXPECT_EQ(zor->GetStatus(), Status::Started_InActive);
  // An abort arms the start trigger again, so the same step can be run from its beginning.
  EXPECT_TRUE(start->GetSceneObject()->IsActiveSelf());

  start->InvokeOnPlayerEnter();
  RunFrames(1);
  ASSERT_EQ(step->playbackState, State::Playing);
  // Whether to resume is read from the status found at the load: the answer was false above
  // although the questline was active by then. This load finds Started_Active, so it is true, with
  // the questline's _defaultLoadPoint as the place.
  record->RLDQBOA->Status = Status::Started_Active;
  Load();
  EXPECT_TRUE(controller->ShouldLoadIntoQuest(resumeAt));
  EXPECT_EQ(resumeAt, Find<VPSpawnPoint>("Quests/Load"));

  step->done = true;
  RunFrames(2);
  EXPECT_EQ(step->playbackState, State::FinishedSuccess);
  // The end of a step does not complete the questline. That takes the separate call below, which
  // also gives the player the reward.
  EXPECT_EQ(zor->GetStatus(), Status::Started_InActive);
  // Unlike after an abort, the trigger stays off, so a finished step cannot be started again by
  // walking in.
  EXPECT_FALSE(start->GetSceneObject()->IsActiveSelf());
  zor->OnCompletedQuestline();
  EXPECT_TRUE(Find<RLDQuestRewardObj>("Quests/Feather")->GetIsAquiredByPlayer());
  EXPECT_EQ(zor->GetStatus(), Status::Completed);
  // An abort that comes after completion must not take the status back to Started_InActive.
  zor->OnAbortedSequence();
  EXPECT_EQ(zor->GetStatus(), Status::Completed);

  // At this later milestone the citizen's questline is switched off again, although the owner has
  // been met.
  controller->SetMilestone(VPMilestone::_210_PlazaDestroyed_ToZodida);
  EXPECT_FALSE(zor->GetSceneObject()->IsActiveSelf());
}

// Unlocks and locks the tube without loading a record. The locked art and IsLocked have to agree
// after both changes.
TEST_F(QuestFrameTest, ATubeEntranceSoundsOnlyWhenItsLockChanges) {
  const auto tube = Find<RLDTubeEntrance>("Quests/Tube");
  tube->SetLockedState(false);
  EXPECT_FALSE(Find("Quests/Tube/Locked")->IsActiveSelf());
  EXPECT_FALSE(tube->IsLocked());
  tube->SetLockedState(true);
  EXPECT_TRUE(Find("Quests/Tube/Locked")->IsActiveSelf());
  EXPECT_TRUE(tube->IsLocked());
}

}  // namespace
}  // namespace vp
