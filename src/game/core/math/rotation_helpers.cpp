/*
 * Splits, limits and blends rotations through their quaternion components. A turn by an angle
 * about a unit axis stores the axis times the sine of half the angle in x, y, z and the cosine in
 * w, which is why angles are halved and doubled throughout.
 */
#include "game/core/math/rotation_helpers.h"

namespace vp {
namespace {

Quat ClampAroundAxis(Quat q, int axis, float minDegrees, float maxDegrees) {
  // Dividing by w turns the components into half-angle tangents, so one can be limited without
  // touching the others. A pure 90 degree turn has tangent 1; limited to 60, it becomes tan(30),
  // about 0.577.
  Vec3 tangents = Vec3(q.x, q.y, q.z) / q.w;
  const float degrees = 2.0f * Math::kRadToDeg * Math::Atan(tangents[axis]);
  tangents[axis] = Math::Tan(0.5f * Math::kDegToRad * Math::Clamp(degrees, minDegrees, maxDegrees));
  return {tangents.x, tangents.y, tangents.z, 1.0f};
}

Quat TurnAbout(Vec3 axis, float component, float w) {
  // Only the ratio of the two matters here, so the components left out need no renormalising
  // first.
  const float halfAngle = Math::Atan2(component, w);
  const Vec3 v = axis * Math::Sin(halfAngle);
  return {v.x, v.y, v.z, Math::Cos(halfAngle)};
}

}  // namespace

Quat ZoUtil::GetAxisTwist(Quat rotation, Vec3 twistAxis) {
  const Vec3 along = Project({rotation.x, rotation.y, rotation.z}, twistAxis);
  const Vec4 twist = Vec4(along, rotation.w).Normalized();
  return {twist.x, twist.y, twist.z, twist.w};
}

void ZoUtil::SwingTwistDecomposition(Quat rotation, Vec3 twistAxis, Quat& swing, Quat& twist) {
  twist = GetAxisTwist(rotation, twistAxis);
  // The inverse must stand on the right to cancel the twist, which is applied first.
  swing = rotation * twist.Inverse();
}

float ZoUtil::GetSignedTwist(Quat rotation, Vec3 twistAxis) {
  const float along = Dot(Vec3(rotation.x, rotation.y, rotation.z), twistAxis.Normalized());
  // q and -q are the same rotation, so the sign picks the form with positive w. A 300 degree turn
  // thus reads as -60.
  const float sign = Math::Sign(rotation.w);
  return 2.0f * Math::Atan2(along * sign, rotation.w * sign) * Math::kRadToDeg;
}

Quat ZoUtil::RobustLerp(Quat a, Quat b, float t) {
  const Quat blend = Lerp(a, b, t);
  return blend.IsFinite() ? blend : Quat::Identity();
}

Quat ExtensionMethods::ClampAngles(Quat q, float maxAngles) {
  float clampedAngs = 0.0f;
  return ClampAngles(q, maxAngles, clampedAngs);
}

Quat ExtensionMethods::ClampAngles(Quat q, float maxAngles, float& clampedAngs) {
  Vec3 axis;
  q.ToAngleAxis(clampedAngs, axis);
  // The axis stays as it is, even past a half turn: 350 limited to 30 gives 30 about that axis.
  clampedAngs = Math::Min(clampedAngs, maxAngles);
  return Quat::AngleAxis(clampedAngs, axis);
}

Quat ExtensionMethods::ClampAroundAxisX(Quat q, float minX, float maxX) {
  return ClampAroundAxis(q, 0, minX, maxX);
}

Quat ExtensionMethods::ClampAroundAxisY(Quat q, float minY, float maxY) {
  return ClampAroundAxis(q, 1, minY, maxY);
}

Quat ExtensionMethods::ClampAroundAxisZ(Quat q, float minZ, float maxZ) {
  return ClampAroundAxis(q, 2, minZ, maxZ);
}

Quat QuarnTools::XComponent(Quat q, Vec3) { return TurnAbout(Vec3::Right(), q.x, q.w); }

Quat QuarnTools::YComponent(Quat q, Vec3) { return TurnAbout(Vec3::Up(), q.y, q.w); }

Quat QuarnTools::ZComponent(Quat q, Vec3) { return TurnAbout(Vec3::Forward(), q.z, q.w); }

}  // namespace vp
