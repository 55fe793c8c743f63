#pragma once

#include <span>

#include "engine/math/mat4.h"

/// Takes poses out of transform matrices.
namespace vp::FromMatrixExtension {

constexpr Vec3 GetVector3(const Mat4& m) { return m.GetPosition(); }
/// The identity if the forward and up columns are equal.
Quat GetQuaternion(const Mat4& m);
/// Writes the rotation's right, up and forward axes into the first three elements.
void FillMatrixFromQuaternion(Quat q, std::span<Vec3> covariance);
/// Blends position and rotation, `alpha` clamped to 0..1. The result has unit scale.
Mat4 Lerp(const Mat4& a, const Mat4& b, float alpha);

}  // namespace vp::FromMatrixExtension
