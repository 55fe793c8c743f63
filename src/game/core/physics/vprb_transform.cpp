/*
 * Copies a rigid body's pose and two flags into a snapshot, and writes them back on request.
 */
#include "game/core/physics/vprb_transform.h"

#include "engine/content/describe.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/transform.h"

namespace vp {

VP_DESCRIBE(VPRBTransform) { VP_FIELDS(transform, isKinematic, useGravity); }

VPRBTransform::VPRBTransform(const RigidBody& rb, bool useLocals)
    : transform(useLocals ? VPTransform::FromLocalValues(*rb.GetTransform())
                          : VPTransform(rb.GetPosition(), rb.GetRotation())),
      isKinematic(rb.IsKinematic()),
      useGravity(rb.UsesGravity()) {}

void VPRBTransform::Apply(RigidBody& rb, bool useLocals) const {
  // Must match the flag used when the snapshot was taken, or local values would be written as
  // world values, or the reverse.
  if (useLocals) {
    transform.applyToLocalValuesOf(*rb.GetTransform());
  } else {
    transform.applyToAbsoluteValuesOf(*rb.GetTransform());
  }
  rb.SetKinematic(isKinematic);
  rb.SetUseGravity(useGravity);
}

}  // namespace vp
