#include "engine/animation/ik/chain_solver.h"

#include "engine/animation/ik/hinge_limit.h"
#include "engine/scene/prelude.h"

// Damped least squares. A pull on the tip turns each joint by its torque there; each step finds the
// pull whose turns together move the tip onto the goal. The damping grows with the error, which
// keeps far steps small and lets near ones converge quadratically.

namespace vp {
namespace {

constexpr int kStepsPerIteration = 4;
constexpr float kDampingPerError = 0.5f;
constexpr float kLeastDamping = 1e-5f;  // times the chain's length squared
/// A step that removes less than this share of the error has stalled, as on a straight chain.
constexpr float kStallShare = 0.03f;
/// A chain that stalls again, and this badly, is as near as it can get.
constexpr float kSettledShare = 1e-4f;
constexpr float kBendDegrees = 15.0f;

}  // namespace

VP_DESCRIBE(ChainSolver, IkSolver) { VP_FIELDS(maxIterations, tolerance); }

void ChainSolver::Reach(Vec3 goal) {
  const float reach = ReadBones();
  if (reach <= kVectorTolerance) return;
  PlaceJoints();
  const Vec3 root = joints.front().position;
  goal = root + ClampLength(goal - root, reach);

  float error = Distance(tip, goal);
  float leastError = error;
  bool hasBent = false;
  for (int step = 0; step / kStepsPerIteration < maxIterations && error > tolerance; ++step) {
    StepTowards(goal, reach);
    const float errorBefore = std::exchange(error, Distance(tip, goal));
    if (error < leastError) {
      leastError = error;
      for (Joint& joint : joints) joint.bestLocal = joint.local;
    }
    const float progress = Math::Abs(errorBefore - error);
    if (hasBent && progress < error * kSettledShare) break;
    if (!hasBent && progress < error * kStallShare) {
      hasBent = true;
      Bend();
      error = Distance(tip, goal);
    }
  }
  for (size_t i = 0; i < joints.size(); ++i) bones[i]->SetLocalRotation(joints[i].bestLocal);
}

float ChainSolver::ReadBones() {
  if (joints.size() != bones.size() - 1) {
    joints.assign(bones.size() - 1, {});
    for (size_t i = 0; i < joints.size(); ++i)
      joints[i].hinge = bones[i]->FindComponent<HingeLimit>();
  }
  const auto parentRotation = [](const Transform& bone) {
    return bone.GetRotation() * bone.GetLocalRotation().Inverse();
  };
  baseRotation = parentRotation(*bones[0]);
  joints[0].position = bones[0]->GetPosition();
  float reach = 0.0f;
  for (size_t i = 0; i < joints.size(); ++i) {
    Joint& joint = joints[i];
    const Quat toOwn = bones[i]->GetRotation().Inverse();
    joint.offset = toOwn * (bones[i + 1]->GetPosition() - bones[i]->GetPosition());
    joint.link = toOwn * parentRotation(*bones[i + 1]);
    joint.local = bones[i]->GetLocalRotation();
    if (joint.hinge) {
      joint.angle = joint.hinge->AngleOf(joint.local);
      TurnHinge(joint, 0.0f);
    }
    joint.bestLocal = joint.local;
    reach += joint.offset.Length();
  }
  return reach;
}

void ChainSolver::PlaceJoints() {
  Quat parent = baseRotation;
  tip = joints.front().position;
  for (Joint& joint : joints) {
    joint.position = tip;
    joint.world = parent * joint.local;
    tip += joint.world * joint.offset;
    parent = joint.world * joint.link;
  }
}

void ChainSolver::TurnHinge(Joint& joint, float degrees) {
  HingeLimit& hinge = *joint.hinge;
  joint.angle += degrees;
  if (!hinge.SpinsFreely()) joint.angle = Math::Clamp(joint.angle, hinge.min, hinge.max);
  joint.local = hinge.RotationAt(joint.angle);
}

/// How the tip moves for each radian about the hinge.
Vec3 ChainSolver::GetHingeSweep(const Joint& joint) const {
  return Cross(joint.world * joint.hinge->axis.Normalized(), tip - joint.position);
}

Vec3 ChainSolver::FindPull(Vec3 error, float damping) const {
  // How the tip answers a pull along each of the world's axes.
  const Vec3 axes[] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  Vec3 answer[] = {axes[0] * damping, axes[1] * damping, axes[2] * damping};
  for (const Joint& joint : joints) {
    if (joint.isBlocked) continue;
    const Vec3 arm = tip - joint.position;
    const Vec3 sweep = joint.hinge ? GetHingeSweep(joint) : Vec3();
    for (int i = 0; i < 3; ++i) {
      answer[i] += joint.hinge ? sweep * sweep[i] : Cross(Cross(arm, axes[i]), arm);
    }
  }
  const Vec3 pull(Dot(error, Cross(answer[1], answer[2])), Dot(error, Cross(answer[2], answer[0])),
                  Dot(error, Cross(answer[0], answer[1])));
  const float determinant = Dot(answer[0], Cross(answer[1], answer[2]));
  return determinant > 0.0f ? pull / determinant : Vec3();
}

void ChainSolver::StepTowards(Vec3 goal, float reach) {
  const Vec3 error = goal - tip;
  const float damping = kDampingPerError * error.LengthSquared() + kLeastDamping * reach * reach;
  for (Joint& joint : joints) joint.isBlocked = false;
  Vec3 pull = FindPull(error, damping);
  for (Joint& joint : joints) {
    if (!joint.hinge || joint.hinge->SpinsFreely()) continue;
    const bool rises = Dot(GetHingeSweep(joint), pull) > 0.0f;
    joint.isBlocked = rises ? joint.angle >= joint.hinge->max : joint.angle <= joint.hinge->min;
  }
  if (std::ranges::any_of(joints, &Joint::isBlocked)) pull = FindPull(error, damping);

  for (Joint& joint : joints) {
    if (joint.isBlocked) continue;
    if (joint.hinge) {
      TurnHinge(joint, Dot(GetHingeSweep(joint), pull) * Math::kRadToDeg);
    } else {
      const Vec3 half = joint.world.Inverse() * Cross(tip - joint.position, pull) / 2.0f;
      joint.local = (joint.local * Quat(half.x, half.y, half.z, 1.0f)).Normalized();
    }
  }
  PlaceJoints();
}

/// Leaves a pose in which the chain is stuck: straight, or with its hinges against their limits.
void ChainSolver::Bend() {
  for (Joint& joint : joints) {
    if (joint.hinge) {
      const float middle = (joint.hinge->min + joint.hinge->max) / 2.0f;
      TurnHinge(joint, joint.hinge->SpinsFreely() ? kBendDegrees : middle - joint.angle);
    } else {
      joint.local *= Quat::AngleAxis(kBendDegrees, AnyPerpendicular(joint.offset));
    }
  }
  PlaceJoints();
}

}  // namespace vp
