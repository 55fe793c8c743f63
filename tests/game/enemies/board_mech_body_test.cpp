#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "support/game_test.h"

namespace vp {
namespace {

using TaskState = BoardMechBody::TaskState;
using MoveTask = BoardMechBody::MoveTask;

Routine C_Forever() {
  for (;;) co_yield Wait::NextFrame();
}

/// A bare rig far from the level's own objects: a root that the body moves, facing +z.
class BoardMechBodyTest : public GameTest {
 protected:
  static constexpr Vec3 kRigPosition{500.0f, 0.0f, 500.0f};

  void SetUp() override {
    BootWith();
    const Ref<SceneObject> rig = SceneObject::Create("BoardMechRigUnderTest");
    root = SceneObject::Create("BoardMechRootUnderTest", rig->GetTransform())->GetTransform();
    root->SetPosition(kRigPosition);
    body = rig->AddComponent<BoardMechBody>();
    body->CharacterRoot = root;
    // Inputs take their wanted values at once, and the root stands still unless a test says so.
    body->MovementEaseSpeed = 1.0e6f;
    body->OrientationEaseSpeed = 1.0e6f;
  }

  /// A fresh move task towards a point ahead of the root, `degrees` to its right.
  std::shared_ptr<MoveTask> TaskAhead(float metres, float degrees = 0.0f) {
    auto task = std::make_shared<MoveTask>();
    task->goal = kRigPosition + Quat::AngleAxis(degrees, Vec3::Up()) * Vec3(0, 0, metres);
    return task;
  }

  static void RunPhysicsSteps(int count) { RunSeconds(count * Time::GetPhysicsStep()); }

  Ref<Transform> root;
  Ref<BoardMechBody> body;
};

TEST_F(BoardMechBodyTest, MotionInputGrowsWithTheDistanceToTheStandOffPointAndTurningStaysAwake) {
  const struct {
    float goalMetres;
    float offset;
    float expectedForward;
  } cases[] = {{10, 0, 0.5f}, {20, 0, 1.0f}, {35, 0, 1.0f}, {50, 40, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.goalMetres << " m, offset " << c.offset);
    auto task = TaskAhead(c.goalMetres);
    task->inFrontOfTargetOffset = c.offset;
    task->followIndefinitely = true;
    body->AssignMoveTask(task);
    RunPhysicsSteps(2);
    EXPECT_NEAR(body->GetTailMotionVector().y, c.expectedForward, 1e-3f);
    EXPECT_NEAR(body->GetTailMotionVector().x, 0.0f, 1e-3f);
    // Straight ahead the turning input still has its least size, on the right.
    EXPECT_NEAR(body->GetTailOrientVector(), 0.35f, 1e-3f);
    // The tail caps what it carries at length 1.
    const Vec2 carried(0.35f + body->GetTailMotionVector().x, body->GetTailMotionVector().y);
    EXPECT_NEAR(body->Tail().MovementVector.x, carried.x / Math::Max(carried.Length(), 1.0f),
                1e-3f);
  }
  // A goal behind on the left turns at full size to the left.
  auto behind = TaskAhead(30, -170);
  behind->followIndefinitely = true;
  body->AssignMoveTask(behind);
  RunPhysicsSteps(2);
  EXPECT_LT(body->GetTailOrientVector(), -0.95f);
}

TEST_F(BoardMechBodyTest, TooCloseWithItsGoalAbeamTheBossTurnsAndBacksOffInsteadOfFreezing) {
  // A laser's approach: stand off 60 m from a goal that lies 20 m away on the right.
  body->MovementSpeed = 10.0f;
  body->TurnSpeed = 30.0f;
  auto task = TaskAhead(20, 90);
  task->inFrontOfTargetOffset = 60.0f;
  task->reachRadius = 2.0f;
  const Vec3 goal = task->goal.GetPosition();
  body->AssignMoveTask(task);
  RunPhysicsSteps(1);
  // Turning towards the goal, not held still by a pull the other way.
  EXPECT_GT(body->Tail().MovementVector.x, 0.9f);
  RunSeconds(6);
  const Vec3 toGoal = goal - root->GetPosition();
  EXPECT_LT(Angle(Vec3(root->GetForward().x, 0, root->GetForward().z), Vec3(toGoal.x, 0, toGoal.z)),
            45.0f);
  EXPECT_GT(Vec3(toGoal.x, 0, toGoal.z).Length(), 25.0f);
  EXPECT_EQ(task->state, TaskState::Running);
}

TEST_F(BoardMechBodyTest, ReachFollowsTheDefaultAndFacingCountsOnlyWithAnOffset) {
  // -1 takes the default of 2 m; an explicit 0 stays.
  EXPECT_EQ(body->AssignMoveTask(TaskAhead(30))->reachRadius, 2.0f);
  auto exact = TaskAhead(30);
  exact->reachRadius = 0.0f;
  EXPECT_EQ(body->AssignMoveTask(exact)->reachRadius, 0.0f);

  const struct {
    float goalMetres;
    float degreesOff;
    float offset;
    float minFace;
    bool finishes;
  } cases[] = {
      {1.5f, 0, 0, -1, true},   // within the default reach
      {2.5f, 0, 0, -1, false},  // just outside it
      {1.5f, 30, 0, 5, true},   // no offset: facing is not tested
      {40, 10, 40, 5, false},   // at the stand-off point, but facing 10 degrees off
      {40, 3, 40, 5, true},     // at the stand-off point and facing within 5 degrees
      {40, 10, 40, -1, true},   // no facing asked for
      {60, 0, 40, 5, false},    // facing, but 20 m short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.goalMetres << " m at " << c.degreesOff << " degrees");
    auto task = TaskAhead(c.goalMetres, c.degreesOff);
    task->inFrontOfTargetOffset = c.offset;
    task->minFaceDegreesToFinish = c.minFace;
    body->AssignMoveTask(task);
    RunPhysicsSteps(1);
    EXPECT_EQ(task->state, c.finishes ? TaskState::Success : TaskState::Running);
    EXPECT_EQ(body->GetActiveMoveTask() == nullptr, c.finishes);
  }
}

TEST_F(BoardMechBodyTest, ArrivalTellsTheCallbacksBeforeTheSlotEmpties) {
  auto task = TaskAhead(1);
  bool wasInSlot = false;
  task->onFinish.push_back([&](BoardMechBody::BodyTask& finished, TaskState state) {
    EXPECT_EQ(state, TaskState::Success);
    wasInSlot = body->GetActiveMoveTask().get() == &finished;
  });
  body->AssignMoveTask(task);
  RunPhysicsSteps(1);
  EXPECT_TRUE(wasInSlot);
  EXPECT_EQ(body->GetActiveMoveTask(), nullptr);
}

TEST_F(BoardMechBodyTest, ASecondMoveTaskAbortsTheFirstAndItsAwaitEndsTheNextFrame) {
  auto first = TaskAhead(50);
  std::vector<std::string> told;
  first->onAbort.push_back([&](BoardMechBody::BodyTask&) { told.push_back("abort"); });
  first->onFinish.push_back([&](BoardMechBody::BodyTask&, TaskState state) {
    told.push_back(state == TaskState::Aborted ? "finish aborted" : "finish other");
  });
  auto sub = TaskAhead(50);
  first->activeSubtask = sub;
  body->AssignMoveTask(first);
  const RoutineHandle await = first->AwaitFinish();
  RunFrames(2);
  ASSERT_TRUE(await.IsActive());

  auto second = body->AssignMoveTask(VPSpatialTarget(kRigPosition + Vec3(0, 0, 80)));
  EXPECT_EQ(told, (std::vector<std::string>{"abort", "finish aborted"}));
  EXPECT_EQ(first->state, TaskState::Aborted);
  EXPECT_EQ(sub->state, TaskState::Aborted);
  EXPECT_EQ(body->GetActiveMoveTask(), second);
  EXPECT_EQ(second->reachRadius, 2.0f);
  EXPECT_TRUE(await.IsActive());
  RunFrames(1);
  EXPECT_TRUE(await.HasFinished());

  // A task that has left Running is not aborted again.
  EXPECT_FALSE(first->TryAbort());
  EXPECT_EQ(told.size(), 2u);
}

TEST_F(BoardMechBodyTest, ClearingTheMoveSlotLeavesItsTaskRunningAndTheBossEasesToAStop) {
  body->MovementEaseSpeed = 2.0f;
  auto task = TaskAhead(80);
  body->AssignMoveTask(task);
  RunPhysicsSteps(20);
  const RoutineHandle await = task->AwaitFinish();
  body->ClearMoveTask();
  EXPECT_EQ(body->GetActiveMoveTask(), nullptr);
  RunSeconds(3);
  EXPECT_EQ(task->state, TaskState::Running);
  EXPECT_TRUE(await.IsActive());
  EXPECT_NEAR(body->GetTailMotionVector().Length(), 0.0f, 0.01f);
  await.Stop();
}

TEST_F(BoardMechBodyTest, TheRootWalksAndTurnsByTheInputAndTheSpeedMultiplier) {
  body->MovementSpeed = 10.0f;
  body->TurnSpeed = 0.0f;
  auto dash = TaskAhead(200);
  dash->speedMultiplier = 1.5f;
  dash->followIndefinitely = true;
  body->AssignMoveTask(dash);
  RunPhysicsSteps(1);
  // Full forward input with the least turning input, capped at length 1 by the tail.
  const float forward = 1.0f / std::sqrt(1.0f + 0.35f * 0.35f);
  EXPECT_NEAR(body->CurrentSpeedPercent(), 1.5f * forward, 1e-3f);
  EXPECT_NEAR(body->CurrentSpeed(), 15.0f * forward, 1e-2f);
  const Vec3 before = root->GetPosition();
  RunPhysicsSteps(10);
  EXPECT_NEAR(root->GetPosition().z - before.z, 15.0f * forward * 10 * Time::GetPhysicsStep(),
              0.05f);

  // Stunned it stands still; defeated as well it keeps its input.
  body->StunnedAmount = 1.0f;
  RunPhysicsSteps(1);
  EXPECT_NEAR(body->GetTailMotionVector().Length(), 0.0f, 1e-4f);
  body->DefeatedAmount = 1.0f;
  RunPhysicsSteps(1);
  EXPECT_NEAR(body->GetTailMotionVector().y, 1.0f, 1e-3f);
}

TEST_F(BoardMechBodyTest, AnAbortedUpperBodyTaskStopsItsRoutine) {
  auto task = std::make_shared<BoardMechBody::SwingMalletTask>();
  task->owner = body;
  task->coroutine = GlobalCoroutineContainer::AddThread(C_Forever(), body);
  body->ReplaceUpperBodyTask(task);
  RunFrames(1);
  auto next = std::make_shared<BoardMechBody::StunnedRecoverTask>();
  next->owner = body;
  body->ReplaceUpperBodyTask(next);
  EXPECT_EQ(task->state, TaskState::Aborted);
  EXPECT_TRUE(task->coroutine.IsStopped());
  EXPECT_EQ(body->GetActiveUpperBodyTask(), next);
  body->AbortUpperBodyTask();
  EXPECT_EQ(next->state, TaskState::Aborted);
  EXPECT_EQ(body->GetActiveUpperBodyTask(), nullptr);
}

TEST_F(BoardMechBodyTest, OnlyGroundCollidersOnTheGroundLayersAnswerTheGroundRay) {
  auto makeSlab = [&](const char* name, float height, int layer) {
    const Ref<SceneObject> slab = SceneObject::Create(name);
    slab->SetLayer(layer);
    slab->GetTransform()->SetPosition(kRigPosition + Vec3(0, height, 0));
    const Ref<BoxCollider> box = slab->AddComponent<BoxCollider>();
    box->SetSize(Vec3(10, 0.5f, 10));
    return Ref<Collider>(box);
  };
  const Ref<Collider> ground = makeSlab("BoardMechTestGround", -5, 10);
  makeSlab("BoardMechTestNotGround", -2, 9);
  const Ref<Collider> otherLayer = makeSlab("BoardMechTestOtherLayer", -3, 0);
  body->groundColliders = {ground, otherLayer};
  RunPhysicsSteps(1);
  const Ray down{kRigPosition, Vec3::Down()};
  RayHit hit;
  ASSERT_TRUE(body->GroundRaycast(down, hit, 50));
  EXPECT_EQ(hit.collider, ground);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
  EXPECT_FALSE(body->GroundRaycast(down, hit, 4));
  EXPECT_EQ(hit.distance, std::numeric_limits<float>::max());
}

TEST_F(BoardMechBodyTest, TheMoveStepAllocatesNothingOnceRunning) {
  body->MovementSpeed = 3.0f;
  body->TurnSpeed = 20.0f;
  auto task = TaskAhead(300, 40);
  task->followIndefinitely = true;
  body->AssignMoveTask(task);
  RunPhysicsSteps(5);
  body->SetEnabled(false);
  const int idle = CountAllocations([] { RunPhysicsSteps(100); });
  body->SetEnabled(true);
  RunPhysicsSteps(1);
  EXPECT_LE(CountAllocations([] { RunPhysicsSteps(100); }), idle);
}

}  // namespace
}  // namespace vp
