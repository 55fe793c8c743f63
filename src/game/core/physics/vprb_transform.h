#pragma once

#include "game/core/math/vp_transform.h"

namespace vp {

/// A snapshot of a rigid body's pose and flags, without its velocities.
struct VPRBTransform {
  VPTransform transform;
  bool isKinematic = false;
  bool useGravity = false;

  VPRBTransform() = default;
  /// Takes the body's own pose, or the local pose of its transform.
  explicit VPRBTransform(const RigidBody& rb, bool useLocals = false);

  /// Writes the pose to the body's transform.
  void Apply(RigidBody& rb, bool useLocals = false) const;

  VP_DESCRIBED(VPRBTransform);
};

}  // namespace vp
