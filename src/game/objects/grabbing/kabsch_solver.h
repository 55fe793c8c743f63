#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/math/mat4.h"

namespace vp {

/// Finds the rigid transform that best carries one set of points onto another, paired by index.
/// Each solve starts from the last one's rotation, and what it is not asked for stays as last
/// found. One caller at a time: the work arrays are shared by every solve.
class KabschSolver {
 public:
  /// One row of three for each axis.
  using Covariance = std::array<Vec3, 3>;

  /// A reference point's w is its weight, and the weights must not add up to zero. `inCenter` is
  /// the pivot of the input points: their weighted centroid when its x is NaN. Sets of different
  /// sizes give the identity and change nothing.
  Mat4 SolveKabsch(std::span<const Vec3> inPoints, std::span<const Vec4> refPoints, Vec3 inCenter,
                   bool solveRotation, bool solveScale);
  /// With all weights 1.
  Mat4 SolveKabsch(std::span<const Vec3> inPoints, std::span<const Vec3> refPoints, Vec3 inCenter,
                   bool solveRotation, bool solveScale);

  /// About the centroid.
  template <class RefPoints>
  Mat4 SolveKabsch(std::span<const Vec3> inPoints, const RefPoints& refPoints, bool solveRotation,
                   bool solveScale) {
    return SolveKabsch(inPoints, refPoints, Vec3::Splat(NAN), solveRotation, solveScale);
  }

  /// Overwrites `covariance` with the weighted sum of the outer products of the centred pairs, each
  /// pair counting w × |w|, and answers it.
  static Covariance& TransposeMultSubtract(std::span<const Vec3> vec1, std::span<const Vec4> vec2,
                                           Vec3 vec1Centroid, Vec3 vec2Centroid,
                                           Covariance& covariance);
  /// Refines `q` towards the rotational part of the matrix whose columns are `A`, in at most 9
  /// steps.
  void extractRotation(const Covariance& A, Quat& q);

  Quat GetOptimalRotation() const { return OptimalRotation; }
  float GetScaleRatio() const { return scaleRatio; }

 private:
  Covariance QuatBasis{};  // the current estimate's right, up and forward axes
  Covariance DataCovariance{};
  Quat OptimalRotation;
  float scaleRatio = 1.0f;
  PooledVector<Vec4> refPointsFixed;
};

}  // namespace vp
