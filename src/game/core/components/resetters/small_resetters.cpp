/*
 * Puts things back where they belong. One component swaps a part between its first local pose and
 * the pose it held when it was disabled; the other returns a ball to a fixed point.
 */
#include "game/core/components/resetters/small_resetters.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(HingeJointFix, Component) { VP_OPERATIONS(ResetToInitialValues); }

void HingeJointFix::WhenWoken() {
  initialLocalRotation = GetTransform()->GetLocalRotation();
  initialLocalPosition = GetTransform()->GetLocalPosition();
}

void HingeJointFix::WhenEnabled() {
  // Takes and clears the flag in one step, so the first enable, which has no saved pose to return
  // to, changes nothing.
  if (!std::exchange(hasDisabled, false)) return;
  GetTransform()->SetLocalPose(localPositionOnDisable, localRotationOnDisable);
}

void HingeJointFix::WhenDisabled() {
  ResetToInitialValues();
  hasDisabled = true;
}

void HingeJointFix::ResetToInitialValues() {
  // The current pose has to be saved before it is overwritten, as WhenEnabled goes back to it.
  localRotationOnDisable = GetTransform()->GetLocalRotation();
  localPositionOnDisable = GetTransform()->GetLocalPosition();
  GetTransform()->SetLocalPose(initialLocalPosition, initialLocalRotation);
}

VP_DESCRIBE(BallTriggerExit, Component) { VP_FIELDS(ballColl, resetPosition); }

void BallTriggerExit::WhenTriggerExited(Collider& other) {
  if (std::ranges::count(ballColl->colliders, Ref<Collider>(other)) == 0) return;
  ballColl->rb->SetVelocity(Vec3::Zero());
  ballColl->GetTransform()->SetPosition(resetPosition->GetPosition());
}

}  // namespace vp
