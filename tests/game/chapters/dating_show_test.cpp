/*
 * Plays Vude's dating show in a small plaza built from inline scene data and checks what it leaves
 * behind: the table's turns, the seating, interrupts, messages and props. The fixture boots the
 * scene, finds the show and its table, and readies Razoze and the task. Tests that need a running
 * show start it, enter the bar, let a second pass and seat the player, in that order, then let
 * frames run until the show's own state says it has moved on. Others call a single method of the
 * show, its table or its lights directly.
 */
#include <algorithm>

#include "engine/physics/rigid_body.h"
#include "game/chapters/plaza/dating/show_set.h"
#include "game/chapters/plaza/dating/vude_sequence.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/bar/vp_dating_game_npc.h"
#include "game/characters/razoze/razoze.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/buttons/new_vude_button.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/story/tasks/task_system.h"
#include "game/story/wrist/notification_system.h"
#include "support/player_test.h"

namespace vp {
namespace {

using ShowState = VudeSequence::VudeSequenceState;
using State = VPScriptedSequence::PlaybackState;

/// Vude's bar with its show, Razoze and the plaza's controller.
class DatingShowTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(R"({"name": "ShowPlaza", "children": [
      {"name": "ShowController", "components": {"TutorialController": {
          "razoze": "#Razoze", "Dating": "#Dating show"}}},
      {"name": "ShowBar", "template": "@templates/plaza/dating_show", "position": [0, 0, 6]},
      {"name": "OtherBeat", "components": {"RazozeSequence": {"canPlayerLeave": true}}},
      {"name": "ShowRazoze", "template": "@templates/characters/razoze", "position": [0, 0, 2],
       "overrides": {"Razoze": {"components": {"Razoze": {"controller": "#ShowController"}}}}}]})");
    show = Find<VudeSequence>("Dating show");
    ASSERT_TRUE(show);
    table = Find<GameShowTable>("Show table");
    // Given before any test starts the show, so that Completed has an entry to find once the show
    // is over.
    TaskSystem::AddTask(AllTaksEnum::Tinas_Bar, Time::Now(), TaskSystem::kAppend);
    Razoze::instance->isPostSurvey = true;
    Razoze::instance->SwitchState(Razoze::State::idle);
  }

  /// From the request to the first date: into the bar, onto the seat.
  void StartTheShow() {
    // A failed ASSERT in this helper returns from the helper alone; the calling test still goes on
    // to its own checks.
    show->TryPlaySequence(false);
    ASSERT_EQ(show->playbackState, State::Playing);
    show->EnterBarInterior();
    RunSeconds(1.0f);
    show->LockPlayerToChair();
    ASSERT_TRUE(RunUntil([&] { return show->currentState == ShowState::DatingGame; }, 40.0f));
  }

  // Looks through both the archive and the to-do list and takes either finished state, so the
  // answer does not depend on whether a finished task has been archived yet. Within the body, the
  // using enum makes Completed mean the task state, not this function.
  static bool Completed(AllTaksEnum task) {
    using enum TaskSystem::TaskState;
    const auto is = [&](const auto& listed) {
      return listed->myTaskEnum == task &&
             (listed->taskState == Completed || listed->taskState == InCompleteQueue);
    };
    return std::ranges::any_of(TaskSystem::I->GetArchivedTasks(), is) ||
           std::ranges::any_of(TaskSystem::I->GetTodoTasks(), is);
  }

  // In degrees and wrapping round, so a difference of two readings has to be unwrapped by the
  // caller.
  float Yaw() const { return table->GetTransform()->GetLocalRotation().ToEuler().y; }

  Ref<VudeSequence> show;
  Ref<GameShowTable> table;
};

TEST_F(DatingShowTest, EightDatesTurnTheTableNineTimesAndEndTheShow) {
  float turned = 0.0f;
  float last = Yaw();
  // Adds up the turning between calls. A large negative step means the angle wrapped: from 350 to
  // 5 the raw step is -345, which becomes 15. This holds only while the table turns less than half
  // a circle between two calls, so the waits below call it from their conditions.
  const auto track = [&] {
    float step = Yaw() - last;
    if (step < -180.0f) step += 360.0f;
    turned += step;
    last = Yaw();
  };
  show->TryPlaySequence(false);
  show->EnterBarInterior();
  RunSeconds(1.0f);
  show->LockPlayerToChair();
  EXPECT_TRUE(show->attachedToChair);
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataTeleport));
  // Seated a second time, nothing moves the player again.
  Root().SetPosition(Root().GetPosition() + Vec3(0.5f, 0, 0));
  const Vec3 moved = Root().GetPosition();
  show->LockPlayerToChair();
  EXPECT_TRUE(IsNear(Root().GetPosition(), moved));

  // Noted while the show runs, since its state at the end no longer tells when Derud appeared.
  // Dates count from 0, so index 4 is the fifth.
  bool derudEarly = false;
  bool derudAtFifth = false;
  ASSERT_TRUE(RunUntil(
      [&] {
        track();
        if (show->dateIndex < 4 && show->derudSpawned) derudEarly = true;
        if (show->dateIndex == 4 && show->derudSpawned) derudAtFifth = true;
        return show->currentState == ShowState::NormalEnding;
      },
      150.0f));
  EXPECT_FALSE(derudEarly);
  EXPECT_TRUE(derudAtFifth);
  // One past the last date's index, 7.
  EXPECT_EQ(show->dateIndex, 8);
  EXPECT_FALSE(show->button->CanPress());
  ASSERT_TRUE(RunUntil(
      [&] {
        track();
        return show->playbackState == State::FinishedSuccess;
      },
      20.0f));
  // Lets a turn still under way come to rest before the last reading.
  RunSeconds(1.5f);
  track();
  // Nine eighths make 405 degrees, which by start and end angle alone would look like 45; hence
  // the running sum.
  EXPECT_NEAR(turned, 9 * 45.0f, 0.5f);
  EXPECT_TRUE(show->completedDatesConvo);
  EXPECT_TRUE(Completed(AllTaksEnum::Tinas_Bar));
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataTeleport));
  EXPECT_EQ(Razoze::instance->state, Razoze::State::idle);
}

TEST_F(DatingShowTest, EachDateIsTurnedToTheSeatBeforeThePlayerAndFacesIt) {
  StartTheShow();
  const Vec3 chair = Find<Transform>("Chair seat")->GetPosition();
  const Vec3 seat = Find<Transform>("Derud root")->GetPosition();
  // Every date comes to the one seat between the chair and the table, facing the chair.
  for (int index = 0; index < static_cast<int>(VudeSequence::Date::Count); ++index) {
    // The button can be pressed again only once the date is ready to be ended, so position and
    // facing are read then and not on the way in.
    ASSERT_TRUE(
        RunUntil([&] { return show->dateIndex == index && show->button->CanPress(); }, 10.0f))
        << index;
    const Ref<Transform> date = show->dates[index].npc->GetTransform();
    const Vec3 at = date->GetPosition();
    // Heights are left out: only the place on the floor plan has to match.
    EXPECT_LT(Distance(Vec3(at.x, 0, at.z), Vec3(seat.x, 0, seat.z)), 0.05f) << index;
    const Vec3 facing = date->GetRotation() * Vec3::Forward();
    const Vec3 toChair = Vec3(chair.x - at.x, 0, chair.z - at.z).Normalized();
    // A dot product of 0.99 allows about 8 degrees off.
    EXPECT_GT(Dot(Vec3(facing.x, 0, facing.z).Normalized(), toChair), 0.99f) << index;
    if (index == 0) {
      // The snacks that came with the first date, once stirred, lie within the seated player's
      // reach rather than dropping to the floor.
      for (const Ref<VPObject>& snack : show->snacksToSpawn)
        snack->GetSceneObject()->FindComponent<RigidBody>()->WakeUp();
      // A sleeping body is not simulated and would hang in place even with nothing beneath it, so
      // the snacks are woken and given time to fall.
      RunSeconds(1.0f);
      for (const Ref<VPObject>& snack : show->snacksToSpawn) {
        const Vec3 lies = snack->GetTransform()->GetPosition();
        EXPECT_GT(lies.y, 0.8f) << snack->GetSceneObject()->GetName();
        EXPECT_LT(Distance(Vec3(lies.x, 0, lies.z), Vec3(chair.x, 0, chair.z)), 0.8f);
      }
    }
    // Brings on the next index, which the next round of the loop waits for.
    show->PlayerEndDate();
  }
}

TEST_F(DatingShowTest, TwoEndingsOfOneDateBringOnlyTheNextDate) {
  StartTheShow();
  ASSERT_EQ(show->dateIndex, 0);
  // No frame runs between these calls, so they all fall on the same date.
  show->RazozeEndDate();
  show->DateEndDate();
  show->PlayerEndDate();
  ASSERT_TRUE(RunUntil([&] { return show->dateIndex == 1; }, 10.0f));
  // Time enough for a second advance to show itself, had one been started.
  RunSeconds(3.0f);
  EXPECT_EQ(show->dateIndex, 1);
  EXPECT_FALSE(show->dates[1].isExiting);
}

TEST_F(DatingShowTest, AnInterruptWaitsForItsPointAndIsDroppedWhenTheDateEnds) {
  StartTheShow();
  show->canInterruptNow = false;
  show->ForwardThrowFoodInterrupt();
  EXPECT_TRUE(show->busyInterrupt);
  show->ForwardScreechInterrupt();  // dropped, not queued
  // Set by hand to stand for the date ending while the interrupt still waits for its point.
  show->dates[0].isExiting = true;
  RunFrames(2);
  EXPECT_FALSE(show->busyInterrupt);
  show->dates[0].isExiting = false;
  // With an interrupt point, the contestant answers.
  show->ForwardGrabFoodInterrupt();
  // Called after the request, so it is the waiting interrupt that takes the point; the flag is
  // down again once it has been answered.
  show->CanInterruptNow();
  ASSERT_TRUE(RunUntil([&] { return show->dates[0].interruptBarkInstance[0]->IsPlaying(); }, 2.0f));
  ASSERT_TRUE(RunUntil([&] { return !show->busyInterrupt; }, 5.0f));
  EXPECT_FALSE(show->canInterruptNow);
}

TEST_F(DatingShowTest, ZorSendsTenMessagesAndNoMore) {
  show->TryPlaySequence(false);
  RunFrames(2);
  // Counted after the start, so notifications from before the messages stay out of the difference.
  const size_t before = NotificationSystem::instance->_notificationList.size();
  for (int i = 0; i < 11; ++i) show->ZorSendsVenns();
  // The eleventh call still moves the index, though it adds no notification.
  EXPECT_EQ(show->msgIndex, 11);
  EXPECT_EQ(NotificationSystem::instance->_notificationList.size() - before, 10u);
}

TEST_F(DatingShowTest, TakenOverTheShowCanBePlayedAgainAndHearsItsActionsAgain) {
  show->TryPlaySequence(false);
  ASSERT_TRUE(show->hasRegister);
  Find<RazozeSequence>("OtherBeat")->TryPlaySequence(false);
  EXPECT_EQ(show->playbackState, State::NotPlaying);
  EXPECT_FALSE(show->hasRegister);
  Find<RazozeSequence>("OtherBeat")->TryLeaveSequence();
  show->TryPlaySequence(false);
  EXPECT_EQ(show->playbackState, State::Playing);
  RunFrames(1);
  EXPECT_TRUE(show->hasRegister);
}

TEST_F(DatingShowTest, VivirsParticlesStopAtTheEndOfTheList) {
  const Ref<VPDatingGameNPC> vivir = show->pattyNPC;
  // The first call gives the contestant entry 0 and moves the index to 1; the second leaves the
  // index there and logs a message.
  show->PattyChangeParticle();
  EXPECT_EQ(show->particleIndex, 1);
  EXPECT_EQ(vivir->talkingParticle, show->particlesForPatty[0]);
  show->PattyChangeParticle();
  EXPECT_EQ(show->particleIndex, 1);
  EXPECT_GE(CountLogged("keeps its own"), 1);
}

TEST_F(DatingShowTest, TheTableTurnsExactlyAnEighthAndTheLightsNeedLights) {
  const float before = Yaw();
  const RoutineHandle turn = table->RotateTable(1.0f);
  ASSERT_TRUE(RunUntil([&] { return turn.HasEnded(); }, 2.0f));
  float turned = Yaw() - before;
  // A turn across the wrap, such as 340 to 25, reads as -315 and becomes 45.
  if (turned < 0.0f) turned += 360.0f;
  EXPECT_NEAR(turned, 45.0f, 1e-3f);
  const Ref<GameshowIntroVisuals> lights = Find<GameshowIntroVisuals>("Intro lights");
  EXPECT_TRUE(lights->PlayVisuals());
  lights->fakeLights.clear();
  EXPECT_FALSE(lights->PlayVisuals());
}

TEST_F(DatingShowTest, PropsComeBackUnlessEnoughLieAtTheSpawnAndTheLastStaysPut) {
  const Vec3 spawn = show->areaOfSpawning->GetPosition();
  const Vec3 lastAt = show->allProps.back()->GetTransform()->GetPosition();
  GlobalCoroutineContainer::AddThread(show->SpawnRoutine(10), show);
  RunSeconds(5.0f);
  // Stops one short of the end, as the last prop is checked separately below.
  for (size_t i = 0; i + 1 < show->allProps.size(); ++i) {
    EXPECT_LT(Distance(show->allProps[i]->GetTransform()->GetPosition(), spawn), 1.0f) << i;
  }
  const Vec3 last = show->allProps.back()->GetTransform()->GetPosition();
  // Compared on the floor plan alone, so settling in height does not count as moving.
  EXPECT_LT(Distance(Vec3(last.x, 0, last.z), Vec3(lastAt.x, 0, lastAt.z)), 0.1f);
  EXPECT_GE(show->VPOCheckAround(spawn, 0.5f), 2);
}

}  // namespace
}  // namespace vp
