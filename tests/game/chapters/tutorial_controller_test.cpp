/*
 * Boots a small plaza scene from JSON and checks how the controller turns saved progress into live
 * state: spawn point, task list, sequence states, fog and Razoze. Each test passes a
 * PlazaMainSaveData to LoadFromSave, reads the spawn straight away, then runs a few frames before
 * it looks at tasks and characters. The first two tests cover both ends of the chapter, a blank
 * save and one with both big beats done. The last works on the reminder clock by setting states by
 * hand.
 */
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/chapters/plaza/razoze_intro_sequence.h"
#include "game/chapters/plaza/razoze_sequence.h"
#include "game/characters/razoze/new_razoze_conversation_sequence.h"
#include "game/characters/razoze/razoze.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/render/environment/environment_properties.h"
#include "game/story/tasks/task_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using State = VPScriptedSequence::PlaybackState;
using Sequences = PlazaMainSaveData::PlazaSequences;

/// The plaza's controller with its spawns, its two big beats, a small conversation and Razoze.
class TutorialControllerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The fog starts at 500 so that the 185 expected after the intro can only come from a change.
    // The reminder interval is cut to 1 second, and the timings in the reminder test are built
    // around that value.
    BootOnFoot(R"({"name": "ProgressPlaza", "children": [
      {"name": "ProgressController", "components": {"TutorialController": {
          "razoze": "#Razoze", "wholeRazoze": "#ProgressRazozeRig", "AoAObject": "#ProgressAoA",
          "surveySpawn": "#ProgressSurveySpawn", "spawnOutsideGate": "#ProgressGate",
          "Croquet": "#ProgressCroquet", "Dating": "#ProgressDate",
          "surveyUpload": "#Survey", "intro": "#Intro", "uploadRoom": "#Lab", "aoaSequence": "#Limbo",
          "dateReminderBark": "@dialogue/razoze#queue", "secondsBetweenReminders": 1}},
       "children": [{"name": "ProgressChat", "components": {"NewRazozeConversationSequence": {}}}]},
      {"name": "ProgressSurveySpawn", "position": [-24, 0, 40], "components": {"VPSpawnPoint": {}}},
      {"name": "ProgressGate", "position": [0, 0, 16]},
      {"name": "ProgressAoA", "template": "@templates/plaza/announcement",
       "overrides": {"Limbo": {"components": {"AoANewSequence": {"razoze": "#Razoze"}}}}},
      {"name": "ProgressFog", "components": {"EnvironmentProperties": {"fullOpacityDistance": 500}}},
      // The gazebo first: the survey hides it as it starts, and the intro must have started by then.
      {"name": "ProgressGazebo", "template": "@templates/plaza/gazebo", "position": [0, 0, 10],
       "overrides": {"Intro": {"components": {"RazozeIntroSequence": {"environmentFog": "#ProgressFog"}}}}},
      {"name": "ProgressUploadRoom", "template": "@templates/plaza/upload_room", "position": [-24, 0, 40],
       "overrides": {"Survey": {"components": {"SurveyMenuSequence": {
         "controller": "#ProgressController", "introRazoze": "#Intro", "gazeboGO": "#ProgressGazebo"}}}}},
      {"name": "ProgressCroquet", "components": {"RazozeSequence": {}}},
      {"name": "ProgressDate", "components": {"VudeSequence": {}}},
      {"name": "ProgressRazozeRig", "template": "@templates/characters/razoze",
       "overrides": {"Razoze": {"components": {"Razoze": {"controller": "#ProgressController"}}}}}]})");
    controller = TutorialController::instance;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use an
    // empty controller.
    ASSERT_TRUE(controller);
  }

  // A task counts as listed only if the to-do list holds it in a state other than InCompleteQueue
  // or Completed. Being present in the list is therefore not enough: a queued or finished entry
  // gives false.
  static bool Listed(AllTaksEnum task) {
    using enum TaskSystem::TaskState;
    return std::ranges::any_of(TaskSystem::I->GetTodoTasks(), [&](const auto& listed) {
      return listed->myTaskEnum == task && listed->taskState != InCompleteQueue &&
             listed->taskState != Completed;
    });
  }

  // This dereferences the override spawn without a check, so call it only after LoadFromSave has
  // chosen one.
  static Vec3 SpawnPosition() {
    return VPSpawnManager::Instance->GetOverrideSpawn()->GetTransform()->GetPosition();
  }

  Ref<TutorialController> controller;
};

TEST_F(TutorialControllerTest, ANewPlazaStartsAtTheSurveyWithRazozeHidden) {
  controller->LoadFromSave(PlazaMainSaveData{});
  // These are the coordinates of ProgressSurveySpawn; the gate at (0, 0, 16) is the other possible
  // answer in this scene.
  EXPECT_TRUE(IsNear(SpawnPosition(), Vec3(-24, 0, 40)));
  EXPECT_FALSE(Find("ProgressAoA")->IsActiveSelf());
  RunFrames(2);
  EXPECT_FALSE(Find("ProgressPlaza/ProgressRazozeRig")->IsActiveSelf());
  EXPECT_EQ(controller->razoze->state, Razoze::State::sequence);
  EXPECT_TRUE(Listed(AllTaksEnum::Play_croquet));
  EXPECT_TRUE(Listed(AllTaksEnum::Tinas_Bar));
  EXPECT_FALSE(Listed(AllTaksEnum::Limbo_Time));
}

// ActiveSequence set to None, together with both flags, describes a player who is between
// sequences with croquet and the date behind them.
TEST_F(TutorialControllerTest, BothBeatsDoneOutsideTheGateSetUpTheAnnouncement) {
  PlazaMainSaveData saved;
  saved.ActiveSequence = Sequences::None;
  saved.playedCroquet = saved.datedAtTinas = true;
  controller->LoadFromSave(saved);
  EXPECT_TRUE(IsNear(SpawnPosition(), Vec3(0, 0, 16)));
  RunFrames(1);
  EXPECT_TRUE(Listed(AllTaksEnum::Limbo_Time));
  // Neither beat is played here, so their finished states have to come from the loaded flags.
  EXPECT_EQ(controller->GetCroquet()->playbackState, State::FinishedSuccess);
  EXPECT_EQ(controller->GetDating()->playbackState, State::FinishedSuccess);
  // The survey and the intro are over: the fog has cleared and the gate is gone.
  EXPECT_EQ(controller->intro->playbackState, State::FinishedSuccess);
  EXPECT_EQ(Find<EnvironmentProperties>("ProgressFog")->fullOpacityDistance, 185.0f);
  EXPECT_FALSE(Find("Gazebo gate")->IsActiveSelf());
  EXPECT_TRUE(Find("ProgressGazebo")->IsActiveSelf());
  // The announcement object is checked only now, three frames after the load in total.
  RunFrames(2);
  EXPECT_TRUE(controller->finishedAllSequences);
  EXPECT_TRUE(Find("ProgressAoA")->IsActiveSelf());
  EXPECT_EQ(controller->razoze->state, Razoze::State::sequence);
  EXPECT_EQ(Find<NewRazozeConversationSequence>("ProgressPlaza/ProgressController/ProgressChat")
                ->playbackState,
            State::FinishedSuccess);
}

TEST_F(TutorialControllerTest, RemindersWaitForAnIdleRazozeAndStopWhileTheDatePlays) {
  PlazaMainSaveData saved;
  saved.ActiveSequence = Sequences::None;
  controller->LoadFromSave(saved);
  RunFrames(2);
  const Ref<Razoze> razoze = controller->razoze;
  ASSERT_EQ(razoze->state, Razoze::State::idle);
  // The busy state is set by hand, so no real sequence has to run.
  razoze->state = Razoze::State::sequence;
  // 1.5 seconds is longer than the 1 second interval, so a running clock would have moved or
  // restarted. Exact equality is intended: the timer must not advance at all.
  const float before = controller->timer;
  RunSeconds(1.5f);
  EXPECT_EQ(controller->timer, before);  // the clock stands while she is busy

  razoze->state = Razoze::State::idle;
  ASSERT_TRUE(RunUntil([&] { return controller->timer > 0.9f; }, 2.0f));
  // The clock stands just above 0.9 here, and 0.3 seconds more carries it past 1. A restart leaves
  // about 0.2, while a clock that had not restarted would read about 1.2, so the 0.5 limit tells
  // them apart.
  RunSeconds(0.3f);
  EXPECT_LT(controller->timer, 0.5f);  // a date reminder came and the clock began again

  // Paused is enough to count as a date under way. The clock itself still runs, from about 0.2 to
  // about 1.7, and passing 1.4 shows that no reminder restarted it at 1.
  controller->GetDating()->playbackState = State::Paused;
  RunSeconds(1.5f);
  EXPECT_GT(controller->timer, 1.4f);  // no reminder while the date is under way
}

}  // namespace
}  // namespace vp
