/*
 * Tests the boss piece by piece on a booted rig: its swings, sweeps, collapse and treads, its head
 * and laser, and its weak spots with their guards. A test starts a body task or calls a handler
 * directly, lets time pass and then reads the public amounts and states of the body. The upper
 * body works on one task at a time, so starting another affects the one that is running. Handlers
 * for punches, treads and laser hits are called by hand with a chosen collider, which leaves out
 * the physics contact and makes the result readable at once. The tests that need more objects boot
 * the rig a second time, and look up their references only after that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/light_beam_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/layers.h"
#include "game/enemies/bosses/board_mech_test_support.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_destructible.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_weak_spot.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {
namespace {

using TaskState = BoardMechBody::TaskState;

// Follows one swing from start to finish. The test shares ownership of the task with the body, so
// its final state can still be read after the body has dropped it.
TEST_F(BoardMechRigTest, ASwingJoinsTheHandsSwingsOnceAndTakesTheMalletApart) {
  auto swing = std::make_shared<BoardMechBody::SwingMalletTask>();
  swing->target = kPosition + Vec3(0, 0, 25);
  body->TriggerSwing(swing);
  EXPECT_EQ(body->GetActiveUpperBodyTask(), swing);
  bool malletShown = false;
  float lastProgress = 0.0f;
  bool progressOnlyRose = true;
  // The condition is evaluated again and again while the swing runs, so it doubles as a sampler:
  // it notes whether the mallet was ever out and whether the progress ever went back.
  ASSERT_TRUE(RunUntil([&] {
    malletShown |= body->MalletCollider->GetSceneObject()->IsActiveSelf();
    progressOnlyRose &= body->SwingProgress >= lastProgress;
    lastProgress = body->SwingProgress;
    return !swing->IsRunning();
  }));
  EXPECT_EQ(swing->state, TaskState::Success);
  EXPECT_EQ(body->GetActiveUpperBodyTask(), nullptr);
  EXPECT_TRUE(malletShown);
  EXPECT_TRUE(progressOnlyRose);
  // Progress stays at its end value after the swing, while the assembled and posed amounts are
  // back at zero.
  EXPECT_EQ(body->SwingProgress, 1.0f);
  EXPECT_EQ(body->AssembledAmount, 0.0f);
  EXPECT_EQ(body->PosedAmount, 0.0f);
  EXPECT_TRUE(AmountsAreFinite());
  // The mallet's object follows the amounts a little later, so it is given two frames to switch
  // off.
  RunFrames(2);
  EXPECT_FALSE(body->MalletCollider->GetSceneObject()->IsActiveSelf());
}

// With a duration of zero, a progress worked out as elapsed time over duration would be 0 / 0,
// which is not a number, and would spread from there into the joints. Each phase therefore has to
// count a zero length as finished.
TEST_F(BoardMechRigTest, PhasesOfNoLengthEndAtOnceInsteadOfBreakingTheRig) {
  body->SwingToPoseDur = 0.0f;
  body->PoseAssembleDur = 0.0f;
  body->PoseDisassembleDur = 0.0f;
  body->PoseToNormalDur = 0.0f;
  auto swing = body->TriggerSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  ASSERT_TRUE(RunUntil([&] { return !swing->IsRunning(); }, 5.0f));
  // Further frames let a bad amount, if there were one, reach the joint rotations that are checked
  // below.
  RunFrames(3);
  EXPECT_TRUE(AmountsAreFinite());
  for (const BoardMechBody::ArmController* arm : {&body->LeftArm(), &body->RightArm()}) {
    for (const Ref<Transform>& joint : arm->allJoints) EXPECT_TRUE(joint->GetRotation().IsFinite());
  }
}

TEST_F(BoardMechRigTest, AFailedSwingStopsShortAndDropsTheBossOntoItsHandsUntilItRecovers) {
  // A swing curve that never reaches the stopping point still ends its swing after its duration.
  body->SwingProgressCurve = Curve::Constant(0.0f, 1.0f, 0.2f);
  // The flat curve holds the swing at 0.2, so the stopping point is never met through the curve
  // and the end has to come from the duration.
  auto failed = body->TriggerFailedSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  ASSERT_TRUE(RunUntil([&] { return !failed->IsRunning(); }));
  EXPECT_EQ(failed->state, TaskState::Success);
  EXPECT_EQ(body->StunnedAmount, 1.0f);
  EXPECT_EQ(body->StunnedPoseProgress, 1.0f);
  // A swing that succeeds leaves the pose at 0, while a failed one stays fully posed and stunned.
  // Only the mallet is gone in both cases.
  EXPECT_EQ(body->PosedAmount, 1.0f);
  EXPECT_EQ(body->SwingProgress, 1.0f);
  EXPECT_LT(body->AssembledAmount, 1e-4f);
  // Stunned, the climb holds are out and the hands settle on the ground.
  RunSeconds(1.0f);
  EXPECT_TRUE(body->StumClimbColliders.front()->GetSceneObject()->IsActiveSelf());
  EXPECT_GT(body->LeftArm().groundedBlend, 0.9f);

  // Recovery is a task of its own and has to be started; nothing in the stun has ended it during
  // the second above.
  auto recover = body->TriggerStunnedRecover();
  ASSERT_TRUE(RunUntil([&] { return !recover->IsRunning(); }));
  // The amounts are compared with a tolerance here, as the recovery eases them down to zero.
  EXPECT_NEAR(body->StunnedAmount, 0.0f, 1e-4f);
  EXPECT_NEAR(body->PosedAmount, 0.0f, 1e-4f);
  EXPECT_NEAR(body->StunnedStruggleAmount, 0.0f, 1e-4f);
  RunFrames(2);
  EXPECT_FALSE(body->StumClimbColliders.front()->GetSceneObject()->IsActiveSelf());
  EXPECT_LT(body->LeftArm().groundedBlend, 0.05f);
  EXPECT_TRUE(AmountsAreFinite());
}

// Probes the shape of the fallen boss with rays from above, as a mech would meet it when walking
// in from behind or from either side. A change to the climb colliders or to the stunned pose can
// break this without any other test noticing.
TEST_F(BoardMechRigTest, StunnedTheBossOffersTheMechAWalkUpOntoItsBackWithinReachOfTheSpots) {
  body->SwingProgressCurve = Curve::Constant(0.0f, 1.0f, 0.2f);
  auto failed = body->TriggerFailedSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  ASSERT_TRUE(RunUntil([&] { return !failed->IsRunning(); }));
  // The climb colliders and the hands need time to settle after the task ends, and rays cast
  // earlier would meet a pose still in motion.
  RunSeconds(1.0f);
  const Ref<Transform> deck = body->StumClimbColliders.front()->GetTransform();
  const Vec3 centre = deck->GetPosition();
  // The vertical part of a ground normal is the cosine of its slope, so a walkable slope of at
  // most 45 degrees means a value of at least about 0.707.
  const float slopeCos = Math::Cos(45.0f * Math::kDegToRad);
  // From the floor behind and beside the boss, a walk towards the deck finds ground of the boss
  // under every stride, never steeper than a mech can walk and never dropping back.
  for (const Vec3 side : {Vec3::Back(), Vec3::Left(), Vec3::Right()}) {
    SCOPED_TRACE(fmt::format("from {} {}", side.x, side.z));
    float height = 0.0f;
    // Steps inward from 18 m to the deck's centre in half-metre strides, which makes 37 rays for
    // each side.
    for (float out = 18.0f; out >= 0.0f; out -= 0.5f) {
      // Each ray starts 20 m above the height of the deck and is 40 m long, so it also reaches 20
      // m below the deck and finds the floor beside the boss.
      const Vec3 above = centre + side * out + Vec3::Up() * 20.0f;
      const RayHit hit =
          Physics::Raycast({above, Vec3::Down()}, 40.0f, LayerMask::All(), Triggers::Ignore);
      ASSERT_TRUE(hit);
      // Farther out the ray may still meet the arena floor. From here inwards the ground has to
      // belong to the boss itself.
      if (out < 14.0f) {
        EXPECT_TRUE(hit.collider->GetTransform()->IsChildOf(body->GetTransform())) << out;
      }
      EXPECT_GE(hit.normal.y, slopeCos) << out;
      // Each stride is compared with the one before it. After ground at 1.00 m, for example, the
      // next may lie at 0.95 m but no lower.
      EXPECT_GE(hit.point.y, height - 0.05f) << out;
      height = hit.point.y;
    }
  }
  // On the deck the spots stand a mech's height or so above its feet, a stride behind.
  const RayHit top = Physics::Raycast({centre + Vec3::Up() * 5.0f, Vec3::Down()}, 10.0f,
                                      LayerMask::All(), Triggers::Ignore);
  ASSERT_TRUE(top);
  for (const Ref<BoardMechWeakSpot>& spot : body->FindComponent<BoardMechBossBrain>()->weakSpots) {
    const Vec3 p = spot->GetTransform()->GetPosition();
    EXPECT_THAT(p.y - top.point.y, testing::AllOf(testing::Gt(1.0f), testing::Lt(2.5f)));
    // The distance is taken level, with the height left out, because the height has been checked
    // separately above.
    EXPECT_LT(Vec3(p.x - centre.x, 0.0f, p.z - centre.z).Length(), 5.0f);
  }
}

// The swing needs the upper body while the sweep still holds it. The sweep has to end as aborted,
// exactly once, and leave the laser off.
TEST_F(BoardMechRigTest, ASwingDuringASweepAbortsTheSweepAndItsAbortStopsTheLaser) {
  auto sweep = std::make_shared<BoardMechBody::LaserSweepTask>();
  sweep->target = kPosition + Vec3(0, 0, 40);
  sweep->sweepDirection = 1;
  sweep->sweepRadius = 100.0f;
  sweep->sweepDuration = 3.0f;
  body->LaserSweep(sweep);
  // Half a second into a three-second sweep the laser is burning, which the assertion confirms, so
  // there is something to stop.
  RunSeconds(0.5f);
  ASSERT_TRUE(body->laser->IsLasering());
  std::vector<TaskState> seen;
  sweep->onFinish.push_back([&](BoardMechBody::BodyTask&, TaskState state) {
    seen.push_back(state);
    // The abort callbacks, the laser's stop among them, ran before the finish callbacks.
    EXPECT_FALSE(body->laser->IsLasering());
  });
  body->TriggerSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  // No frame has run since the swing was triggered, so the abort and its callbacks must have
  // happened inside that call. Comparing the whole list also rules out a second finish callback.
  EXPECT_EQ(seen, std::vector<TaskState>{TaskState::Aborted});
  EXPECT_TRUE(sweep->coroutine.IsStopped());
  // A little more time shows that nothing left over from the sweep turns the laser on again.
  RunSeconds(0.5f);
  EXPECT_FALSE(body->laser->IsLasering());
}

// The collapse holds its final pose by staying the active task for good, so waiting for it to
// finish would wait forever. The calming of its motion is a separate amount that can turn round at
// any point.
TEST_F(BoardMechRigTest, TheCollapseNeverFinishesAndTheCalmingRunsFromWhereItIs) {
  auto collapse = body->EnterTanksDestroyedState();
  RunSeconds(body->CollapseDuration + 0.5f);
  EXPECT_EQ(collapse->state, TaskState::Running);
  EXPECT_EQ(body->GetActiveUpperBodyTask(), collapse);
  EXPECT_NEAR(body->DefeatedAmount, 1.0f, 1e-4f);

  body->ReduceDestroyedMotion();
  // Half the reduction in one second means that the whole of it takes two.
  RunSeconds(1.0f);
  const float halfWay = body->DefeatedMotionReductionAmount;
  EXPECT_NEAR(halfWay, 0.5f, 0.03f);
  body->RestoreDestroyedMotion();
  // At that rate the way back from 0.5 takes 2 * 0.5 = 1 s. After 0.9 s some reduction must be
  // left, and after 1.1 s none. A restore that began from full reduction would need two seconds
  // and fail here.
  RunSeconds(2.0f * halfWay - 0.1f);
  EXPECT_GT(body->DefeatedMotionReductionAmount, 0.0f);
  RunSeconds(0.2f);
  EXPECT_EQ(body->DefeatedMotionReductionAmount, 0.0f);
  EXPECT_TRUE(AmountsAreFinite());
}

TEST_F(BoardMechRigTest, AMechThroughTheOpenDoorwayIsInsideTheHead) {
  // The fallen boss may hold its head high, so that a mech on the ground reaches only the lowest
  // part of the doorway: the inner detector starts right inside the door and reaches the floor.
  const Ref<BoardMechHead> head = body->headController;
  const Ref<BoxCollider> inside = head->playerEnterHeadDetector->FindComponent<BoxCollider>();
  ASSERT_TRUE(inside);
  // The door's size is taken from the scale of the transform that carries its collider, so half
  // the scale is half the door's extent.
  const Transform& door = *head->doorRoot->FindInChildren<BoxCollider>()->GetTransform();
  const Vec3 doorHalf = door.GetLocalScale() * 0.5f;
  const Transform& self = *head->GetTransform();
  // Bottom, middle and top of the doorway; the factor 0.95 below keeps the outer two just inside
  // its edges.
  for (const float up : {-1.0f, 0.0f, 1.0f}) {
    SCOPED_TRACE(testing::Message() << "up " << up);
    // Just past the door's inner face, on its middle line.
    const Vec3 point = door.GetPosition() + door.GetUp() * (doorHalf.y * up * 0.95f) +
                       self.GetForward() * (doorHalf.z + 0.05f);
    // The point is brought into the detector's own space and measured from the box's centre, so it
    // is inside when each coordinate is within half the box's size. This works however the head is
    // turned.
    const Vec3 inBox = inside->GetTransform()->InverseTransformPoint(point) - inside->GetCenter();
    const Vec3 half = inside->GetSize() * 0.5f;
    EXPECT_LE(std::abs(inBox.x), half.x);
    EXPECT_LE(std::abs(inBox.y), half.y);
    EXPECT_LE(std::abs(inBox.z), half.z);
  }
}

TEST_F(BoardMechRigTest, TheHeadTurnsToItsLookTarget) {
  // 30 m along x and 30 m along z from the head, so the direction is level and halfway between the
  // two axes.
  const Vec3 goal = body->Head()->GetPosition() + Vec3(30, 0, 30);
  body->lookTarget = goal;
  RunSeconds(3.0f);
  // The direction is worked out afresh, since the head may have moved a little while it turned.
  const Vec3 toGoal = goal - body->Head()->GetPosition();
  EXPECT_LT(Angle(body->Head()->GetForward(), toGoal), 3.0f);
}

// Calls the tail's update directly, without running frames between, so that the speeds belong to
// exactly the steering given in each case.
TEST_F(BoardMechRigTest, TheRowsRunBySteeringAndTheSlowerOneLifts) {
  BoardMechBody::TailController& tail = body->Tail();
  const float step = Time::GetPhysicsStep();
  // Row speeds are distances per physics step, so the maximum speed is multiplied by the step's
  // length.
  const float full = tail.MaxSpeed * step;
  const struct {
    float turn;
    float forward;
    float left;
    // Steering straight ahead runs both rows forward, turning on the spot runs the left row back
    // and the right one forward, and reversing runs both back.
    float right;
  } cases[] = {{0, 1, full, full}, {1, 0, -full, full}, {0, -1, -full, -full}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "turn " << c.turn << ", forward " << c.forward);
    tail.MovementVector = {c.turn, c.forward};
    tail.Update();
    EXPECT_NEAR(tail.leftSpeed, c.left, 1e-4f);
    EXPECT_NEAR(tail.rightSpeed, c.right, 1e-4f);
  }
  // Turning while moving: the inner row is slower and lifts, the outer one does not.
  for (int i = 0; i < 200; ++i) {
    tail.MovementVector = {0.5f, 0.5f};
    tail.Update();
  }
  EXPECT_LT(std::abs(tail.leftSpeed), std::abs(tail.rightSpeed));
  EXPECT_GT(tail.leftLift, 0.5f * tail.LiftDispl);
  EXPECT_LE(tail.leftLift, tail.LiftDispl);
  EXPECT_NEAR(tail.rightLift, 0.0f, 1e-4f);
}

TEST_F(BoardMechRigTest, SegmentsWrapRoundTheTailAndShrinkAtItsEnds) {
  BoardMechBody::TailController& tail = body->Tail();
  // A reference and not a copy, so that the change of distance below reaches the tail's own
  // segment.
  BoardMechBody::TailController::TailSegment& last = tail.LeftSegments.back();
  const float length = tail.TailSpline->GetTotalDistTraveled();
  // One centimetre before the end of the spline, so that a single forward step carries the segment
  // past it and round to the start.
  last.SplineDist = length - 0.01f;
  tail.MovementVector = {0, 1};
  tail.Update();
  EXPECT_LT(last.SplineDist, 0.2f);
  EXPECT_LT(last.SplineT, 0.05f);
  // Near the ends a segment is shortened along its length while its width stays as it was.
  EXPECT_LT(last.SegTransform->GetLocalScale().z, 0.5f * tail.defSegScale.z);
  EXPECT_EQ(last.SegTransform->GetLocalScale().x, tail.defSegScale.x);
}

TEST_F(BoardMechRigTest, TheBodyRidesTheGroundUnderItsFrontPoint) {
  const Ref<Transform> root = body->CharacterRoot;
  const float onFloor = root->GetPosition().y;
  EXPECT_TRUE(body->Tail().IsGrounded());
  // The floor drops 2 m; one step later so does the body.
  Find<Transform>("Mech arena floor")->SetPosition({40, -2.5f, 0});
  RunFrames(1);
  EXPECT_NEAR(root->GetPosition().y, onFloor - 2.0f, 0.01f);
}

TEST_F(BoardMechRigTest, StandingStillTheRiggedBodyAllocatesNothingPerStep) {
  // Lets the body come to rest first, so that only standing still is measured.
  RunSeconds(0.5f);
  body->SetEnabled(false);
  // Counts what the rest of the game allocates over 100 frames with the body switched off. With
  // the body on, the same number of frames may not allocate more.
  const int idle = CountAllocations([] { RunFrames(100); });
  body->SetEnabled(true);
  // One frame is left out of the count for whatever the body does when it is switched back on.
  RunFrames(1);
  EXPECT_LE(CountAllocations([] { RunFrames(100); }), idle);
}

// Covers a sweep that runs its course, from its first burning point to the laser being switched
// off.
TEST_F(BoardMechRigTest, ASweepBurnsAcrossTheTargetAndStopsTheLaser) {
  const Ref<BoardMechLaser> laser = body->laser;
  auto sweep = std::make_shared<BoardMechBody::LaserSweepTask>();
  sweep->target = kPosition + Vec3(0, 0, 40);
  sweep->sweepDirection = 1;
  sweep->sweepRadius = 10.0f;
  sweep->sweepDuration = 3.0f;
  body->LaserSweep(sweep);
  RunFrames(2);
  const Vec3 start = laser->GetLaserTarget().GetPosition();
  // Together with the two frames before it, this is roughly half of the three-second sweep, so the
  // end point should be well away from where it began.
  RunSeconds(1.4f);
  const Vec3 middle = laser->GetLaserTarget().GetPosition();
  // The end point burns on the floor, moving across from one side to the other.
  EXPECT_NEAR(middle.y, 0.0f, 0.05f);
  EXPECT_GT(Distance(start, middle), 5.0f);
  const Ref<Transform> beam = laser->scalableBeamRoot;
  // The beam is stretched by its scale along z, so that scale has to equal the distance from the
  // laser's origin to the burning point.
  EXPECT_NEAR(beam->GetLocalScale().z, Distance(laser->laserOrigin->GetPosition(), middle), 0.5f);
  ASSERT_TRUE(RunUntil([&] { return !sweep->IsRunning(); }, 3.0f));
  EXPECT_EQ(sweep->state, TaskState::Success);
  EXPECT_FALSE(laser->IsLasering());
  // The damaging object has to go with the beam, or the mech could still be hurt by a laser that
  // is no longer there.
  EXPECT_FALSE(laser->mechDamager->GetSceneObject()->IsActiveSelf());
}

// The cone's angle eases towards a value that depends on the head's state, so each change is
// followed by time to settle before the angle is read.
TEST_F(BoardMechRigTest, TheSpotlightEasesToItsTargetAndGoesOnceNarrow) {
  const Ref<BoardMechHead> head = body->headController;
  const Ref<Light> spotlight = head->spotlight;
  head->isSpotlightEnabled = true;
  RunSeconds(3.0f);
  EXPECT_NEAR(spotlight->spotAngle, head->spotAngleSweeping, 0.1f);
  head->SetEyeFocused(true);
  RunSeconds(3.0f);
  EXPECT_NEAR(head->visibilityAngle(), head->spotAngleFocused, 0.1f);
  // Off, the cone narrows; the light's object goes only once it is 1.01 degrees or less.
  head->isSpotlightEnabled = false;
  const Ref<SceneObject> root = head->spotlightRoot->GetSceneObject();
  ASSERT_TRUE(RunUntil([&] { return !root->IsActiveSelf(); }, 5.0f));
  EXPECT_LE(spotlight->spotAngle, BoardMechHead::kHiddenSpotAngle);
  // The cone is still about a degree wide when its object goes, so it narrowed down to that and
  // was not cut to nothing.
  EXPECT_GT(spotlight->spotAngle, 0.9f);
}

TEST_F(BoardMechRigTest, EmotionsColourTheEyeLightAndBeamButInactiveOnlySwitchesOff) {
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<BoardMechHead> head = body->headController;
  // Counts the notifications, so that setting an emotion the brain already has can be told apart
  // from a real change.
  int told = 0;
  brain->onEmotionUpdate.Add(ListenerOwner::Forever(),
                             [&](BoardMechBossBrain::Emotion) { ++told; });
  brain->SetEmotionState(BoardMechBossBrain::Emotion::Inactive);
  EXPECT_EQ(told, 0) << "already inactive";
  head->isSpotlightEnabled = true;
  brain->SetEmotionState(BoardMechBossBrain::Emotion::AttackingPlayer);
  EXPECT_EQ(told, 1);
  // The colours are indexed by emotion, and the third belongs to AttackingPlayer.
  const Color angry = head->emotionEyeColors[2];
  EXPECT_EQ(head->spotlight->color, angry);
  EXPECT_EQ(head->spotlightBeam->GetColor(), angry);
  // Going inactive turns the spotlight off but leaves the last colour on it, so the light keeps
  // its colour while its cone closes.
  brain->SetEmotionState(BoardMechBossBrain::Emotion::Inactive);
  EXPECT_FALSE(head->isSpotlightEnabled);
  EXPECT_EQ(head->spotlight->color, angry);
  RunFrames();
  // The beam follows the light's cone.
  EXPECT_EQ(head->spotlightBeam->GetAngle(), head->spotlight->spotAngle);
}

// The entrance is a chain in which each step counts only after the one before it: entry allowed,
// slider opened, player inside, key twisted, door open. Calling the inner detector early, both
// before and after entry is allowed, must have no effect.
TEST_F(BoardMechRigTest, TheWayInOpensStepByStep) {
  const Ref<BoardMechHead> head = body->headController;
  // The inner detector means nothing before the slider has opened.
  head->playerEnterHeadDetector->InvokeOnPlayerEnter();
  head->EnablePlayerEntry();
  EXPECT_FALSE(head->headVolumeBlocker->GetSceneObject()->IsActiveSelf());
  head->playerEnterHeadDetector->InvokeOnPlayerEnter();
  EXPECT_FALSE(head->HasPlayerEntered());
  // The slider's height is noted before the detector opens it, since its rise of one unit is
  // measured from there.
  const float sliderStart = head->entrancePlugSlider->GetLocalPosition().y;
  head->entrancePlugDetector->InvokeOnPlayerEnter();
  EXPECT_TRUE(head->IsEntranceSliderOpen());
  RunSeconds(1.2f);
  EXPECT_NEAR(head->entrancePlugSlider->GetLocalPosition().y, sliderStart + 1.0f, 1e-3f);
  head->playerEnterHeadDetector->InvokeOnPlayerEnter();
  EXPECT_TRUE(head->HasPlayerEntered());

  head->entrancePlugKey->OnPlugTwist.Raise();
  EXPECT_TRUE(head->IsDoorOpen());
  // The door is marked open at once, while what depends on it is checked only after a second.
  RunSeconds(1.0f);
  EXPECT_TRUE(head->zaduvaConfrontationEnableParent->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(head->doorRoot->FindInChildren<Collider>()->IsEnabled());
}

// Compares a panel of the door with the head's trigger volume. A head that cannot be climbed tags
// the first and leaves the second alone, and making it climbable takes the tag off again.
TEST_F(BoardMechRigTest, OnlySolidCollidersThatMeetTheMechLoseTheirTeleportTag) {
  const Ref<BoardMechHead> head = body->headController;
  const Ref<SceneObject> panel = head->doorRoot->GetChild(0)->GetSceneObject();
  const Ref<SceneObject> trigger = head->entireHeadTrigger->GetSceneObject();
  // The brain made the head unclimbable on its first frame.
  EXPECT_EQ(panel->GetTag(), "DontTeleport");
  EXPECT_EQ(trigger->GetTag(), "Untagged");
  head->SetHeadClimbable(true);
  EXPECT_EQ(panel->GetTag(), "Untagged");
}

// Takes one spot through its whole life: closed, guarded, open, damaged and broken. The order
// matters, since a punch counts only once both the invulnerability and the force field are gone.
TEST_F(BoardMechRigTest, AWeakSpotBreaksAtItsFifthPunchOnceItsGuardIsDown) {
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<BoardMechWeakSpot> spot = brain->weakSpots.front();
  // The search includes inactive objects, so the glove is found even while the mech does not have
  // it out.
  const Ref<Collider> glove =
      VPGlobals::GetMech()->boxingGloveTool->FindInChildren<Collider>(Search::IncludeInactive);
  ASSERT_TRUE(glove);
  EXPECT_EQ(spot->GetRemainingHealth(), 5);
  EXPECT_TRUE(spot->damageStateRoots[0]->GetSceneObject()->IsActiveSelf());
  // Invulnerable at first: nothing counts.
  spot->ReceivePunch(glove);
  EXPECT_EQ(spot->GetRemainingHealth(), 5);
  // Its turret is hidden, not defeated, so the field stays up though the boss lets it.
  brain->SetWeakSpotsInvulnerability(false);
  EXPECT_TRUE(spot->IsForceFieldEnabled());
  spot->protectorTurret = nullptr;
  // Taking the turret away by hand tells the spot nothing, so it is asked to work out its field
  // again.
  spot->CheckEnableForcefield();
  EXPECT_FALSE(spot->IsForceFieldEnabled());
  EXPECT_FALSE(spot->forceField->GetSceneObject()->IsActiveSelf());

  int broken = -1;
  brain->onWeakSpotBroken.Add(ListenerOwner::Forever(),
                              [&](BoardMechWeakSpot&, int intact) { broken = intact; });
  // Another collider does nothing; a second punch within the lock-out is ignored.
  spot->ReceivePunch(body->MalletCollider);
  spot->ReceivePunch(glove);
  // The lock-out lies between the 0.1 s here, which is too soon, and the 0.3 s used for the
  // punches further down.
  RunSeconds(0.1f);
  spot->ReceivePunch(glove);
  EXPECT_EQ(spot->GetRemainingHealth(), 4);
  for (int i = 0; i < 2; ++i) {
    RunSeconds(0.3f);
    spot->ReceivePunch(glove);
  }
  // The models are indexed by damage taken: with three punches landed and two left, the fourth
  // model shows and the intact one is hidden.
  EXPECT_TRUE(spot->damageStateRoots[3]->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(spot->damageStateRoots[0]->GetSceneObject()->IsActiveSelf());
  for (int i = 0; i < 2; ++i) {
    RunSeconds(0.3f);
    spot->ReceivePunch(glove);
  }
  EXPECT_FALSE(spot->IsIntact());
  // The listener is given the number of spots still whole, which is two of the three once this one
  // is broken.
  EXPECT_EQ(broken, 2);
  EXPECT_EQ(brain->GetNumIntactWeakSpots(), 2);
  for (const Ref<Transform>& model : spot->damageStateRoots) {
    EXPECT_FALSE(model->GetSceneObject()->IsActiveSelf());
  }
  EXPECT_FALSE(spot->collisionRoot->GetSceneObject()->IsActiveSelf());
  // The cap is no longer kinematic, so physics takes it from here and it can come off the broken
  // spot.
  EXPECT_FALSE(spot->capRb->IsKinematic());
  // Broken is final.
  spot->SetInvulnerable(true);
  EXPECT_FALSE(spot->IsInvulnerable());
}

TEST_F(BoardMechRigTest, EachTankMeetsTheGloveThatPunchesIt) {
  // A punch lands only where the glove's colliders and the tank's collide at all.
  const Ref<Collider> glove =
      VPGlobals::GetMech()->boxingGloveTool->FindInChildren<Collider>(Search::IncludeInactive);
  ASSERT_TRUE(glove);
  const int gloveLayer = glove->GetSceneObject()->GetLayer();
  for (const Ref<BoardMechWeakSpot>& spot : body->FindComponent<BoardMechBossBrain>()->weakSpots) {
    const Ref<Collider> hits = spot->collisionRoot->FindInChildren<Collider>();
    ASSERT_TRUE(hits);
    // The other tests hand the glove to the spot directly and would pass even if the two layers
    // ignored each other, so the layers are compared here for each spot.
    EXPECT_TRUE(Layers::Collide(hits->GetSceneObject()->GetLayer(), gloveLayer))
        << spot->GetSceneObject()->GetName();
  }
}

TEST_F(BoardMechRigTest, TheGuardsComeBackEachAtItsOwnPostOnTheBoard) {
  // Each guard comes back at its own post above its spot, wherever the boss has turned since.
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  // An arbitrary turn, so that posts worked out in world space instead of on the board would come
  // out wrong.
  body->CharacterRoot->SetRotation(Quat::Euler({0.0f, 70.0f, 0.0f}));
  RunFrames(2);
  brain->RespawnBackboardEnemies();
  const Ref<Transform> board = body->backBoardRoot;
  for (size_t i = 0; i < brain->weakSpots.size(); ++i) {
    const Ref<Transform> turret = brain->weakSpots[i]->protectorTurret->GetTransform();
    // Measured in the board's own space, the guards stand 3 m apart at x = -3, 0 and 3, at a
    // height of 3.2, in the order of the spots.
    const Vec3 local = board->InverseTransformPoint(turret->GetPosition());
    EXPECT_NEAR(local.x, -3.0f + 3.0f * static_cast<float>(i), 0.01f) << i;
    EXPECT_NEAR(local.y, 3.2f, 0.01f) << i;
  }
}

TEST_F(BoardMechRigTest, AGuardKilledInOneStunStandsWholeAtTheNext) {
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<OwlTurretBrain> guard = brain->weakSpots[1]->protectorTurret;
  // Killed as it comes back, before it has had a frame of its own.
  brain->RespawnBackboardEnemies();
  // The damage equals the full health, so a single hit is enough to defeat it.
  guard->TakeDamage(OwlTurretBrain::totalHealth, nullptr, true);
  RunFrames(2);
  ASSERT_TRUE(guard->IsDefeated());
  // The boss gets up, searches, and is stunned again.
  brain->DisableBackboardTurrets();
  RunFrames(2);
  brain->RespawnBackboardEnemies();
  RunFrames(2);
  EXPECT_FALSE(guard->IsDefeated());
  EXPECT_FLOAT_EQ(guard->GetRemainingHealth(), OwlTurretBrain::totalHealth);
  EXPECT_TRUE(guard->GetSceneObject()->IsActiveInHierarchy());
}

// The threshold lies between 0.33 and 0.34 of full speed. The harmless touch at 0.33 must not
// start the pause between hits, or the touch straight after it would do nothing.
TEST_F(BoardMechRigTest, TreadsHurtAndPushTheMechOnlyAtSpeedAndOnceASecond) {
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<Collider> controller = mech->GetCharacterController();
  const auto& segment = body->Tail().LeftSegments.front();
  int hits = 0;
  brain->onTreadsHitPlayer.Add(ListenerOwner::Forever(), [&] { ++hits; });
  // Sets the speed, reports a touch and returns the health lost. The damage is applied inside the
  // handler, so no frame has to pass between the two readings.
  const auto touchAt = [&](float speedPercent) {
    body->Tail().MovementVector = {0.0f, speedPercent};
    const float before = Duzu9000::i->GetHealth();
    brain->HandleTreadTrigger(controller, segment);
    return before - Duzu9000::i->GetHealth();
  };
  EXPECT_EQ(touchAt(0.33f), 0.0f);
  EXPECT_EQ(hits, 0);
  const float skidBefore = IBoardMechHitReceiver::lastPlayerSkidTimestamp;
  EXPECT_GT(touchAt(0.34f), 0.0f);
  EXPECT_EQ(hits, 1);
  EXPECT_GT(IBoardMechHitReceiver::lastPlayerSkidTimestamp, skidBefore);
  // A second segment within the second does nothing.
  EXPECT_EQ(touchAt(0.9f), 0.0f);
  EXPECT_EQ(hits, 1);
  // Just over the one-second pause, so the next touch counts again.
  RunSeconds(1.1f);
  EXPECT_GT(touchAt(0.56f), 0.0f);
  EXPECT_EQ(hits, 2);
}

TEST_F(BoardMechRigTest, TreadsKillAnyEnemyTheyTouchWhateverTheirSpeed) {
  LoadObjects(R"({"name": "Turret under tread", "template": "@templates/enemies/owl_turret",
                  "position": [70, 0, -20]})");
  RunFrames(2);
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<OwlTurretBrain> turret = Find<OwlTurretBrain>("Turret under tread");
  const Ref<Collider> shell = turret->FindInChildren<Collider>();
  ASSERT_TRUE(shell);
  // At a standstill, a speed at which the mech would not be hurt, the enemy is defeated all the
  // same.
  body->Tail().MovementVector = Vec2();
  brain->HandleTreadTrigger(shell, body->Tail().LeftSegments.front());
  EXPECT_TRUE(turret->IsDefeated());
}

TEST_F(BoardMechRigTest, OnlyTheFrontOfATreadSmashesAProp) {
  // Boots again with a prop beside the rig; the brain, the prop and the tail are fetched after
  // this, so they belong to the new scene.
  Boot(R"(, {"name": "Prop under test", "position": [60, 1, 0],
            "components": {"BoardMechDestructible": {"chunkRbs": ["Piece"]}},
            "children": [{"name": "Piece", "components": {"RigidBody": {"isKinematic": true},
                          "BoxCollider": {"size": [2, 2, 2]}}}]})");
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<BoardMechDestructible> prop = Find<BoardMechDestructible>("Prop under test");
  const Ref<Collider> piece = Find<Collider>("Prop under test/Piece");
  // A copy, so its place along the spline can be changed freely without moving the real segment.
  auto segment = body->Tail().LeftSegments.front();
  // The place runs from 0 to 1 along the spline. A segment at 0.6 leaves the prop whole, while one
  // at 0.5 still breaks it.
  segment.SplineT = 0.6f;
  brain->HandleTreadTrigger(piece, segment);
  EXPECT_FALSE(prop->IsShattered());
  segment.SplineT = 0.5f;
  brain->HandleTreadTrigger(piece, segment);
  EXPECT_TRUE(prop->IsShattered());
  // The piece flies off as debris and the prop dissolves away.
  EXPECT_FALSE(prop->chunkRbs.front()->IsKinematic());
  EXPECT_EQ(piece->GetSceneObject()->GetLayer(), 9);
  // The prop switches itself off once it has dissolved, which has to happen within four seconds.
  ASSERT_TRUE(RunUntil([&] { return !prop->GetSceneObject()->IsActiveSelf(); }, 4.0f));
}

// The first hit lands at once, the second comes after 1.0 s and is too early, and the third comes
// after 1.3 s and lands, so the cooldown lies between those two times. A blocked hit costs no
// health and raises no event either.
TEST_F(BoardMechRigTest, TheLaserHurtsTheMechAtMostOnceInItsCooldown) {
  const Ref<BoardMechLaser> laser = body->laser;
  int hits = 0;
  laser->onLaserHitMech.Add(ListenerOwner::Forever(), [&] { ++hits; });
  const auto damageTaken = [&] {
    const float before = Duzu9000::i->GetHealth();
    laser->DamageMechFromLaser();
    return before - Duzu9000::i->GetHealth();
  };
  EXPECT_GT(damageTaken(), 0.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(damageTaken(), 0.0f);
  EXPECT_EQ(hits, 1);
  RunSeconds(0.3f);
  EXPECT_GT(damageTaken(), 0.0f);
  EXPECT_EQ(hits, 2);
}

// Puts a wide block between the boss and the target of the sweep, 60 m across, so that the beam
// meets it wherever the narrow sweep has got to.
TEST_F(BoardMechRigTest, AnObstacleInTheBeamTakesTheBurnAndShieldsTheMech) {
  Boot(R"(, {"name": "Shield under test", "position": [40, 5, 25], "layer": "ExteriorFixed",
            "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": [60, 10, 2]},
                           "BoardMechDestructible": {}}})");
  const Ref<BoardMechLaser> laser = body->laser;
  auto sweep = std::make_shared<BoardMechBody::LaserSweepTask>();
  sweep->target = kPosition + Vec3(0, 0, 40);
  sweep->sweepDirection = -1;
  sweep->sweepRadius = 5.0f;
  sweep->sweepDuration = 3.0f;
  body->LaserSweep(sweep);
  RunSeconds(1.0f);
  // The block is centred at z = 25 and is 2 m deep, so the face towards the boss is at z = 24,
  // well short of the target behind it.
  EXPECT_NEAR(laser->GetLaserTarget().GetPosition().z, 24.0f, 0.1f) << "it burns on the obstacle";
  // The damager is off while something else takes the beam, so the mech is not hurt behind cover.
  // The particles likewise change from those of the ground to those of an obstacle.
  EXPECT_FALSE(laser->mechDamager->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(laser->hitObstacleParticles.front()->emissionEnabled);
  EXPECT_FALSE(laser->hitGroundParticles.front()->emissionEnabled);
}

}  // namespace
}  // namespace vp
