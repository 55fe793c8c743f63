/*
 * Builds projections and takes matrices apart, leaving clip-space formulas, inverses and
 * determinants to glm. Matrices with collapsed axes get special care, because a plain inverse or
 * normalisation would fill them with NaN.
 */
#include "engine/math/mat4.h"

#include <bit>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/matrix.hpp>

namespace vp {
namespace {

// A plain copy of the bits works because both types hold sixteen floats, column by column.
glm::mat4 ToGlm(const Mat4& m) { return std::bit_cast<glm::mat4>(m); }
Mat4 FromGlm(const glm::mat4& m) { return std::bit_cast<Mat4>(m); }

bool IsFinite(const Mat4& m) {
  for (const Vec4& column : m.columns) {
    if (!column.IsFinite()) return false;
  }
  return true;
}

/// Exact for axes at right angles, of which any may be zero.
Mat4 InverseOfCollapsedPose(const Mat4& pose) {
  Mat4 inverse;
  for (int i = 0; i < 3; ++i) {
    const Vec3 axis = pose.columns[i].XYZ();
    // An axis of length 2 gives a row of length 0.5, so that row times axis is 1. A zero axis
    // gives NaN, and its row is zeroed below.
    const Vec3 row = axis / axis.LengthSquared();
    const Vec4 fullRow(row, -Dot(row, pose.GetPosition()));
    inverse.SetRow(i, fullRow.IsFinite() ? fullRow : Vec4());
  }
  return inverse;
}

/// Unlike Vec3::Normalized, keeps the direction of a very small axis.
Vec3 DirectionOf(Vec3 axis) {
  const Vec3 direction = axis / axis.Length();
  return direction.IsFinite() ? direction : Vec3();
}

}  // namespace

Mat4 Mat4::LookAt(Vec3 from, Vec3 to, Vec3 up) {
  return TRS(from, Quat::LookRotation(to - from, up), Vec3::One());
}

Mat4 Mat4::Perspective(float verticalFovDegrees, float aspect, float nearPlane, float farPlane) {
  // Half the height of the near plane: 90 degrees with the near plane at 0.1 gives 0.1.
  const float top = nearPlane * Math::Tan(0.5f * verticalFovDegrees * Math::kDegToRad);
  return PerspectiveOffCenter(-top * aspect, top * aspect, -top, top, nearPlane, farPlane);
}

Mat4 Mat4::PerspectiveOffCenter(float left, float right, float bottom, float top, float nearPlane,
                                float farPlane) {
  // glm's left-handed frustum shifts the wrong way, so mirror the right-handed one.
  return FromGlm(glm::frustumRH_NO(left, right, bottom, top, nearPlane, farPlane)) *
         Scaling({1.0f, 1.0f, -1.0f});
}

Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearPlane,
                        float farPlane) {
  return FromGlm(glm::orthoLH_NO(left, right, bottom, top, nearPlane, farPlane));
}

Mat4 Mat4::Inverse() const {
  const Mat4 inverse = FromGlm(glm::inverse(ToGlm(*this)));
  // A singular matrix has determinant 0, and dividing by it leaves values that are not finite.
  return IsFinite(inverse) ? inverse : InverseOfCollapsedPose(*this);
}

float Mat4::Determinant() const { return glm::determinant(ToGlm(*this)); }

Quat Mat4::GetRotation() const {
  const Vec3 right = DirectionOf(columns[0].XYZ());
  Vec3 up = DirectionOf(columns[1].XYZ());
  Vec3 forward = DirectionOf(columns[2].XYZ());
  // One collapsed axis is rebuilt from the other two. If two are gone the cross products are zero
  // as well, and the lines below take the shortest turn to the axis that is left. The right axis
  // serves only to fill gaps, so a mirrored x does not disturb the result.
  if (forward == Vec3::Zero()) forward = Cross(right, up);
  if (up == Vec3::Zero()) up = Cross(forward, right);
  if (forward != Vec3::Zero()) return Quat::LookRotation(forward, up);
  return up != Vec3::Zero() ? Quat::FromTo(Vec3::Up(), up) : Quat::FromTo(Vec3::Right(), right);
}

Vec3 Mat4::GetScale() const {
  const Vec3 right = columns[0].XYZ();
  const Vec3 up = columns[1].XYZ();
  const Vec3 forward = columns[2].XYZ();
  // The triple product is negative for a mirror, whichever axis caused it: a scale of (1, -2, 1)
  // reads back as (-1, 2, 1).
  return {right.Length() * Math::Sign(Dot(Cross(right, up), forward)), up.Length(),
          forward.Length()};
}

}  // namespace vp
