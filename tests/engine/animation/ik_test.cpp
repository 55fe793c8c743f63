/*
 * Checks the solvers that turn bones so that the end of a limb reaches a goal or a head faces it.
 * Both fixtures load a rig and switch its solver off, so that frames leave the pose alone and a
 * test decides when Solve runs. Between solves a test restores the default pose where a result
 * must not depend on the one before. Results are judged by where the last bone ends up or points,
 * by the hinge limits and by the absence of allocations.
 */
#include "engine/animation/ik/chain_solver.h"
#include "engine/animation/ik/hinge_limit.h"
#include "engine/animation/ik/look_at_solver.h"
#include "engine/animation/ik/three_bone_solver.h"
#include "engine/scene/prelude.h"
#include "support/world_test.h"

namespace vp {
namespace {

// Holds the arm from the template. Its first joint sits at the origin and it reaches 3 m, as the
// test of distant goals shows, so goals can be given as plain world positions.
class IkTest : public WorldTest {
 protected:
  IkTest() {
    LoadObjects(R"({"template": "@templates/animation/arm"})");
    chain = Find<ChainSolver>("Arm");
    chain->SetEnabled(false);
  }

  // Solves from the default pose and returns where the last bone ends up. Restoring comes after
  // the target is moved and before the solve, so one goal cannot help or hinder the next.
  Vec3 SolveFor(Vec3 goal) {
    chain->target->SetPosition(goal);
    chain->RestoreDefaultPose();
    chain->Solve();
    for (const auto hinge : chain->FindAllInChildren<HingeLimit>()) {
      const Quat rotation = hinge->GetTransform()->GetLocalRotation();
      // Measures the angle about the hinge, clamps it and rebuilds the rotation from it. The two
      // match if the angle is in range and the joint has no turn about another axis, so this one
      // comparison checks both.
      const float allowed = Math::Clamp(hinge->AngleOf(rotation), hinge->min, hinge->max);
      EXPECT_TRUE(IsNear(rotation, hinge->RotationAt(allowed)));
    }
    return chain->bones.back()->GetPosition();
  }

  Ref<ChainSolver> chain;
};

TEST_F(IkTest, AChainReachesWithinAMillimetreAndKeepsItsLimits) {
  // The first two lie along the straight chain, where no joint has any leverage.
  for (const Vec3 goal : {Vec3(0, 0, 2), {0, 0, -2}, {1, 1, 1}, {-2, 0.5f, -1}, {0, 2.9f, 0}}) {
    EXPECT_TRUE(IsNear(SolveFor(goal), goal));
  }
  for (int i = 0; i < 300; ++i) {
    const auto share = static_cast<float>(i) / 300.0f;
    // Spreads 300 directions around the base, at distances from 1.5 m to just under the full reach
    // of 3 m: the last share is 299 / 300, which gives 2.995 m.
    const Vec3 goal = Quat::Euler(i * 37.0f, i * 101.0f, 0) * Vec3(0, 0, 1.5f + 1.5f * share);
    EXPECT_TRUE(IsNear(SolveFor(goal), goal));
  }
  chain->RestoreDefaultPose();
  EXPECT_EQ(CountAllocations([&] { chain->Solve(); }), 0);
}

TEST_F(IkTest, AChainStaysFiniteForGoalsOutOfReach) {
  // Stretches the arm towards the goal. The looser tolerance of 3 cm allows for a chain that comes
  // close to straight without quite being so.
  EXPECT_TRUE(IsNear(SolveFor({100, 0, 0}), {3, 0, 0}, 0.03f));
  EXPECT_TRUE(SolveFor(Vec3::Zero()).IsFinite());
  // The square of 1e30 is beyond the range of a float, so a length taken in the plain way would
  // become infinite and spread into the rotations.
  EXPECT_TRUE(SolveFor({1e30f, 0, 0}).IsFinite());
}

TEST_F(IkTest, ThreeBonesAreSolvedExactlyAfterEveryFrame) {
  // The chain solver on the same object is still off, so the bones have one solver to obey. This
  // one is never told to solve; running a frame is enough.
  const auto solver = chain->AddComponent<ThreeBoneSolver>();
  solver->bones = {chain->bones[0], chain->bones[1], chain->bones[2]};
  for (const Vec3 goal : {Vec3(0, 0, 1.5f), {1, 1, -0.5f}, {0, 9, 0}}) {
    solver->goalPosition = goal;
    RunFrames();
    // Two lengths of 1 m reach 2 m at most. The goal at height 9 is out of reach, so the tip has
    // to stop at height 2 on the line to it.
    EXPECT_TRUE(IsNear(solver->bones[2]->GetPosition(), ClampLength(goal, 2.0f)));
  }
}

TEST_F(IkTest, AHingeClampsToTheNearerEndAndDropsOtherTurns) {
  const auto elbow = chain->bones[1];
  // The hinge runs from 0 to 120 degrees. 200 is 80 away from 120 but 160 from 0 going round, so
  // it ends at 120; reading it as -160 and clamping plainly would give 0. -40 is nearer to 0, and
  // 50 is in range and stays.
  for (const auto [given, kept] : {std::pair(200.0f, 120.0f), {-40.0f, 0.0f}, {50.0f, 50.0f}}) {
    // The further 20 degrees about y are a turn the hinge does not allow, and they must be gone
    // after Apply.
    elbow->SetLocalRotation(Quat::AngleAxis(given, Vec3::Right()) * Quat::Euler(0, 20, 0));
    elbow->FindComponent<HingeLimit>()->Apply();
    EXPECT_TRUE(IsNear(elbow->GetLocalRotation(), Quat::AngleAxis(kept, Vec3::Right())));
  }
}

class LookAtTest : public WorldTest {
 protected:
  // A spine of three bones rising 1 m each, its head facing +z, bent a little at rest.
  LookAtTest() {
    LoadObjects(R"({
      "name": "Spine",
      "components": {"LookAtSolver": {"bones": ["#Root", "#Middle", "#Head"], "target": "Target"}},
      "children": [
        {"name": "Target", "position": [0, 3, 10]},
        {"name": "Root", "rotation": [10, 0, 0], "children": [{
          "name": "Middle", "position": [0, 1, 0], "rotation": [0, 15, 0],
          "children": [{"name": "Head", "position": [0, 1, 0], "rotation": [-10, -15, 0]}]
        }]}
      ]
    })");
    solver = Find<LookAtSolver>("Spine");
    solver->SetEnabled(false);
    head = solver->bones.back();
  }

  /// Degrees between the head's facing and the line from it to the goal.
  float Miss() const {
    return Angle(head->GetForward(), solver->target->GetPosition() - head->GetPosition());
  }

  Ref<LookAtSolver> solver;
  Ref<Transform> head;
};

TEST_F(LookAtTest, OneSolveFacesTheGoalAndTheDefaultPoseComesBackExactly) {
  std::vector<Quat> rest;
  for (const auto bone : solver->bones) rest.push_back(bone->GetLocalRotation());
  const Vec3 ahead = head->GetPosition() + head->GetForward() * 10.0f;
  for (const Vec3 axis : {Vec3::Up(), Vec3::Right(), Vec3(1, 1, 0).Normalized()}) {
    // Puts the goal 10 m from the head, 30 degrees off its facing. The three axes lie across that
    // facing, so the whole angle shows up in Miss.
    solver->target->SetPosition(head->GetPosition() +
                                Quat::AngleAxis(30.0f, axis) * (ahead - head->GetPosition()));
    EXPECT_NEAR(Miss(), 30.0f, 0.01f);
    solver->Solve();
    EXPECT_LT(Miss(), 1.0f);
    // Every bone took part of the turn.
    for (size_t i = 0; i < rest.size(); ++i) {
      EXPECT_FALSE(IsNear(solver->bones[i]->GetLocalRotation(), rest[i]));
    }
    solver->RestoreDefaultPose();
    for (size_t i = 0; i < rest.size(); ++i) {
      // Compared exactly and not nearly: a small error left by a restore would add up over many
      // frames.
      EXPECT_TRUE(solver->bones[i]->GetLocalRotation().ExactlyEquals(rest[i]));
    }
  }
  EXPECT_EQ(CountAllocations([&] { solver->Solve(); }), 0);
}

TEST_F(LookAtTest, WeightsAndTheClampLimitWhatEachBoneTurns) {
  solver->target->SetPosition(head->GetPosition() + Vec3(10, 0, 0));
  // Only the head turns.
  solver->weights = {0, 0, 1};
  const Quat root = solver->bones[0]->GetLocalRotation();
  solver->Solve();
  EXPECT_LT(Miss(), 0.01f);
  EXPECT_TRUE(solver->bones[0]->GetLocalRotation().ExactlyEquals(root));
  // Three bones of 5 degrees each cannot face a goal far round.
  solver->RestoreDefaultPose();
  // Empty weights let all three bones take part again, now held back by the limit.
  solver->weights.clear();
  solver->maxDegreesPerBone = 5.0f;
  const float before = Miss();
  solver->Solve();
  // The goal is 90 degrees to the side and 3 * 5 = 15 degrees are gained, leaving about 75. The
  // lower bones also move the head as they turn, which shifts the line to the goal a little; hence
  // the tolerance of 2.
  EXPECT_NEAR(Miss(), before - 15.0f, 2.0f);
}

TEST_F(LookAtTest, DisabledItSolvesOnlyWhenTold) {
  const Quat rest = head->GetLocalRotation();
  solver->target->SetPosition({10, 0, 0});
  RunFrames();
  EXPECT_TRUE(head->GetLocalRotation().ExactlyEquals(rest));
  solver->SetEnabled(true);
  RunFrames();
  EXPECT_LT(Miss(), 1.0f);
}

}  // namespace
}  // namespace vp
