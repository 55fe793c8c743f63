#include "engine/animation/ik/look_at_solver.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(LookAtSolver, IkSolver) { VP_FIELDS(forwardAxis, weights, maxDegreesPerBone); }

void LookAtSolver::WhenLoaded() {
  IkSolver::WhenLoaded();
  if (forwardAxis == Vec3::Zero()) Fail("its forward axis must not be zero");
  for (const float weight : weights) {
    if (!(weight >= 0.0f)) Fail("a bone's weight must not be negative, and is {}", weight);
  }
}

void LookAtSolver::Reach(Vec3 goal) {
  float remaining = 0.0f;
  for (size_t i = 0; i < bones.size(); ++i) remaining += WeightOf(i);
  if (!(remaining > 0.0f)) return;
  const Transform& head = *bones.back();
  for (size_t i = 0; i < bones.size(); ++i) {
    const float weight = WeightOf(i);
    if (weight <= 0.0f) continue;
    // Each bone takes its share of what is left, so the last one with weight finishes the turn
    // from wherever the bones before it have carried the head.
    const float share = weight / remaining;
    remaining -= weight;
    const Vec3 facing = head.TransformDirection(forwardAxis);
    const Vec3 toGoal = goal - head.GetPosition();
    if (toGoal.LengthSquared() <= kVectorTolerance * kVectorTolerance) return;
    const Quat turn = Quat::FromTo(facing, toGoal);
    float degrees = 0.0f;
    Vec3 axis;
    turn.ToAngleAxis(degrees, axis);
    if (degrees > 180.0f) degrees -= 360.0f;
    degrees = Math::Clamp(degrees * share, -maxDegreesPerBone, maxDegreesPerBone);
    bones[i]->Rotate(Quat::AngleAxis(degrees, axis));
  }
}

}  // namespace vp
