/*
 * Takes over the target's pose in the one phase that matches `followType`. `SyncPosition` can also
 * be called directly, but then a target must be set, as only `FollowIn` tests for it.
 */
#include "game/core/components/motion/transform_follow.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(TransformFollow, Component) {
  VP_FIELDS(target, followType, targetSpace);
  VP_OPERATIONS(SyncPosition);
}

void TransformFollow::SyncPosition() {
  GetTransform()->SetPose(target->GetPosition(), target->GetRotation());
}

void TransformFollow::FollowIn(FollowType phase) {
  if (phase != followType || !target) return;
  if (targetSpace == VPSpaces::World) return SyncPosition();
  GetTransform()->SetLocalPose(target->GetPosition(), target->GetRotation());
}

}  // namespace vp
