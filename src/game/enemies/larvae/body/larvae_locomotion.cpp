#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"

namespace vp {

bool LarvaeBody::HasReachedMoveTarget() const {
  const MoveTaskPtr task = GetActiveMoveTask();
  if (!task) return false;
  const float reach = task->reachRadius > 0.0f ? task->reachRadius : reachTargetThreshold;
  return DistanceSquared(GetHeadPosition(), task->goal.GetPosition()) <= reach * reach;
}

void LarvaeBody::UpdateSegments(bool smooth) {
  const float catchup = smooth ? Math::Min(1.0f, segmentCatchupSpeed * Time::Delta()) : 1.0f;
  for (size_t i = 1; i < joints.size(); ++i) {
    Transform& joint = *joints[i];
    const Vec3 ahead = joints[i - 1]->GetPosition();
    Vec3 back = joint.GetPosition() - ahead;
    if (back.LengthSquared() < 1e-8f) back = -joints[i - 1]->GetForward();
    const Vec3 wanted = ahead + back.Normalized() * segmentLength;
    joint.SetPosition(Lerp(joint.GetPosition(), wanted, catchup));
  }
}

}  // namespace vp
