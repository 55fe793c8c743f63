/*
 * Opens or closes the elbow until the wrist is as far from the shoulder as the goal is, then
 * swings the shoulder to bring it there. Each limit is applied before the next turn, which works
 * from the limited pose.
 */
#include "engine/animation/ik/three_bone_solver.h"

#include "engine/animation/ik/hinge_limit.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ThreeBoneSolver, IkSolver) { VP_FIELDS(bendAxis, rotationWeight); }

void ThreeBoneSolver::WhenLoaded() {
  IkSolver::WhenLoaded();
  if (bones.size() != 3) Fail("it needs three bones, and has {}", bones.size());
}

Vec3 ThreeBoneSolver::ChooseBendAxis(Vec3 upper, Vec3 lower) const {
  const Vec3 present = Cross(upper.Normalized(), lower.Normalized());
  // The length is the sine of the bend; below about 0.06 degrees its direction is too uncertain to
  // use.
  if (present.Length() > 1e-3f) return present;
  const Ref<HingeLimit> hinge = bones[1]->FindComponent<HingeLimit>();
  // A range of -150..10 sums below zero and flips the axis, so a straight limb bends towards the
  // wider side.
  const Vec3 axis = hinge ? hinge->axis * Math::Sign(hinge->min + hinge->max) : bendAxis;
  const Vec3 square = ProjectOnPlane(bones[1]->GetRotation() * axis, upper);
  return square == Vec3::Zero() ? AnyPerpendicular(upper) : square;
}

void ThreeBoneSolver::Reach(Vec3 goal) {
  Transform& shoulder = *bones.at(0);
  Transform& elbow = *bones.at(1);
  Transform& wrist = *bones.at(2);
  const auto obeyLimit = [](const Transform& bone) {
    if (const Ref<HingeLimit> hinge = bone.FindComponent<HingeLimit>()) hinge->Apply();
  };
  const Vec3 root = shoulder.GetPosition();
  const Vec3 upper = elbow.GetPosition() - root;
  const Vec3 lower = wrist.GetPosition() - elbow.GetPosition();
  if (upper == Vec3::Zero() || lower == Vec3::Zero()) return;

  const float excess = DistanceSquared(goal, root) - upper.LengthSquared() - lower.LengthSquared();
  // Gives the angle between the segments' directions, 0 when straight. With lengths of 1 and a
  // goal 3 away, 3.5 clamps to 1 and the limb straightens.
  const float cosine = Math::Clamp(excess / (2.0f * upper.Length() * lower.Length()), -1.0f, 1.0f);
  const float turn = Math::Acos(cosine) * Math::kRadToDeg - Angle(upper, lower);
  elbow.Rotate(Quat::AngleAxis(turn, ChooseBendAxis(upper, lower)));
  obeyLimit(elbow);
  shoulder.Rotate(Quat::FromTo(wrist.GetPosition() - root, goal - root));
  obeyLimit(shoulder);
  if (!target || rotationWeight <= 0.0f) return;
  wrist.SetRotation(Slerp(wrist.GetRotation(), target->GetRotation(), rotationWeight));
  obeyLimit(wrist);
}

}  // namespace vp
