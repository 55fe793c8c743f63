/*
 * Measures a bone's turn about one axis from a rotation captured once, on first need, and rebuilds
 * a rotation from that angle; Apply clamps in between, which also drops any turn off the axis.
 */
#include "engine/animation/ik/hinge_limit.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(HingeLimit, Component) {
  VP_FIELDS(axis, min, max);
  VP_OPERATIONS(Apply);
}

void HingeLimit::WhenLoaded() {
  if (axis == Vec3::Zero() || min > max) Fail("a hinge needs an axis, and a min up to its max");
}

Quat HingeLimit::GetZeroRotation() {
  if (!zeroRotation) zeroRotation = GetTransform()->GetLocalRotation();
  return *zeroRotation;
}

float HingeLimit::AngleOf(Quat localRotation) {
  const Quat turn = GetZeroRotation().Inverse() * localRotation;
  const float along = Dot(Vec3(turn.x, turn.y, turn.z), axis.Normalized());
  const float middle = (min + max) / 2.0f;
  // With a range of 90..270, a raw -170 becomes 190 and so lies inside it.
  return middle + Math::DeltaAngle(middle, 2.0f * Math::Atan2(along, turn.w) * Math::kRadToDeg);
}

Quat HingeLimit::RotationAt(float degrees) {
  return GetZeroRotation() * Quat::AngleAxis(degrees, axis);
}

void HingeLimit::Apply() {
  const float angle = AngleOf(GetTransform()->GetLocalRotation());
  GetTransform()->SetLocalRotation(RotationAt(Math::Clamp(angle, min, max)));
}

}  // namespace vp
