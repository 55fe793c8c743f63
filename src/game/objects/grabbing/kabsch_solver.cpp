/*
 * Fits one point set onto another by a rotation about a pivot, one uniform scale and a move.
 * SolveKabsch finds the weighted centroids, sums the centred pairs into a covariance and lets
 * extractRotation turn the stored quaternion towards it step by step. Rotation and scale stay in
 * the solver between calls, so a solve close to the last one starts near its answer.
 */
#include "game/objects/grabbing/kabsch_solver.h"

#include "game/core/math/from_matrix_extension.h"

namespace vp {
namespace {

constexpr int kMaxIterations = 9;
constexpr float kTiny = 1e-9f;

}  // namespace

Mat4 KabschSolver::SolveKabsch(std::span<const Vec3> inPoints, std::span<const Vec3> refPoints,
                               Vec3 inCenter, bool solveRotation, bool solveScale) {
  refPointsFixed.clear();
  for (Vec3 point : refPoints) refPointsFixed.emplace_back(point, 1.0f);
  return SolveKabsch(inPoints, refPointsFixed, inCenter, solveRotation, solveScale);
}

Mat4 KabschSolver::SolveKabsch(std::span<const Vec3> inPoints, std::span<const Vec4> refPoints,
                               Vec3 inCenter, bool solveRotation, bool solveScale) {
  if (inPoints.size() != refPoints.size()) return Mat4::Identity();

  Vec3 inCentroid;
  Vec3 refCentroid;
  float totalWeight = 0.0f;
  for (size_t i = 0; i < inPoints.size(); ++i) {
    inCentroid += inPoints[i] * refPoints[i].w;
    refCentroid += refPoints[i].XYZ() * refPoints[i].w;
    totalWeight += refPoints[i].w;
  }
  refCentroid /= totalWeight;
  if (std::isnan(inCenter.x)) inCenter = inCentroid / totalWeight;

  if (solveScale) {
    float inSpread = 0.0f;
    float refSpread = 0.0f;
    for (size_t i = 0; i < inPoints.size(); ++i) {
      inSpread += Distance(inPoints[i], inCenter);
      refSpread += Distance(refPoints[i].XYZ(), refCentroid);
    }
    // The distances are unweighted: spreads of 2 for the input and 4 for the reference give a
    // scale of 2.
    scaleRatio = refSpread / inSpread;
  }
  if (solveRotation) {
    extractRotation(
        TransposeMultSubtract(inPoints, refPoints, inCenter, refCentroid, DataCovariance),
        OptimalRotation);
  }
  // Applied from right to left: the pivot moves to the origin, then come scale and rotation, then
  // the move to the reference centroid.
  return Mat4::TRS(refCentroid, OptimalRotation, Vec3::Splat(scaleRatio)) *
         Mat4::Translation(-inCenter);
}

KabschSolver::Covariance& KabschSolver::TransposeMultSubtract(std::span<const Vec3> vec1,
                                                              std::span<const Vec4> vec2,
                                                              Vec3 vec1Centroid, Vec3 vec2Centroid,
                                                              Covariance& covariance) {
  covariance.fill(Vec3::Zero());
  for (size_t i = 0; i < vec1.size(); ++i) {
    // A weight of 2 makes the pair count 4, and -2 makes it count -4: two signed factors would
    // cancel the sign.
    const Vec3 left = (vec1[i] - vec1Centroid) * vec2[i].w;
    const Vec3 right = (vec2[i].XYZ() - vec2Centroid) * std::abs(vec2[i].w);
    for (int row = 0; row < 3; ++row) covariance[row] += right * left[row];
  }
  return covariance;
}

void KabschSolver::extractRotation(const Covariance& A, Quat& q) {
  for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
    FromMatrixExtension::FillMatrixFromQuaternion(q, QuatBasis);
    Vec3 torque;
    float alignment = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
      torque += Cross(QuatBasis[axis], A[axis]);
      alignment += Dot(QuatBasis[axis], A[axis]);
    }
    // The torque is the axis that turns the estimate towards A. From identity, an A that is a 90
    // degree turn gives torque 2 and alignment 1, so a step of 2 radians, which the next steps
    // correct. kTiny avoids a division by zero when the alignment is exactly 0.
    const Vec3 omega = torque / std::abs(alignment + kTiny);
    const float radians = omega.Length();
    // Also ends on NaN, which would otherwise stay in the solver for all later solves.
    if (!(radians >= kTiny && std::isfinite(radians))) return;
    q = (Quat::AngleAxis(radians * Math::kRadToDeg, omega / radians) * q).Normalized();
  }
}

}  // namespace vp
