/*
 * Turns rotations into physics input, as a spin that covers a turn in one step or as the target of
 * a configurable joint. Both joint setters end in SetWayBack and differ in the joint space they
 * expect and in the order of their product. The other helpers push a body and switch collisions
 * between two bodies.
 */
#include "game/core/physics/body_helpers.h"

#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "game/core/routines/frame_time.h"

namespace vp {
namespace {

/// A joint's target is the way back from the goal to the rest pose, in the joint's own axes.
void SetWayBack(ConfigurableJoint& joint, Quat wayBack) {
  const Vec3 right = joint.GetAxis();
  // The secondary axis need not be exactly perpendicular to the main one, since the up direction
  // is rebuilt from two cross products. It must not be parallel to it, or the first product is
  // zero and gives no direction.
  const Vec3 forward = Cross(right, joint.secondaryAxis).Normalized();
  const Quat jointSpace = Quat::LookRotation(forward, Cross(forward, right));
  // Changes the frame of the turn and keeps its angle. When the joint's axes are plain x and y,
  // jointSpace is the identity and wayBack passes through unchanged.
  joint.SetTargetRotation(jointSpace.Inverse() * wayBack * jointSpace);
}

}  // namespace

void ExtensionMethods::AddTorqueAtPosition(RigidBody& rb, Vec3 force, Vec3 position) {
  rb.AddTorque(force);
  rb.AddForceAtPoint(force, position);
}

void ExtensionMethods::ApplyRotationAsAngularVelocity(RigidBody& rb, Quat rotationToApply,
                                                      float multiplier) {
  float degrees = 0.0f;
  Vec3 axis;
  rotationToApply.ToAngleAxis(degrees, axis);
  // A turn of 90 degrees in a step of 0.02 s, with multiplier 1, gives 1.571 / 0.02, or about 78.5
  // radians per second.
  const Vec3 velocity =
      axis * (degrees * Math::kDegToRad * multiplier) / ZoUtil::GetNonZeroDeltaTime();
  // If either value is not finite, the body keeps the spin it had.
  if (rotationToApply.IsFinite() && velocity.IsFinite()) rb.SetAngularVelocity(velocity);
}

void QuarnTools::SetPhysicsIgnoreCollisions(RigidBody& a, RigidBody& b, bool s) {
  const std::vector<Ref<Collider>> others = b.FindAllInChildren<Collider>();
  for (const Ref<Collider> own : a.FindAllInChildren<Collider>()) {
    for (const Ref<Collider> other : others) Physics::IgnoreCollision(*own, *other, s);
  }
}

void ConfigurableJointExtensions::SetTargetRotationLocal(ConfigurableJoint& joint,
                                                         Quat targetLocalRotation,
                                                         Quat startLocalRotation) {
  if (joint.configuredInWorldSpace) {
    Log::Error(
        "SetTargetRotationLocal should not be used with joints that are configured in world space. "
        "For world space joints, use SetTargetRotation.");
  }
  // Equal rotations give the identity, which asks the joint for its rest pose.
  SetWayBack(joint, targetLocalRotation.Inverse() * startLocalRotation);
}

void ConfigurableJointExtensions::SetTargetRotation(ConfigurableJoint& joint,
                                                    Quat targetWorldRotation,
                                                    Quat startWorldRotation) {
  if (!joint.configuredInWorldSpace) {
    Log::Error(
        "SetTargetRotation must be used with joints that are configured in world space. For local "
        "space joints, use SetTargetRotationLocal.");
  }
  SetWayBack(joint, startWorldRotation * targetWorldRotation.Inverse());
}

}  // namespace vp
