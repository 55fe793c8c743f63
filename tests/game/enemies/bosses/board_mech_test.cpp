#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/ik/look_at_solver.h"
#include "engine/behaviour/behavior_tree_asset.h"
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/content.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/light.h"
#include "engine/render/light_beam_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/layers.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_manager.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/enemies/bosses/boardmech/brain/board_mech_boss_brain.h"
#include "game/enemies/bosses/boardmech/fight/board_mech_boss_sequence.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_destructible.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_head.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_laser.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_mallet_trap.h"
#include "game/enemies/bosses/boardmech/parts/board_mech_weak_spot.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/robots/turret/owl_turret_brain.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "support/game_test.h"

namespace vp {
namespace {

using TaskState = BoardMechBody::TaskState;

/// The boss's template at (40, 0, 0), facing +z, over a floor that counts as its ground.
class BoardMechRigTest : public GameTest {
 protected:
  static constexpr Vec3 kPosition{40.0f, 0.0f, 0.0f};

  void SetUp() override { Boot(); }

  void Boot(std::string extra = {}) {
    BootWith(fmt::format(
        R"({{"name": "Mech arena floor", "position": [40, -0.5, 0], "layer": "ExteriorFixed",
            "components": {{"BoxCollider": {{"size": [160, 1, 160]}}}}}},
          {{"name": "Boss under test", "template": "@templates/enemies/bosses/board_mech",
            "position": [40, 0, 0],
            "components": {{"BoardMechBody": {{"groundColliders": ["#Mech arena floor:BoxCollider"]}}}}}}{})",
        extra));
    body = Find<BoardMechBody>("Boss under test");
    RunFrames(2);
  }

  /// Every blend amount, which the routines must keep finite.
  bool AmountsAreFinite() const {
    for (const float amount : {body->PosedAmount, body->AssembledAmount, body->SwingProgress,
                               body->StunnedAmount, body->StunnedPoseProgress}) {
      if (!std::isfinite(amount)) return false;
    }
    return body->Head()->GetRotation().IsFinite();
  }

  Ref<BoardMechBody> body;
};

TEST_F(BoardMechRigTest, ASwingJoinsTheHandsSwingsOnceAndTakesTheMalletApart) {
  auto swing = std::make_shared<BoardMechBody::SwingMalletTask>();
  swing->target = kPosition + Vec3(0, 0, 25);
  body->TriggerSwing(swing);
  EXPECT_EQ(body->GetActiveUpperBodyTask(), swing);
  bool malletShown = false;
  float lastProgress = 0.0f;
  bool progressOnlyRose = true;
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
  EXPECT_EQ(body->SwingProgress, 1.0f);
  EXPECT_EQ(body->AssembledAmount, 0.0f);
  EXPECT_EQ(body->PosedAmount, 0.0f);
  EXPECT_TRUE(AmountsAreFinite());
  RunFrames(2);
  EXPECT_FALSE(body->MalletCollider->GetSceneObject()->IsActiveSelf());
}

TEST_F(BoardMechRigTest, PhasesOfNoLengthEndAtOnceInsteadOfBreakingTheRig) {
  body->SwingToPoseDur = 0.0f;
  body->PoseAssembleDur = 0.0f;
  body->PoseDisassembleDur = 0.0f;
  body->PoseToNormalDur = 0.0f;
  auto swing = body->TriggerSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  ASSERT_TRUE(RunUntil([&] { return !swing->IsRunning(); }, 5.0f));
  RunFrames(3);
  EXPECT_TRUE(AmountsAreFinite());
  for (const BoardMechBody::ArmController* arm : {&body->LeftArm(), &body->RightArm()}) {
    for (const Ref<Transform>& joint : arm->allJoints) EXPECT_TRUE(joint->GetRotation().IsFinite());
  }
}

TEST_F(BoardMechRigTest, AFailedSwingStopsShortAndDropsTheBossOntoItsHandsUntilItRecovers) {
  // A swing curve that never reaches the stopping point still ends its swing after its duration.
  body->SwingProgressCurve = Curve::Constant(0.0f, 1.0f, 0.2f);
  auto failed = body->TriggerFailedSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  ASSERT_TRUE(RunUntil([&] { return !failed->IsRunning(); }));
  EXPECT_EQ(failed->state, TaskState::Success);
  EXPECT_EQ(body->StunnedAmount, 1.0f);
  EXPECT_EQ(body->StunnedPoseProgress, 1.0f);
  EXPECT_EQ(body->PosedAmount, 1.0f);
  EXPECT_EQ(body->SwingProgress, 1.0f);
  EXPECT_LT(body->AssembledAmount, 1e-4f);
  // Stunned, the climb holds are out and the hands settle on the ground.
  RunSeconds(1.0f);
  EXPECT_TRUE(body->StumClimbColliders.front()->GetSceneObject()->IsActiveSelf());
  EXPECT_GT(body->LeftArm().groundedBlend, 0.9f);

  auto recover = body->TriggerStunnedRecover();
  ASSERT_TRUE(RunUntil([&] { return !recover->IsRunning(); }));
  EXPECT_NEAR(body->StunnedAmount, 0.0f, 1e-4f);
  EXPECT_NEAR(body->PosedAmount, 0.0f, 1e-4f);
  EXPECT_NEAR(body->StunnedStruggleAmount, 0.0f, 1e-4f);
  RunFrames(2);
  EXPECT_FALSE(body->StumClimbColliders.front()->GetSceneObject()->IsActiveSelf());
  EXPECT_LT(body->LeftArm().groundedBlend, 0.05f);
  EXPECT_TRUE(AmountsAreFinite());
}

TEST_F(BoardMechRigTest, StunnedTheBossOffersTheMechAWalkUpOntoItsBackWithinReachOfTheSpots) {
  body->SwingProgressCurve = Curve::Constant(0.0f, 1.0f, 0.2f);
  auto failed = body->TriggerFailedSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  ASSERT_TRUE(RunUntil([&] { return !failed->IsRunning(); }));
  RunSeconds(1.0f);
  const Ref<Transform> deck = body->StumClimbColliders.front()->GetTransform();
  const Vec3 centre = deck->GetPosition();
  const float slopeCos = Math::Cos(45.0f * Math::kDegToRad);
  // From the floor behind and beside the boss, a walk towards the deck finds ground of the boss
  // under every stride, never steeper than a mech can walk and never dropping back.
  for (const Vec3 side : {Vec3::Back(), Vec3::Left(), Vec3::Right()}) {
    SCOPED_TRACE(fmt::format("from {} {}", side.x, side.z));
    float height = 0.0f;
    for (float out = 18.0f; out >= 0.0f; out -= 0.5f) {
      const Vec3 above = centre + side * out + Vec3::Up() * 20.0f;
      const RayHit hit =
          Physics::Raycast({above, Vec3::Down()}, 40.0f, LayerMask::All(), Triggers::Ignore);
      ASSERT_TRUE(hit);
      if (out < 14.0f) {
        EXPECT_TRUE(hit.collider->GetTransform()->IsChildOf(body->GetTransform())) << out;
      }
      EXPECT_GE(hit.normal.y, slopeCos) << out;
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
    EXPECT_LT(Vec3(p.x - centre.x, 0.0f, p.z - centre.z).Length(), 5.0f);
  }
}

TEST_F(BoardMechRigTest, ASwingDuringASweepAbortsTheSweepAndItsAbortStopsTheLaser) {
  auto sweep = std::make_shared<BoardMechBody::LaserSweepTask>();
  sweep->target = kPosition + Vec3(0, 0, 40);
  sweep->sweepDirection = 1;
  sweep->sweepRadius = 100.0f;
  sweep->sweepDuration = 3.0f;
  body->LaserSweep(sweep);
  RunSeconds(0.5f);
  ASSERT_TRUE(body->laser->IsLasering());
  std::vector<TaskState> seen;
  sweep->onFinish.push_back([&](BoardMechBody::BodyTask&, TaskState state) {
    seen.push_back(state);
    // The abort callbacks, the laser's stop among them, ran before the finish callbacks.
    EXPECT_FALSE(body->laser->IsLasering());
  });
  body->TriggerSwing(std::make_shared<BoardMechBody::SwingMalletTask>());
  EXPECT_EQ(seen, std::vector<TaskState>{TaskState::Aborted});
  EXPECT_TRUE(sweep->coroutine.IsStopped());
  RunSeconds(0.5f);
  EXPECT_FALSE(body->laser->IsLasering());
}

TEST_F(BoardMechRigTest, TheCollapseNeverFinishesAndTheCalmingRunsFromWhereItIs) {
  auto collapse = body->EnterTanksDestroyedState();
  RunSeconds(body->CollapseDuration + 0.5f);
  EXPECT_EQ(collapse->state, TaskState::Running);
  EXPECT_EQ(body->GetActiveUpperBodyTask(), collapse);
  EXPECT_NEAR(body->DefeatedAmount, 1.0f, 1e-4f);

  body->ReduceDestroyedMotion();
  RunSeconds(1.0f);
  const float halfWay = body->DefeatedMotionReductionAmount;
  EXPECT_NEAR(halfWay, 0.5f, 0.03f);
  body->RestoreDestroyedMotion();
  RunSeconds(2.0f * halfWay - 0.1f);
  EXPECT_GT(body->DefeatedMotionReductionAmount, 0.0f);
  RunSeconds(0.2f);
  EXPECT_EQ(body->DefeatedMotionReductionAmount, 0.0f);
  EXPECT_TRUE(AmountsAreFinite());
}

TEST_F(BoardMechRigTest, TheHeadTurnsToItsLookTarget) {
  const Vec3 goal = body->Head()->GetPosition() + Vec3(30, 0, 30);
  body->lookTarget = goal;
  RunSeconds(3.0f);
  const Vec3 toGoal = goal - body->Head()->GetPosition();
  EXPECT_LT(Angle(body->Head()->GetForward(), toGoal), 3.0f);
}

TEST_F(BoardMechRigTest, TheRowsRunBySteeringAndTheSlowerOneLifts) {
  BoardMechBody::TailController& tail = body->Tail();
  const float step = Time::GetPhysicsStep();
  const float full = tail.MaxSpeed * step;
  const struct {
    float turn;
    float forward;
    float left;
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
  BoardMechBody::TailController::TailSegment& last = tail.LeftSegments.back();
  const float length = tail.TailSpline->GetTotalDistTraveled();
  last.SplineDist = length - 0.01f;
  tail.MovementVector = {0, 1};
  tail.Update();
  EXPECT_LT(last.SplineDist, 0.2f);
  EXPECT_LT(last.SplineT, 0.05f);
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
  RunSeconds(0.5f);
  body->SetEnabled(false);
  const int idle = CountAllocations([] { RunFrames(100); });
  body->SetEnabled(true);
  RunFrames(1);
  EXPECT_LE(CountAllocations([] { RunFrames(100); }), idle);
}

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
  RunSeconds(1.4f);
  const Vec3 middle = laser->GetLaserTarget().GetPosition();
  // The end point burns on the floor, moving across from one side to the other.
  EXPECT_NEAR(middle.y, 0.0f, 0.05f);
  EXPECT_GT(Distance(start, middle), 5.0f);
  const Ref<Transform> beam = laser->scalableBeamRoot;
  EXPECT_NEAR(beam->GetLocalScale().z, Distance(laser->laserOrigin->GetPosition(), middle), 0.5f);
  ASSERT_TRUE(RunUntil([&] { return !sweep->IsRunning(); }, 3.0f));
  EXPECT_EQ(sweep->state, TaskState::Success);
  EXPECT_FALSE(laser->IsLasering());
  EXPECT_FALSE(laser->mechDamager->GetSceneObject()->IsActiveSelf());
}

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
  EXPECT_GT(spotlight->spotAngle, 0.9f);
}

TEST_F(BoardMechRigTest, EmotionsColourTheEyeLightAndBeamButInactiveOnlySwitchesOff) {
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<BoardMechHead> head = body->headController;
  int told = 0;
  brain->onEmotionUpdate.Add(ListenerOwner::Forever(),
                             [&](BoardMechBossBrain::Emotion) { ++told; });
  brain->SetEmotionState(BoardMechBossBrain::Emotion::Inactive);
  EXPECT_EQ(told, 0) << "already inactive";
  head->isSpotlightEnabled = true;
  brain->SetEmotionState(BoardMechBossBrain::Emotion::AttackingPlayer);
  EXPECT_EQ(told, 1);
  const Color angry = head->emotionEyeColors[2];
  EXPECT_EQ(head->spotlight->color, angry);
  EXPECT_EQ(head->spotlightBeam->GetColor(), angry);
  brain->SetEmotionState(BoardMechBossBrain::Emotion::Inactive);
  EXPECT_FALSE(head->isSpotlightEnabled);
  EXPECT_EQ(head->spotlight->color, angry);
  RunFrames();
  // The beam follows the light's cone.
  EXPECT_EQ(head->spotlightBeam->GetAngle(), head->spotlight->spotAngle);
}

TEST_F(BoardMechRigTest, TheWayInOpensStepByStep) {
  const Ref<BoardMechHead> head = body->headController;
  // The inner detector means nothing before the slider has opened.
  head->playerEnterHeadDetector->InvokeOnPlayerEnter();
  head->EnablePlayerEntry();
  EXPECT_FALSE(head->headVolumeBlocker->GetSceneObject()->IsActiveSelf());
  head->playerEnterHeadDetector->InvokeOnPlayerEnter();
  EXPECT_FALSE(head->HasPlayerEntered());
  const float sliderStart = head->entrancePlugSlider->GetLocalPosition().y;
  head->entrancePlugDetector->InvokeOnPlayerEnter();
  EXPECT_TRUE(head->IsEntranceSliderOpen());
  RunSeconds(1.2f);
  EXPECT_NEAR(head->entrancePlugSlider->GetLocalPosition().y, sliderStart + 1.0f, 1e-3f);
  head->playerEnterHeadDetector->InvokeOnPlayerEnter();
  EXPECT_TRUE(head->HasPlayerEntered());

  head->entrancePlugKey->OnPlugTwist.Raise();
  EXPECT_TRUE(head->IsDoorOpen());
  RunSeconds(1.0f);
  EXPECT_TRUE(head->zaduvaConfrontationEnableParent->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(head->doorRoot->FindInChildren<Collider>()->IsEnabled());
}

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

TEST_F(BoardMechRigTest, AWeakSpotBreaksAtItsFifthPunchOnceItsGuardIsDown) {
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<BoardMechWeakSpot> spot = brain->weakSpots.front();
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
  spot->CheckEnableForcefield();
  EXPECT_FALSE(spot->IsForceFieldEnabled());
  EXPECT_FALSE(spot->forceField->GetSceneObject()->IsActiveSelf());

  int broken = -1;
  brain->onWeakSpotBroken.Add(ListenerOwner::Forever(),
                              [&](BoardMechWeakSpot&, int intact) { broken = intact; });
  // Another collider does nothing; a second punch within the lock-out is ignored.
  spot->ReceivePunch(body->MalletCollider);
  spot->ReceivePunch(glove);
  RunSeconds(0.1f);
  spot->ReceivePunch(glove);
  EXPECT_EQ(spot->GetRemainingHealth(), 4);
  for (int i = 0; i < 2; ++i) {
    RunSeconds(0.3f);
    spot->ReceivePunch(glove);
  }
  EXPECT_TRUE(spot->damageStateRoots[3]->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(spot->damageStateRoots[0]->GetSceneObject()->IsActiveSelf());
  for (int i = 0; i < 2; ++i) {
    RunSeconds(0.3f);
    spot->ReceivePunch(glove);
  }
  EXPECT_FALSE(spot->IsIntact());
  EXPECT_EQ(broken, 2);
  EXPECT_EQ(brain->GetNumIntactWeakSpots(), 2);
  for (const Ref<Transform>& model : spot->damageStateRoots) {
    EXPECT_FALSE(model->GetSceneObject()->IsActiveSelf());
  }
  EXPECT_FALSE(spot->collisionRoot->GetSceneObject()->IsActiveSelf());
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
    EXPECT_TRUE(Layers::Collide(hits->GetSceneObject()->GetLayer(), gloveLayer))
        << spot->GetSceneObject()->GetName();
  }
}

TEST_F(BoardMechRigTest, TheGuardsComeBackEachAtItsOwnPostOnTheBoard) {
  // Each guard comes back at its own post above its spot, wherever the boss has turned since.
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  body->CharacterRoot->SetRotation(Quat::Euler({0.0f, 70.0f, 0.0f}));
  RunFrames(2);
  brain->RespawnBackboardEnemies();
  const Ref<Transform> board = body->backBoardRoot;
  for (size_t i = 0; i < brain->weakSpots.size(); ++i) {
    const Ref<Transform> turret = brain->weakSpots[i]->protectorTurret->GetTransform();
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

TEST_F(BoardMechRigTest, TreadsHurtAndPushTheMechOnlyAtSpeedAndOnceASecond) {
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<Collider> controller = mech->GetCharacterController();
  const auto& segment = body->Tail().LeftSegments.front();
  int hits = 0;
  brain->onTreadsHitPlayer.Add(ListenerOwner::Forever(), [&] { ++hits; });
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
  body->Tail().MovementVector = Vec2();
  brain->HandleTreadTrigger(shell, body->Tail().LeftSegments.front());
  EXPECT_TRUE(turret->IsDefeated());
}

TEST_F(BoardMechRigTest, OnlyTheFrontOfATreadSmashesAProp) {
  Boot(R"(, {"name": "Prop under test", "position": [60, 1, 0],
            "components": {"BoardMechDestructible": {"chunkRbs": ["Piece"]}},
            "children": [{"name": "Piece", "components": {"RigidBody": {"isKinematic": true},
                          "BoxCollider": {"size": [2, 2, 2]}}}]})");
  const Ref<BoardMechBossBrain> brain = body->FindComponent<BoardMechBossBrain>();
  const Ref<BoardMechDestructible> prop = Find<BoardMechDestructible>("Prop under test");
  const Ref<Collider> piece = Find<Collider>("Prop under test/Piece");
  auto segment = body->Tail().LeftSegments.front();
  segment.SplineT = 0.6f;
  brain->HandleTreadTrigger(piece, segment);
  EXPECT_FALSE(prop->IsShattered());
  segment.SplineT = 0.5f;
  brain->HandleTreadTrigger(piece, segment);
  EXPECT_TRUE(prop->IsShattered());
  // The piece flies off as debris and the prop dissolves away.
  EXPECT_FALSE(prop->chunkRbs.front()->IsKinematic());
  EXPECT_EQ(piece->GetSceneObject()->GetLayer(), 9);
  ASSERT_TRUE(RunUntil([&] { return !prop->GetSceneObject()->IsActiveSelf(); }, 4.0f));
}

/// The boss running a tree of its own tasks, given as JSON.
class BoardMechTreeTest : public BoardMechRigTest {
 protected:
  void RunTree(std::string_view variables, std::string_view root) {
    Content::AddMemoryFile("trees/board_mech_under_test.json",
                           fmt::format(R"({{"class": "BehaviorTreeAsset", "variables": [{}],
                                           "root": {}}})",
                                       variables, root));
    brain = body->FindComponent<BoardMechBossBrain>();
    brain->RunBehavior(Content::Load<BehaviorTreeAsset>("trees/board_mech_under_test"));
  }

  template <class T>
  T Variable(std::string_view name) const {
    return brain->behaviorRunner->GetVariable(name)->Get<T>();
  }

  Ref<BoardMechBossBrain> brain;
};

TEST_F(BoardMechTreeTest, TheSameAttackIsNeverChosenTwiceInARow) {
  brain = body->FindComponent<BoardMechBossBrain>();
  brain->SetAttackEnabled(BoardMechBossBrain::AttackType::Mallet, false);
  brain->SetAttackEnabled(BoardMechBossBrain::AttackType::Laser, false);
  RunTree(
      R"({"name": "Chosen", "kind": "Int", "value": -1}, {"name": "Count", "kind": "Int", "value": 0})",
      R"({"class": "Repeater", "repeatForever": true, "children": [
               {"class": "Sequence", "children": [
                 {"class": "BtbmTask_ChooseAttack", "chosenAttack": {"var": "Chosen"}},
                 {"class": "SetInt", "variable": {"var": "Count"}, "value": 1, "add": true}]}]})");
  RunFrames(20);
  EXPECT_EQ(Variable<int>("Chosen"), 1) << "the dash";
  EXPECT_EQ(Variable<int>("Count"), 1);
  brain->SetAttackEnabled(BoardMechBossBrain::AttackType::Laser, true);
  RunFrames(5);
  EXPECT_GE(Variable<int>("Count"), 2);
  EXPECT_NE(Variable<int>("Chosen"), -1);
}

TEST_F(BoardMechTreeTest, AWalkThatTimesOutStillSucceeds) {
  RunTree(
      R"({"name": "Goal", "kind": "Vector3", "value": [40, 0, 150]}, {"name": "Done", "kind": "Bool", "value": false})",
      R"({"class": "Sequence", "children": [
               {"class": "BtbmTask_GoToTarget", "target": {"var": "Goal"}, "timeoutDuration": 2},
               {"class": "SetBool", "variable": {"var": "Done"}, "value": true}]})");
  RunSeconds(1.8f);
  EXPECT_FALSE(Variable<bool>("Done"));
  EXPECT_GT(body->CharacterRoot->GetPosition().z, 1.0f) << "it walked";
  RunSeconds(0.4f);
  EXPECT_TRUE(Variable<bool>("Done"));
  RunFrames(2);
  EXPECT_EQ(body->GetActiveMoveTask(), nullptr) << "its end aborted the walk";
}

TEST_F(BoardMechTreeTest, AnUnusableTargetIsLoggedAndFails) {
  ExpectError("Invalid target none provided to BtbmTask_GoToTarget");
  RunTree(R"({"name": "Goal", "kind": "Transform"})",
          R"({"class": "BtbmTask_GoToTarget", "target": {"var": "Goal"}})");
  RunFrames(3);
  EXPECT_EQ(brain->behaviorRunner->GetExecutionStatus(), BehaviorTreeStatus::Failure);
}

TEST_F(BoardMechTreeTest, AMalletTrapAheadStunsTheBossOnItAndABrokenSpotGetsItUp) {
  const Vec3 mech = VPGlobals::GetMech()->motionRoot->GetPosition();
  // The boss 45 m from the mech, facing it, with a trap in between.
  const Ref<Transform> boss = Find<Transform>("Boss under test");
  boss->SetPosition(Vec3(mech.x, 0.0f, mech.z) + Vec3(0, 0, -45));
  LoadObjects(fmt::format(
      R"({{"name": "Trap under test", "position": [{}, 0, {}],
          "components": {{"RigidBody": {{"isKinematic": true}}, "BoxCollider": {{"size": [3, 3, 3]}},
                          "BoardMechMalletTrap": {{"visuals": "Cubes"}}}},
          "children": [{{"name": "Cubes", "components": {{"MalletTrapVisuals": {{}}}}}}]}})",
      mech.x, mech.z - 20.0f));
  const Ref<BoardMechMalletTrap> trap = Find<BoardMechMalletTrap>("Trap under test");
  RunTree(R"({"name": "Trap", "kind": "Object"})",
          R"({"class": "Selector", "abort": "LowerPriority", "children": [
               {"class": "Sequence", "abort": "LowerPriority", "children": [
                 {"class": "HasReceivedEvent", "eventName": "TriggerFailedSwingEvent"},
                 {"class": "BtbmTask_StunnedState", "hitMalletTrap": {"var": "Trap"}}]},
               {"class": "BtbmTask_MalletAttack", "outMalletTrap": {"var": "Trap"}}]})");
  ASSERT_TRUE(RunUntil([&] { return trap->IsShattered(); }, 20.0f));
  ASSERT_TRUE(RunUntil([&] { return body->StunnedAmount >= 1.0f; }, 10.0f));
  RunFrames(2);
  const Ref<BoardMechWeakSpot> spot = brain->weakSpots.front();
  EXPECT_FALSE(spot->IsInvulnerable()) << "stunned, its spots are open";
  EXPECT_TRUE(spot->protectorTurret->GetSceneObject()->IsActiveSelf()) << "its guard is back";
  // A broken spot gets it up three seconds later.
  spot->SetHealth(0);
  RunSeconds(2.5f);
  EXPECT_GT(body->StunnedAmount, 0.99f);
  EXPECT_TRUE(brain->weakSpots[1]->IsInvulnerable());
  ASSERT_TRUE(RunUntil([&] { return body->StunnedAmount < 0.01f; }, 10.0f));
}

TEST_F(BoardMechTreeTest, ATwistDuringTheCollapseStillStopsTheCrawlOnceItBegins) {
  LoadObjects(R"({"name": "Crawl path", "template": "@templates/splines/straight",
                  "position": [40, 0, 20], "rotation": [0, 90, 0]})");
  brain = body->FindComponent<BoardMechBossBrain>();
  brain->tanksDestroyedSpline = Find<Curvanta::BezierSpline>("Crawl path");
  body->CollapseDuration = 1.0f;
  RunTree("", R"({"class": "BtbmTask_TankDestroyedState"})");
  RunFrames(3);
  body->headController->entrancePlugKey->OnPlugTwist.Raise();
  ASSERT_TRUE(RunUntil([&] { return body->GetActiveMoveTask() != nullptr; }, 5.0f));
  const BoardMechBody::MoveTaskPtr circling = body->GetActiveMoveTask();
  EXPECT_TRUE(circling->followIndefinitely);
  RunSeconds(1.2f);
  EXPECT_EQ(circling->speedMultiplier, 0.0f);
  EXPECT_EQ(circling->state, TaskState::Aborted);
  // A second twist does nothing more.
  body->headController->entrancePlugKey->OnPlugTwist.Raise();
  RunFrames(2);
  EXPECT_EQ(body->GetActiveMoveTask(), nullptr);
}

TEST_F(BoardMechTreeTest, TheArenaTreeHoldsTheBossForACutsceneAndLetsItGoAfter) {
  LoadObjects(R"({"name": "Arena centre", "position": [0, 0, 60]})");
  brain = body->FindComponent<BoardMechBossBrain>();
  brain->arenaCenter = Find<Transform>("Arena centre");
  brain->RunBehavior(Content::Load<BehaviorTreeAsset>("trees/board_mech_evasion"));
  const auto task = [&] { return brain->behaviorRunner->GetActiveTaskLabel(); };
  RunFrames(3);
  EXPECT_THAT(task(), testing::EndsWith("BtbmTask_SearchForPlayer"));
  brain->SetBehaviorToCutscenePause(true);
  RunFrames(3);
  EXPECT_THAT(task(), testing::EndsWith(" Idle"));
  // Released, the hold ends and the boss goes back to its search.
  brain->SetBehaviorToCutscenePause(false);
  RunFrames(3);
  EXPECT_THAT(task(), testing::EndsWith("BtbmTask_SearchForPlayer"));
}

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
  EXPECT_NEAR(laser->GetLaserTarget().GetPosition().z, 24.0f, 0.1f) << "it burns on the obstacle";
  EXPECT_FALSE(laser->mechDamager->GetSceneObject()->IsActiveSelf());
  EXPECT_TRUE(laser->hitObstacleParticles.front()->emissionEnabled);
  EXPECT_FALSE(laser->hitGroundParticles.front()->emissionEnabled);
}

/// The boss with its fight's sequence beside it; the fight starts itself and is aborted here, so
/// that each test drives one operation.
class BoardMechFightTest : public BoardMechRigTest {
 protected:
  void SetUp() override {
    Boot(R"(, {"name": "Fight under test", "components": {"BoardMechBossSequence": {
                 "bossBrain": "#Boss under test:BoardMechBossBrain",
                 "malletTraps": ["#First trap:BoardMechMalletTrap", "#Second trap:BoardMechMalletTrap"],
                 "dataEater": "#Victory worm:DataEater"}}},
              {"name": "Victory worm", "template": "@templates/enemies/bosses/data_eater", "position": [40, 3, -60]},
              {"name": "First trap", "template": "@templates/enemies/bosses/board_mech_trap", "position": [90, 0, 60], "active": false},
              {"name": "Second trap", "template": "@templates/enemies/bosses/board_mech_trap", "position": [-10, 0, 60], "active": false})");
    fight = Find<BoardMechBossSequence>("Fight under test");
    fight->AbortSequence();
  }

  Ref<BoardMechBossSequence> fight;
};

TEST_F(BoardMechFightTest, TheFightLendsTheGlovesOnlyOnceTheirRoommatesAreBack) {
  using Ability = VPRestrictableAbility;
  EXPECT_FALSE(fight->IsPermitted(Ability::PuppetTool));
  EXPECT_FALSE(fight->IsPermitted(Ability::HackingGloveTool));
  EXPECT_FALSE(fight->IsPermitted(Ability::ElectroBoxingGlove));
  EXPECT_TRUE(fight->IsPermitted(Ability::ShopVacTool));
  fight->isRezovudovRescued = true;
  fight->isZodidaRescued = true;
  EXPECT_TRUE(fight->IsPermitted(Ability::HackingGloveTool));
  EXPECT_TRUE(fight->IsPermitted(Ability::ElectroBoxingGlove));
  EXPECT_FALSE(fight->IsPermitted(Ability::PuppetTool));
}

TEST_F(BoardMechFightTest, BarkCooldownsRunInPauseFriendlyTimeAndMinusOneClearsThem) {
  using Event = BoardMechBossSequence::CombatEvent;
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::DashStart));
  fight->ResetBarkCooldown(Event::DashStart, 1.0f);
  EXPECT_FALSE(fight->IsBarkCooledDown(Event::DashStart));
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::DashHint)) << "each event on its own";
  RunSeconds(1.1f);
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::DashStart));
  fight->ResetBarkCooldown(Event::LaserStart, 60.0f);
  fight->ResetBarkCooldown(Event::LaserStart, -1.0f);
  EXPECT_TRUE(fight->IsBarkCooledDown(Event::LaserStart));
  // An event with no bark container is dropped quietly.
  fight->NoticeEvent(Event::LaserStart);
}

TEST_F(BoardMechFightTest, TheFirstTrapComesBackAtOnceAndTheOthersLater) {
  const Ref<BoardMechMalletTrap> first = fight->malletTraps[0];
  const Ref<BoardMechMalletTrap> second = fight->malletTraps[1];
  fight->SpawnTraps();
  fight->SpawnTraps();
  EXPECT_TRUE(first->isInitialized);
  RunFrames(3);
  EXPECT_TRUE(first->GetSceneObject()->IsActiveSelf());
  EXPECT_FALSE(second->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(BoardMechMalletTrap::allTraps.size(), 2u);
  RunSeconds(10.0f);
  EXPECT_TRUE(second->GetSceneObject()->IsActiveSelf());
}

TEST_F(BoardMechFightTest, WithoutEnemyGroupsTheSpawnLoopSaysSoOnceAndSpawnsNothing) {
  ExpectError("has no enemy groups to spawn");
  fight->StartEnemySpawnLoop();
  RunSeconds(5.0f);
  EXPECT_EQ(CountLogged("has no enemy groups to spawn"), 1);
}

TEST_F(BoardMechFightTest, TheMainframePlugStartsTheVictoryOnceAndOnlyAfterTheTempleBurns) {
  const Ref<PunchOutlet> mainframe = body->headController->mainframePlugKey;
  mainframe->OnPlugTwist.Raise();
  EXPECT_FALSE(fight->HasTriggeredDataEater());
  fight->LaserZaduvaTemple(VPDialogueAction());
  RunSeconds(1.5f);
  mainframe->OnPlugTwist.Raise();
  mainframe->OnPlugTwist.Raise();
  EXPECT_TRUE(fight->HasTriggeredDataEater());
  // After the hacked song the worm charges the head from far off.
  RunSeconds(9.0f);
  const Ref<DataEater> worm = fight->dataEater;
  ASSERT_TRUE(worm->GetActiveMoveTask());
  EXPECT_TRUE(worm->GetActiveMoveTask()->goal.WrapsTransform(body->headController->GetTransform()));
  EXPECT_GT(Distance(worm->GetHead()->GetPosition(), body->Head()->GetPosition()), 300.0f);
}

/// The fight as the game starts it, with no headset, roommates or content dialogue: each wait on
/// them passes at once, and the test plays the dialogue actions and breaks the spots.
class BoardMechFightRoutineTest : public BoardMechRigTest {
 protected:
  void SetUp() override {}

  void BootFight(std::string extra = {}) {
    Boot(R"(, {"name": "Fight under test", "components": {"BoardMechBossSequence": {
                 "bossBrain": "#Boss under test:BoardMechBossBrain",
                 "malletTraps": ["#Only trap:BoardMechMalletTrap"]}}},)" +
         extra + R"(
              {"name": "Only trap", "template": "@templates/enemies/bosses/board_mech_trap", "position": [90, 0, 60]},
              {"name": "Radio under test", "components": {"VPDialogueSource": {}}},
              {"name": "Arena centre under test", "position": [40, 0, 40]})");
    fight = Find<BoardMechBossSequence>("Fight under test");
    radio = Find<VPDialogueSource>("Radio under test");
    // The search, once the boss wakes, circles the arena.
    fight->bossBrain->arenaCenter = Find<Transform>("Arena centre under test");
  }

  void Action(std::string name) const {
    VPDialogueAction action;
    action.outputType = VPDialogueAction::OutputType::CustomString;
    action.functionName = std::move(name);
    radio->ManuallyTriggerDialogueAction(action);
  }

  bool IsTreeHeldByCutscene() const {
    return fight->bossBrain->behaviorRunner->GetVariable("IsPausedByCutscene")->Get<bool>();
  }

  Ref<BoardMechBossSequence> fight;
  Ref<VPDialogueSource> radio;
};

TEST_F(BoardMechFightRoutineTest, TheFightStartsItselfMutesTheMusicAndGivesItBackWhenAborted) {
  BootFight();
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  ASSERT_TRUE(audio);
  EXPECT_EQ(fight->playbackState, VPScriptedSequence::PlaybackState::Playing);
  EXPECT_FLOAT_EQ(audio->baseMusicVolume, 0.2f);
  const Ref<BoardMechMalletTrap> trap = fight->malletTraps.front();
  EXPECT_FALSE(trap->GetSceneObject()->IsActiveSelf()) << "the traps wait for their cue";
  Action("END2_EnableMalletTraps");
  EXPECT_TRUE(trap->isInitialized);
  fight->AbortSequence();
  EXPECT_FLOAT_EQ(audio->baseMusicVolume, 1.0f);
  // The clean-up stops the routine and drops the cues.
  const BoardMechBossSequence::FightPhase phase = fight->phase;
  RunSeconds(3.0f);
  EXPECT_EQ(fight->phase, phase);
}

TEST_F(BoardMechFightRoutineTest, ThePhasesFollowTheRadioTheCutsceneCueAndTheBrokenSpots) {
  using Phase = BoardMechBossSequence::FightPhase;
  BootFight();
  ExpectError("has no enemy groups to spawn");
  // Without a Daverud in a room the walk to the controls is not waited for.
  RunSeconds(3.0f);
  EXPECT_EQ(fight->phase, Phase::RunAndHide);
  EXPECT_FALSE(fight->isZodidaRescued);
  RunSeconds(41.0f);
  EXPECT_TRUE(fight->isZodidaRescued) << "20 s, the radio, 20 s";
  EXPECT_TRUE(fight->isRezovudovRescued);
  RunSeconds(3.5f);
  EXPECT_EQ(fight->phase, Phase::AttackBackPlate);
  EXPECT_EQ(fight->environmentState, BoardMechBossSequence::EnvironmentState::Degrading);
  EXPECT_TRUE(IsTreeHeldByCutscene());
  RunSeconds(2.0f);
  EXPECT_TRUE(IsTreeHeldByCutscene()) << "until the cue";
  Action("END2_EndDeteriorationCutscene");
  RunFrames(2);
  EXPECT_FALSE(IsTreeHeldByCutscene());

  const std::vector<Ref<BoardMechWeakSpot>>& spots = fight->bossBrain->weakSpots;
  ASSERT_EQ(spots.size(), 3u);
  spots[0]->SetHealth(0);
  RunSeconds(18.0f);
  spots[1]->SetHealth(0);
  RunSeconds(2.0f);
  EXPECT_EQ(fight->phase, Phase::AttackBackPlate);
  spots[2]->SetHealth(0);
  RunSeconds(7.0f);
  EXPECT_EQ(fight->phase, Phase::BossIncapacitated);
}

TEST_F(BoardMechFightRoutineTest, TheFightWaitsForTheHeadsetToDockWithItsSonarOn) {
  using Phase = BoardMechBossSequence::FightPhase;
  BootFight(R"(
    {"name": "Headset", "template": "@templates/vehicles/pilotable_headset", "position": [0, 20, 0],
     "components": {"PilotableHeadset": {"coPilots": ["#Zozivo seat:VPNpc", null, null, null]}}},
    {"name": "Zozivo seat", "components": {"VPNpc": {"identity": "Zozivo"}}},
    {"name": "Headset manager", "components": {"PilotableHeadsetManager": {"_pilotableHeadset": "../Headset"}}},
    {"name": "Dock zone", "position": [0, 20, -20], "components": {
      "BoxCollider": {"size": [10, 10, 10], "isTrigger": true},
      "HeadsetDockingController": {"_landingZone": ".", "_dockedParent": "Dock", "_isInMech": false}},
     "children": [{"name": "Dock", "position": [0, -3, -2]}]},)");
  PilotableHeadset& headset = *Find<PilotableHeadset>("Headset");
  EXPECT_TRUE(headset.IsSonarOn());
  RunSeconds(3.0f);
  EXPECT_EQ(fight->phase, Phase::HeadsetRescue);
  EXPECT_TRUE(headset.IsHeadsetOn());

  headset.TeleportToPos({0, 20, 0}, Quat::Identity(), true);
  headset.SetInFlight(true);
  headset.SetSpeed(10.0f, Vec3(0, 0, -10.0f));
  headset.Throttle()->SetThrottleControlAngs(headset.Throttle()->MaxSpeedAngle);
  ASSERT_TRUE(RunUntil([&] { return headset.IsDockedOrDocking(); }, 3.0f));
  EXPECT_EQ(fight->phase, Phase::HeadsetRescue);
  // Once it has landed and the player is out, the fight goes on to the boss's waking.
  ASSERT_TRUE(RunUntil([&] { return fight->phase > Phase::HeadsetRescue; }, 10.0f));
}

TEST_F(BoardMechFightRoutineTest, AMechLostInTheFightComesBackAtTheRespawnFarthestFromTheBoss) {
  using Phase = BoardMechBossSequence::FightPhase;
  // Placed as the arena places its own: the player comes back inside the mech.
  BootFight(R"(
    {"name": "Near respawn", "position": [40, 0, 20], "components": {"VPSpawnPoint": {"spawnConfig": "DataBodyInMech"}}},
    {"name": "Far respawn", "position": [-60, 0, -60], "components": {"VPSpawnPoint": {"spawnConfig": "DataBodyInMech"}}},)");
  fight->fightRespawns = {Find<VPSpawnPoint>("Near respawn"), Find<VPSpawnPoint>("Far respawn")};
  ExpectError("has no enemy groups to spawn");
  ASSERT_TRUE(RunUntil([&] { return fight->phase >= Phase::RunAndHide; }, 10.0f));
  RunSeconds(2.5f);
  EXPECT_EQ(VPSpawnManager::Instance->GetOverrideSpawn(), Find<VPSpawnPoint>("Far respawn"));

  const Ref<VPMech> mech = VPGlobals::GetMech();
  Duzu9000::i->DamageMech(100000);
  ASSERT_EQ(Duzu9000::i->GetHealth(), 0.0f);
  ASSERT_TRUE(RunUntil(
      [&] { return Distance(mech->motionRoot->GetPosition(), Vec3(-60, 0, -60)) < 1.0f; }, 15.0f));
  EXPECT_TRUE(mech->containerRoot->GetSceneObject()->IsActiveSelf());
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
}

class BoardMechArenaTest : public GameTest {};

TEST_F(BoardMechArenaTest, TheFightsRespawnsBringTheMechBack) {
  // A point for the body alone would leave the mech behind where it was lost.
  BootToLevel("scenes/SCN_BoardMechArena");
  const Ref<BoardMechBossSequence> fight = FindInScenes<BoardMechBossSequence>();
  ASSERT_TRUE(fight);
  ASSERT_FALSE(fight->fightRespawns.empty());
  for (const Ref<VPSpawnPoint>& point : fight->fightRespawns) {
    EXPECT_NE(point->GetConfig(), VPSpawnPoint::SpawnConfig::StandaloneDataBody)
        << point->GetSceneObject()->GetName();
  }
}

}  // namespace
}  // namespace vp
