#pragma once

#include "engine/math/quat.h"

namespace vp {
class ConfigurableJoint;
class RigidBody;
}  // namespace vp

namespace vp::ExtensionMethods {

/// Adds the vector both as a torque and as a force at the world point.
void AddTorqueAtPosition(RigidBody& rb, Vec3 force, Vec3 position);
/// Sets the spin that makes the turn within this frame or step, times `multiplier`.
void ApplyRotationAsAngularVelocity(RigidBody& rb, Quat rotationToApply, float multiplier = 1.0f);

}  // namespace vp::ExtensionMethods

namespace vp::QuarnTools {

/// For every pair of colliders on the active objects of the two bodies.
void SetPhysicsIgnoreCollisions(RigidBody& a, RigidBody& b, bool s);

}  // namespace vp::QuarnTools

/// Drives a jointed body to a rotation, given the one it had when the joint was set up. Each logs
/// an error, and goes on, for a joint that is configured in the other space.
namespace vp::ConfigurableJointExtensions {

void SetTargetRotationLocal(ConfigurableJoint& joint, Quat targetLocalRotation,
                            Quat startLocalRotation);
void SetTargetRotation(ConfigurableJoint& joint, Quat targetWorldRotation, Quat startWorldRotation);

}  // namespace vp::ConfigurableJointExtensions
