#include <algorithm>

#include "engine/input/script/input_script.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/chapters/plaza/croquet/croquet_ball.h"
#include "game/chapters/plaza/croquet/croquet_course.h"
#include "game/chapters/plaza/croquet/croquet_manager.h"
#include "game/chapters/plaza/croquet/croquet_npc.h"
#include "game/chapters/plaza/croquet/croquet_sequence.h"
#include "game/chapters/plaza/croquet/old_croquet.h"
#include "game/chapters/plaza/tutorial_controller.h"
#include "game/characters/razoze/razoze.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/objects/object/vp_object.h"
#include "game/story/tasks/task_system.h"
#include "game/vehicles/flat_screen/vp_2d_data_mind_hand_control.h"
#include "support/player_test.h"

namespace vp {
namespace {

using Player = CroquetManager::Player;
using Stage = CroquetSequence::CroquetStage;
using State = VPScriptedSequence::PlaybackState;

/// The plaza's croquet lawn with Razoze and the plaza's controller.
class CroquetTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    BootOnFoot(R"({"name": "CroquetPlaza", "children": [
      {"name": "CroquetController", "components": {"TutorialController": {
          "razoze": "#Razoze", "Croquet": "#Croquet game"}}},
      {"name": "Lawn", "template": "@templates/plaza/croquet", "position": [0, 0, 12]},
      {"name": "OtherBeat", "components": {"RazozeSequence": {"canPlayerLeave": true}}},
      {"name": "CroquetRazoze", "template": "@templates/characters/razoze", "position": [0, 0, 4],
       "overrides": {"Razoze": {"components": {"Razoze": {"controller": "#CroquetController"}}}}}]})");
    manager = CroquetManager::i;
    ASSERT_TRUE(manager);
    sequence = Find<CroquetSequence>("Croquet game");
    vazer = manager->Vazer;
    vurara = manager->Vurara;
    Razoze::instance->isPostSurvey = true;
    Razoze::instance->SwitchState(Razoze::State::idle);
    // As Razoze's introduction after the survey gives it.
    TaskSystem::AddTask(AllTaksEnum::Play_croquet, Time::Now(), TaskSystem::kAppend);
  }

  /// A ball in the air, out of the way of the lawn.
  static void Float(CroquetBall& ball, Vec3 at) {
    ball.rb->SetKinematic(false);
    ball.rb->SetUseGravity(false);
    ball.rb->SetPosition(at);
    ball.GetTransform()->SetPosition(at);
    ball.rb->SetVelocity(Vec3::Zero());
  }

  static bool Speaking(const CroquetNPC& npc) { return npc.dialogueSource->IsPlaying(); }

  static bool Completed(AllTaksEnum task) {
    using enum TaskSystem::TaskState;
    const auto& done = TaskSystem::I->GetArchivedTasks();
    const auto& todo = TaskSystem::I->GetTodoTasks();
    const auto is = [&](const auto& listed) {
      return listed->myTaskEnum == task &&
             (listed->taskState == Completed || listed->taskState == InCompleteQueue);
    };
    return std::ranges::any_of(done, is) || std::ranges::any_of(todo, is);
  }

  /// Steps off the lawn while the game runs: it ends, done with its task, and the balls, let be,
  /// come to their break.
  void LeaveTheRunningGame() {
    sequence->HandlePlayerLeaving();
    RunFrames(1);
    EXPECT_FALSE(manager->running);
    EXPECT_EQ(sequence->playbackState, State::FinishedSuccess);
    EXPECT_TRUE(Completed(AllTaksEnum::Play_croquet));
    EXPECT_TRUE(RunUntil([&] { return manager->vuraraBall->inBreak; }, 20.0f));
  }

  Ref<CroquetManager> manager;
  Ref<CroquetSequence> sequence;
  Ref<CroquetNPC> vazer;
  Ref<CroquetNPC> vurara;
};

TEST_F(CroquetTest, AStrikeGrowsWithTheDistanceToTheAimPoint) {
  const Ref<CroquetBall> ball = manager->vazerBall;
  const float step = 1.0f / 72.0f;
  const float mass = ball->rb->GetMass();
  for (const auto& [metres, low, high] :
       {std::tuple{1.0f, 700.0f, 749.0f}, {3.0f, 1100.0f, 1247.0f}}) {
    for (int i = 0; i < 8; ++i) {
      Float(*ball, Vec3(0, 2.5f, 14));  // inside the kill zone, above the course
      vazer->shotDirection = Vec3(metres, 0, 0);
      vazer->HitBall();
      RunFrames(1);
      const float force = ball->rb->GetVelocity().x * mass / step;
      EXPECT_GE(force, low - 1.0f) << metres;
      EXPECT_LE(force, high + 1.0f) << metres;
    }
  }
}

TEST_F(CroquetTest, AMoundNeedsSeparateStrikesAndItsLastOneFlattensIt) {
  const Ref<CroquetMound> mound = Find<CroquetMound>("Mound");
  const float start = mound->startSize.y;
  ASSERT_NEAR(start, 0.3f, 1e-4f);
  for (const auto& [height, hitsToFlat] : {std::pair{0.9f, 3}, {0.3f, 2}, {0.2f, 2}}) {
    mound->mound->SetLocalScale(Vec3(0.8f, height, 0.8f));
    mound->startSize = Vec3(0.8f, height, 0.8f);
    mound->sizeStep = height / mound->hitsNeeded;
    mound->isFlattened = false;
    RunSeconds(0.6f);
    int hits = 0;
    while (!mound->isFlattened && hits < 5) {
      mound->Hit();
      mound->Hit();  // within half a second: one strike
      ++hits;
      RunSeconds(0.6f);
    }
    EXPECT_EQ(hits, hitsToFlat) << height;
    EXPECT_NEAR(mound->mound->GetLocalScale().y, CroquetMound::kFlatHeight, 1e-4f) << height;
  }
}

TEST_F(CroquetTest, ABallCountsOnlyItsNextWicketAndItsLastWinsForWhoeverHasTheTurn) {
  manager->running = true;
  const Ref<CroquetBall> ball = manager->playerBall;
  const auto& wickets = manager->wickets;
  ASSERT_EQ(wickets.size(), 4u);
  manager->Goal(ball, wickets[1]);
  EXPECT_EQ(ball->goalIndex, 0);
  manager->Goal(ball, wickets[0]);
  EXPECT_EQ(ball->goalIndex, 1);
  manager->Goal(ball, wickets[0]);  // rolled back through it
  EXPECT_EQ(ball->goalIndex, 1);
  EXPECT_FALSE(manager->scored);  // the player is not part of the turn
  ball->goalIndex = 3;
  manager->turn = Player::vazer;
  manager->Goal(ball, wickets[3]);
  EXPECT_TRUE(ball->hasWon);
  EXPECT_EQ(ball->goalIndex, 3);
  RunFrames(2);
  EXPECT_TRUE(Speaking(*vazer));
  EXPECT_FALSE(vazer->won);
}

TEST_F(CroquetTest, AnotherPlayersHitSendsTheBallBackAndItsOwnerComplains) {
  manager->running = true;
  const Ref<CroquetBall> ball = manager->vuraraBall;
  const Vec3 rest = ball->GetTransform()->GetPosition();
  ball->Hit();  // as the player's mallet does first
  manager->BallHit(ball, Player::player);
  EXPECT_TRUE(IsNear(ball->targetPos, rest));
  EXPECT_TRUE(ball->wantsToWalk);
  EXPECT_FALSE(ball->hit);
  RunFrames(2);
  EXPECT_TRUE(Speaking(*vurara));
  // Its owner's own shot is watched instead.
  manager->BallHit(ball, Player::vurara);
  EXPECT_TRUE(ball->hit);
}

TEST_F(CroquetTest, AWinnersTurnsArePlayedByTheOtherWithTheTurnKept) {
  manager->running = true;
  vazer->won = true;
  manager->turn = Player::vurara;
  manager->curBall = manager->vuraraBall;
  manager->vuraraBall->hit = true;
  manager->vuraraBall->moving = false;
  RunFrames(1);
  EXPECT_EQ(manager->turn, Player::vazer);
  EXPECT_EQ(manager->curBall, manager->vuraraBall);
  EXPECT_TRUE(vurara->isMyTurn);
  EXPECT_FALSE(vazer->isMyTurn);
  vurara->won = true;
  manager->vuraraBall->hit = true;
  manager->vuraraBall->moving = false;
  vurara->isMyTurn = false;
  RunFrames(1);
  EXPECT_FALSE(vurara->isMyTurn);
  EXPECT_FALSE(vazer->isMyTurn);
}

TEST_F(CroquetTest, TheNearestBallGoesToVazerOnATieWithThePlayer) {
  const Ref<Transform> here = Find("Rabid wicket")->GetTransform();
  const Vec3 at = here->GetPosition();
  Float(*manager->playerBall, at + Vec3(1, 0, 0));
  Float(*manager->vazerBall, at + Vec3(-1, 0, 0));
  Float(*manager->vuraraBall, at + Vec3(0, 0, 2));
  EXPECT_EQ(manager->GetNearestBall(*here), manager->vazerBall);
  Float(*manager->playerBall, at + Vec3(0.5f, 0, 0));
  EXPECT_EQ(manager->GetNearestBall(*here), manager->playerBall);
}

TEST_F(CroquetTest, AnNpcShotAtAMoundedWicketIsAnnouncedAndAtARabidOneOnlyOnce) {
  manager->running = true;
  vazer->wicket = manager->wickets[0];
  vazer->TakeShot();
  RunFrames(2);
  EXPECT_TRUE(Speaking(*vazer));
  const Ref<Wicket> rabid = manager->wickets[1];
  vurara->wicket = rabid;
  vurara->TakeShot();
  RunFrames(1);
  EXPECT_TRUE(rabid->bugging);
  EXPECT_TRUE(vurara->triggeredRabidWicket);
  RunSeconds(2.5f);
  EXPECT_FLOAT_EQ(vurara->distanceFromBall, 2.0f);
}

TEST_F(CroquetTest, TheWholeGamePlaysFromTheIntroductionToTheGoodbye) {
  sequence->TryPlaySequence(false);
  ASSERT_EQ(sequence->playbackState, State::Playing);
  ASSERT_TRUE(RunUntil([&] { return sequence->stage == Stage::pickMallet; }, 15.0f));
  EXPECT_TRUE(sequence->playedRazozeIntro);
  EXPECT_TRUE(sequence->courseSetUp);
  // Nobody takes the mallet or shoots: after 30 s each the game starts anyway.
  ASSERT_TRUE(RunUntil([&] { return sequence->gameStarted; }, 32.0f));
  ASSERT_TRUE(RunUntil([&] { return manager->running; }, 6.0f));
  EXPECT_FALSE(manager->vazerBall->rb->IsKinematic());
  ASSERT_TRUE(RunUntil([&] { return sequence->stage == Stage::playGame; }, 40.0f));
  // The game lasts as long as its conversations: long enough to knock a ball round the course,
  // where it once ended a few seconds after a player's first stroke.
  RunSeconds(90.0f);
  EXPECT_EQ(sequence->stage, Stage::playGame);
  EXPECT_TRUE(manager->running);
  ASSERT_TRUE(RunUntil([&] { return sequence->stage == Stage::goodbye; }, 60.0f));
  // The goodbye plays to its end before the sequence is finished.
  EXPECT_EQ(sequence->playbackState, State::Playing);
  ASSERT_TRUE(RunUntil([&] { return sequence->playbackState == State::FinishedSuccess; }, 15.0f));
  EXPECT_TRUE(RunUntil([&] { return manager->vuraraBall->inBreak; }, 15.0f));
  EXPECT_FALSE(manager->running);
  RunSeconds(2.0f);
  for (const Ref<Wicket>& wicket : manager->wickets) {
    EXPECT_LT(wicket->GetTransform()->GetLocalScale().x, 1e-3f);
  }
  EXPECT_EQ(Razoze::instance->state, Razoze::State::idle);
}

TEST_F(CroquetTest, LeavingDuringTheGameEndsItAndLeavingBeforeItPausesIt) {
  sequence->TryPlaySequence(false);
  ASSERT_TRUE(RunUntil([&] { return sequence->stage == Stage::pickMallet; }, 15.0f));
  sequence->HandlePlayerLeaving();
  EXPECT_EQ(sequence->playbackState, State::Paused);
  EXPECT_EQ(Razoze::instance->state, Razoze::State::idle);
  // Back again: the mallet wait starts over; the introduction is not said again.
  sequence->TryPlaySequence(false);
  ASSERT_EQ(sequence->playbackState, State::Playing);
  RunFrames(2);
  EXPECT_EQ(sequence->stage, Stage::pickMallet);
  ASSERT_TRUE(RunUntil([&] { return sequence->stage == Stage::playGame; }, 75.0f));
  LeaveTheRunningGame();
  ASSERT_TRUE(manager->vuraraBall->inBreak);
  RunSeconds(2.0f);
  EXPECT_LT(manager->wickets.back()->GetTransform()->GetLocalScale().x, 1e-3f);
  EXPECT_NE(sequence->stage, Stage::goodbye);
  // Once over, its areas no longer start it.
  sequence->TryPlaySequence(false);
  EXPECT_EQ(sequence->playbackState, State::FinishedSuccess);
}

/// As a player who took the mallet, struck the ball and stepped off the lawn chasing it before the
/// game's first turn: the game, which runs, ends, the task is done, and the plaza goes on.
TEST_F(CroquetTest, LeavingOnceTheMalletIsTakenEndsTheGameThatRuns) {
  sequence->TryPlaySequence(false);
  ASSERT_TRUE(RunUntil([&] { return sequence->gameStarted; }, 50.0f));
  ASSERT_TRUE(RunUntil([&] { return manager->running; }, 6.0f));
  ASSERT_EQ(sequence->stage, Stage::pickMallet);
  LeaveTheRunningGame();
}

TEST_F(CroquetTest, TakenOverBeforeTheGameItCanStillBePlayedAndDuringItItEnds) {
  const auto other = Find<RazozeSequence>("OtherBeat");
  sequence->TryPlaySequence(false);
  ASSERT_EQ(sequence->playbackState, State::Playing);
  RunSeconds(0.5f);
  other->TryPlaySequence(false);
  EXPECT_EQ(other->playbackState, State::Playing);
  EXPECT_EQ(sequence->playbackState, State::NotPlaying);
  other->TryLeaveSequence();
  sequence->TryPlaySequence(false);
  EXPECT_EQ(sequence->playbackState, State::Playing);
  ASSERT_TRUE(RunUntil([&] { return sequence->stage == Stage::playGame; }, 90.0f));
  other->SetRestartSequence();
  sequence->canPlayerReturn = false;
  other->TryPlaySequence(false);
  RunFrames(2);
  EXPECT_EQ(sequence->playbackState, State::FinishedSuccess);
  EXPECT_TRUE(Completed(AllTaksEnum::Play_croquet));
  EXPECT_TRUE(RunUntil([&] { return manager->vuraraBall->inBreak; }, 20.0f));
}

/// At a desk, on the lawn alone, the player's mallet a step before the eye.
class CroquetAtADeskTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    UseFlatScreen();
    BootOnFoot(
        R"({"name": "Lawn", "template": "@templates/plaza/croquet", "position": [-0.8, 0, 7.3]})");
  }
  static Ref<Material> Look(std::string_view part) { return Find<Renderer>(part)->GetMaterial(); }
};

/// The sign calls the player's mallet and ball the red ones: no other mallet's head is red, and the
/// player's, clicked by that head, is carried by its grip, its head out before the hand, and counts
/// as the mallet taken.
TEST_F(CroquetAtADeskTest, ThePlayersMalletIsTheOnlyRedOneAndItsHeadTakesItByTheGrip) {
  const Ref<Material> red = Look("Player ball/Look");
  EXPECT_EQ(Look("Player mallet/Head"), red);
  EXPECT_NE(Look("Vazer mallet/Head"), red);
  EXPECT_NE(Look("Vurara mallet/Head"), red);

  InputScript::Parse("mouse aim \"Player mallet/Head\"\ntap key E").PlayToEnd();
  RunSeconds(1.0f);
  const VP2DDataMindHandControl& hand = *Find<VP2DDataMindHandControl>("Right pointer");
  ASSERT_EQ(hand.GetGrabbedObject(), Find<VPObject>("Player mallet"));
  EXPECT_TRUE(Find<CroquetSequence>("Croquet game")->playerMallet->IsHeld());
  const VPTransform anchor = hand.GetGrabAnchor();
  const Vec3 grip = Find("Player mallet/Grip")->GetTransform()->GetPosition();
  EXPECT_LT(Distance(grip, anchor.position), 0.03f) << "held by the grip";
  const Vec3 shaft =
      (Find("Player mallet/Head")->GetTransform()->GetPosition() - grip).Normalized();
  EXPECT_GT(Dot(shaft, anchor.rotation * Vec3::Forward()), 0.98f) << "the head before the hand";

  // The others' mallets carry their owners' names, which read from the front wherever the
  // player looks at them from: a text reads from its own -z.
  const Vec3 eye = Camera::GetMain()->GetTransform()->GetPosition();
  for (const char* name : {"Vazer mallet/Owner tag/Name", "Vurara mallet/Owner tag/Name"}) {
    SCOPED_TRACE(name);
    const Transform& text = *Find(name)->GetTransform();
    EXPECT_LT(Dot(text.GetForward(), (eye - text.GetPosition()).WithY(0.0f).Normalized()), -0.9f);
  }
}

}  // namespace
}  // namespace vp
