#pragma once

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class VPObject;

/// A joint takes its rest from the pose in which it is enabled. This keeps a jointed part in its
/// first pose while it is disabled, and afterwards swings it back to where it was.
class HingeJointFix final : public Component {
 public:
  void ResetToInitialValues();

 private:
  VP_DESCRIBED(HingeJointFix);

  void WhenWoken() override;
  void WhenEnabled() override;
  void WhenDisabled() override;

  // Local pose.
  Quat initialLocalRotation;
  Vec3 initialLocalPosition;
  Quat localRotationOnDisable;
  Vec3 localPositionOnDisable;
  bool hasDisabled = false;
};

/// Puts a ball back when it leaves this trigger.
class BallTriggerExit final : public Component {
  VP_DESCRIBED(BallTriggerExit);
  void WhenTriggerExited(Collider& other) override;

  Ref<VPObject> ballColl;
  Ref<Transform> resetPosition;
};

}  // namespace vp
