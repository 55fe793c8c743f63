/*
 * Converts between matrices and rotations, and blends two poses by splitting each into position
 * and rotation.
 */
#include "game/core/math/from_matrix_extension.h"

namespace vp::FromMatrixExtension {

Quat GetQuaternion(const Mat4& m) {
  // Equal axes, as in an all-zero matrix, define no rotation.
  if (m.columns[2] == m.columns[1]) return Quat::Identity();
  return Quat::LookRotation(m.columns[2].XYZ(), m.columns[1].XYZ());
}

void FillMatrixFromQuaternion(Quat q, std::span<Vec3> covariance) {
  // The span must hold at least three elements, since indexing does not check.
  covariance[0] = q * Vec3::Right();
  covariance[1] = q * Vec3::Up();
  covariance[2] = q * Vec3::Forward();
}

Mat4 Lerp(const Mat4& a, const Mat4& b, float alpha) {
  return Mat4::TRS(vp::Lerp(GetVector3(a), GetVector3(b), alpha),
                   Slerp(GetQuaternion(a), GetQuaternion(b), alpha), Vec3::One());
}

}  // namespace vp::FromMatrixExtension
