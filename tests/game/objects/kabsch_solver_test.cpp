/*
 * Checks the solver that finds the rotation, scale and shift carrying one set of points onto
 * another. The solver keeps its rotation and scale between calls, so several tests solve twice
 * with one instance and compare what carried over. The two flags of SolveKabsch select rotation
 * and scale, in that order.
 */
#include "game/objects/grabbing/kabsch_solver.h"

#include <cmath>

#include "support/world_test.h"

namespace vp {
namespace {

const std::vector<Vec3> kAxes = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};

// Rotates and scales about the origin, not about the centroid, so the centroid of the set moves
// along with its points.
std::vector<Vec3> Turned(Quat rotation, const std::vector<Vec3>& points, float scale = 1.0f) {
  std::vector<Vec3> turned;
  for (Vec3 point : points) turned.push_back(rotation * point * scale);
  return turned;
}

/// How far apart two rotations are, as quaternions (either sign).
float Gap(Quat a, Quat b) { return 1.0f - std::abs(Dot(a, b)); }

TEST(KabschSolver, TurnsOntoARotatedSetAndStartsTheNextSolveFromThere) {
  const Quat quarter = Quat::AngleAxis(90.0f, Vec3::Up());
  const std::vector<Vec3> target = Turned(quarter, kAxes);
  KabschSolver solver;
  solver.SolveKabsch(kAxes, target, true, false);
  const float first = Gap(solver.GetOptimalRotation(), quarter);
  EXPECT_LT(first, 1e-3f);
  const Mat4 again = solver.SolveKabsch(kAxes, target, true, false);
  // The solve is iterative and begins from the last rotation, so repeating the same input may only
  // bring it closer. The small margin is for rounding.
  EXPECT_LE(Gap(solver.GetOptimalRotation(), quarter), first + 1e-6f);
  // A quarter turn about the up axis carries right to back, which checks the returned matrix and
  // not only the stored rotation.
  EXPECT_TRUE(IsNear(again.TransformPoint(Vec3::Right()), Vec3::Back(), 1e-2f));
}

TEST(KabschSolver, IdenticalSetsNeedNoTurnAndAGivenCentreIsKept) {
  KabschSolver solver;
  const Mat4 same = solver.SolveKabsch(kAxes, kAxes, true, false);
  EXPECT_TRUE(IsNear(same.GetRotation(), Quat::Identity()));
  EXPECT_TRUE(IsNear(same.GetPosition(), Vec3::Zero()));

  // The centroid is (1/3, 1/3, 1/3): a pivot of (1, 0, 0) shifts everything by their difference.
  const Mat4 pivoted = solver.SolveKabsch(kAxes, kAxes, Vec3::Right(), true, false);
  // The shift is (-2/3, 1/3, 1/3), from the given pivot to the target's centroid.
  EXPECT_TRUE(IsNear(pivoted.GetPosition(), Vec3::Splat(1.0f / 3.0f) - Vec3::Right()));
  // Only x says "use the centroid".
  const Mat4 partly = solver.SolveKabsch(kAxes, kAxes, {0.0f, NAN, 0.0f}, false, false);
  // x holds a number, so the centre is used as given and the NaN in y passes through into the
  // shift.
  EXPECT_TRUE(std::isnan(partly.GetPosition().y));
}

TEST(KabschSolver, FindsTheScaleOnlyWhenAskedAndKeepsItOtherwise) {
  KabschSolver solver;
  const std::vector<Vec3> doubled = Turned(Quat::Identity(), kAxes, 2.0f);
  // Doubled about the origin, so about the centroid too once the centres are taken out.
  solver.SolveKabsch(kAxes, doubled, false, true);
  EXPECT_FLOAT_EQ(solver.GetScaleRatio(), 2.0f);
  solver.SolveKabsch(kAxes, kAxes, true, false);
  // Equal sets would give a ratio of 1. The 2 is left from the call before, since this one does
  // not ask for the scale.
  EXPECT_FLOAT_EQ(solver.GetScaleRatio(), 2.0f);
}

TEST(KabschSolver, SetsOfDifferentSizesChangeNothing) {
  KabschSolver solver;
  // Leaves a rotation that is not the identity, so a reset caused by the mismatched call would be
  // noticed.
  solver.SolveKabsch(kAxes, Turned(Quat::AngleAxis(30.0f, Vec3::Forward()), kAxes), true, true);
  const Quat rotation = solver.GetOptimalRotation();
  const float scale = solver.GetScaleRatio();
  const std::vector<Vec3> two(kAxes.begin(), kAxes.begin() + 2);
  EXPECT_EQ(solver.SolveKabsch(kAxes, two, true, true), Mat4::Identity());
  EXPECT_EQ(solver.GetOptimalRotation(), rotation);
  EXPECT_EQ(solver.GetScaleRatio(), scale);
}

TEST(KabschSolver, ANegativeWeightReversesItsPair) {
  const std::vector<Vec3> in = {Vec3::Right()};
  KabschSolver::Covariance covariance;
  // Filling with sevens shows whether old contents are replaced or added to.
  covariance.fill(Vec3::Splat(7.0f));  // overwritten
  const auto weighted = [&](float weight) {
    const std::vector<Vec4> ref = {Vec4(Vec3::Up(), weight)};
    return KabschSolver::TransposeMultSubtract(in, ref, Vec3::Zero(), Vec3::Zero(), covariance)[0];
  };
  // The weight counts with its square but keeps its sign: 2 gives 4 and -2 gives -4.
  EXPECT_TRUE(IsNear(weighted(2.0f), Vec3::Up() * 4.0f));
  EXPECT_TRUE(IsNear(weighted(-2.0f), Vec3::Up() * -4.0f));
  // The input has no y part, so this entry must be zero, with nothing left of the seven.
  EXPECT_TRUE(IsNear(covariance[1], Vec3::Zero()));
}

}  // namespace
}  // namespace vp
