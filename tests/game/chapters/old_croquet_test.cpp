/*
 * Sets up a small croquet lawn with three wickets and three balls, and checks turns, scoring, the
 * course's bounds and walking balls. A shot starts with BallHit, which marks the ball as hit and
 * moving, and ends once the ball lies still; the manager then passes the turn on, or keeps it if a
 * wicket was scored. The tests act as the mallet: they call BallHit and then set the body's
 * velocity, or call Goal directly. The turn and the current ball belong together, so tests that
 * force a turn set both.
 */
#include "game/chapters/plaza/croquet/old_croquet.h"
#include "engine/physics/rigid_body.h"
#include "support/world_test.h"

namespace vp {
namespace {

using Player = CroquetManager::Player;

/// A lawn of the earlier croquet: a floor, the course's bounds, three wickets in a line and the
/// three balls resting before the first.
class OldCroquetTest : public WorldTest {
 protected:
  // The floor's top lies at -0.5 + 0.5 = 0, so balls of radius 0.12 placed at y = 0.12 rest on it.
  // The course reaches 3 m to each side and 6 m forwards and back, and the wickets stand at z = 2,
  // 4 and 4.8. Vazer's ball is the current one at the start.
  void SetUp() override {
    LoadObjects(R"(
      {"name": "Floor", "position": [0, -0.5, 0],
       "components": {"BoxCollider": {"size": [40, 1, 40]}}},
      {"name": "Old lawn", "components": {
        "BoxCollider": {"isTrigger": true, "size": [6, 4, 12]},
        "OldCroquetManager": {"OldWickets": ["#W0", "#W1", "#W2"], "playerBall": "#Mine",
          "vuraraBall": "#Vurara's", "vazerBall": "#Vazer's", "curBall": "#Vazer's",
          "gameplayBounds": ":BoxCollider"}},
       "children": [
        {"name": "W0", "position": [0, 0.2, 2], "components": {
          "BoxCollider": {"isTrigger": true, "size": [0.5, 0.4, 0.1]}, "OldWicket": {}}},
        {"name": "W1", "position": [0, 0.2, 4], "components": {
          "BoxCollider": {"isTrigger": true, "size": [0.5, 0.4, 0.1]}, "OldWicket": {}}},
        {"name": "W2", "position": [0, 0.2, 4.8], "components": {
          "BoxCollider": {"isTrigger": true, "size": [0.5, 0.4, 0.1]}, "OldWicket": {}}}]},
      {"name": "Mine", "position": [0, 0.12, 0], "components": {
        "RigidBody": {"mass": 0.5}, "SphereCollider": {"radius": 0.12}, "VPObject": {},
        "OldCroquetBall": {"player": "player"}}},
      {"name": "Vurara's", "position": [1, 0.12, 0], "components": {
        "RigidBody": {"mass": 0.5}, "SphereCollider": {"radius": 0.12}, "VPObject": {},
        "OldCroquetBall": {"player": "vurara"}}},
      {"name": "Vazer's", "position": [-1, 0.12, 0], "components": {
        "RigidBody": {"mass": 0.5}, "SphereCollider": {"radius": 0.12}, "VPObject": {},
        "OldCroquetBall": {"player": "vazer"}}})");
    RunFrames(2);
    manager = OldCroquetManager::i;
    ASSERT_TRUE(manager);
    // Set by hand, so each test begins in the middle of a game, with Vazer to play.
    manager->running = true;
  }

  /// The shot under way ends where the ball lies now.
  void EndShot(OldCroquetBall& ball) {
    // Both velocities are cleared because a ball that still spins could roll on. Two frames then
    // let the manager notice that the ball is at rest and close the shot.
    ball.rb->SetVelocity(Vec3::Zero());
    ball.rb->SetAngularVelocity(Vec3::Zero());
    RunFrames(2);
  }

  Ref<OldCroquetManager> manager;
};

TEST_F(OldCroquetTest, TheTurnGoesRoundAllThreeAndAPassEarnsAnotherShot) {
  EXPECT_EQ(manager->turn, Player::vazer);
  // The list names who follows whom: Vazer is first to play, then vurara, player and vazer again.
  for (const Player next : {Player::vurara, Player::player, Player::vazer}) {
    // A copy of the reference is kept because curBall points at another ball as soon as the turn
    // passes.
    const Ref<OldCroquetBall> ball = manager->curBall;
    manager->BallHit(ball);
    EXPECT_TRUE(ball->moving && ball->hit);
    ball->rb->SetVelocity(Vec3(0.5f, 0, 0));
    RunFrames(2);
    EXPECT_EQ(manager->turn, ball->player);  // still rolling
    EndShot(*ball);
    EXPECT_EQ(manager->turn, next);
    EXPECT_EQ(manager->curBall, manager->BallOf(next));
  }
  const Ref<OldCroquetBall> vazer = manager->vazerBall;
  manager->BallHit(vazer);
  // The wicket is scored while the shot is still under way. That holds the turn when the shot
  // ends, and the mark is cleared then, so it earns one extra shot and not more.
  manager->Goal(vazer, manager->OldWickets[0]);
  EXPECT_EQ(vazer->goalIndex, 1);
  EndShot(*vazer);
  EXPECT_EQ(manager->turn, Player::vazer);
  EXPECT_FALSE(manager->scored);
}

TEST_F(OldCroquetTest, AStrikeOutOfTurnPutsTheBallBackAndOnlyThePlayersTurnPasses) {
  struct Case {
    Player turn;
    Player owner;
    Player turnAfter;
  };
  // In the first two cases the turn is Vazer's and stays there, whoever struck early. In the third
  // it is the player's turn, and striking Vazer's ball costs the player that turn.
  for (const auto& [turn, owner, turnAfter] :
       {Case{Player::vazer, Player::vurara, Player::vazer},
        Case{Player::vazer, Player::player, Player::vazer},
        Case{Player::player, Player::vazer, Player::vazer}}) {
    manager->turn = turn;
    manager->curBall = manager->BallOf(turn);
    const Ref<OldCroquetBall> ball = manager->BallOf(owner);
    const Vec3 rest = ball->lastmovingPos;
    // The ball is first moved 0.8 m, as a strike would have done, so that its return to
    // lastmovingPos can be seen. Body and transform are moved together to keep them in agreement.
    ball->rb->SetPosition(rest + Vec3(0, 0, 0.8f));
    ball->GetTransform()->SetPosition(rest + Vec3(0, 0, 0.8f));
    manager->BallHit(ball);
    EXPECT_TRUE(IsNear(ball->GetTransform()->GetPosition(), rest));
    EXPECT_FALSE(ball->moving || ball->hit);
    EXPECT_EQ(manager->turn, turnAfter);
  }
  // The owner strikes again while its ball still rolls: the turn passes.
  manager->turn = Player::vurara;
  manager->curBall = manager->vuraraBall;
  manager->BallHit(manager->vuraraBall);
  // The first strike is legal and leaves the ball moving. The second finds it still moving and
  // passes the turn from vurara to player.
  manager->BallHit(manager->vuraraBall);
  EXPECT_EQ(manager->turn, Player::player);
}

TEST_F(OldCroquetTest, OnlyTheNextWicketCountsAndTheLastEndsTheGameForEveryone) {
  const Ref<OldCroquetBall> mine = manager->playerBall;
  // The player's index is 0, so wicket 1 is out of order and is not counted.
  manager->Goal(mine, manager->OldWickets[1]);
  EXPECT_EQ(mine->goalIndex, 0);
  manager->Goal(mine, manager->OldWickets[0]);
  // After the first pass the index is 1, so going through wicket 0 again changes nothing.
  manager->Goal(mine, manager->OldWickets[0]);
  EXPECT_EQ(mine->goalIndex, 1);
  EXPECT_FALSE(manager->scored);  // not the player's turn

  // A ball rolled through the course's volumes counts its wickets itself.
  const Ref<OldCroquetBall> vazer = manager->vazerBall;
  vazer->rb->SetPosition(Vec3(0, 0.12f, 1));
  vazer->GetTransform()->SetPosition(Vec3(0, 0.12f, 1));
  manager->BallHit(vazer);
  // From z = 1 at 5 m/s the last wicket at 4.8 is about 3.8 / 5 = 0.76 s away, well inside the
  // limit of 3 s. Wickets 0 and 1 raise the index to 2, and the third stops the game instead of
  // raising it to 3.
  vazer->rb->SetVelocity(Vec3(0, 0, 5));
  ASSERT_TRUE(RunUntil([&] { return !manager->running; }, 3.0f));
  EXPECT_EQ(vazer->goalIndex, 2);  // the last is not counted
  EXPECT_TRUE(manager->scored);
}

TEST_F(OldCroquetTest, ABallOffTheCourseGoesBackAndEndsItsOwnersTurn) {
  const Ref<OldCroquetBall> vazer = manager->vazerBall;
  const Vec3 rest = vazer->lastmovingPos;
  manager->BallHit(vazer);
  // From x = -1 the edge of the course at -3 is 2 m away, which takes about a third of a second at
  // this speed.
  vazer->rb->SetVelocity(Vec3(-6, 0, 0));
  ASSERT_TRUE(RunUntil([&] { return manager->turn != Player::vazer; }, 3.0f));
  EXPECT_EQ(manager->turn, Player::vurara);
  EXPECT_TRUE(IsNear(vazer->GetTransform()->GetPosition(), rest, 0.05f));
  EXPECT_FALSE(vazer->moving || vazer->hit);

  // Outside a game only a rolling ball is brought back.
  manager->running = false;
  const Ref<OldCroquetBall> mine = manager->playerBall;
  // x = 5 is beyond the edge at 3, but the ball was not struck and no game is running, so it stays
  // where it was put.
  mine->rb->SetPosition(Vec3(5, 0.12f, 0));
  mine->GetTransform()->SetPosition(Vec3(5, 0.12f, 0));
  RunFrames(3);
  EXPECT_TRUE(IsNear(mine->GetTransform()->GetPosition(), Vec3(5, 0.12f, 0), 0.05f));
}

TEST_F(OldCroquetTest, AWalkingBallNeverDecidesItHasArrived) {
  const Ref<OldCroquetBall> ball = manager->vuraraBall;
  manager->running = false;
  // The goal is 1 m ahead of the ball's start, so at about 1 m/s it arrives after roughly one
  // second. A second later it still wants to walk and keeps its speed, yet stays within 0.1 m of
  // the goal.
  ball->WalkToPosition(Vec3(1, 0.12f, 1));
  RunSeconds(2.0f);
  EXPECT_TRUE(ball->wantsToWalk);
  EXPECT_TRUE(IsNear(ball->GetTransform()->GetPosition(), Vec3(1, 0.12f, 1), 0.1f));
  EXPECT_NEAR(ball->rb->GetVelocity().Length(), 1.0f, 0.05f);  // walking on the spot
  // Rotation is frozen during the walk, which keeps the ball from rolling. The test looks for at
  // least one rotation bit here, and for none after the strike.
  EXPECT_NE(int(ball->rb->GetFreeze() & Freeze::Rotation), 0);
  // Struck, it rolls with its rotation free; the walk takes up again once it rests.
  ball->StartShot();
  RunFrames(1);
  EXPECT_EQ(int(ball->rb->GetFreeze() & Freeze::Rotation), 0);
}

}  // namespace
}  // namespace vp
