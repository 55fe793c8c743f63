#pragma once

#include "game/core/math/vp_transform.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class Base2dMechArmInputProvider;
class MechHandManager;

/// Lends the real mech's arms and tools to the third-person mech, and aims them along a ray.
class VP2DMechArmController final : public Component {
 public:
  void UpdateArms();
  void IterateTool(VPInput::Hand hand);
  /// Crosswise, which scenes rely on: the right hand follows `_leftHandTarget`.
  Ref<Transform> GetHandTarget(VPInput::Hand hand) const {
    return hand == VPInput::Hand::right ? _leftHandTarget : _rightHandTarget;
  }

 private:
  VP_DESCRIBED(VP2DMechArmController);

  void WhenWoken() override;
  void WhenDisabled() override;
  Vec3 FindAimPoint() const;

  Ref<Transform> _armsRoot;  // where the shoulders go
  Ref<Transform> _leftHandTarget;
  Ref<Transform> _rightHandTarget;
  Ref<Base2dMechArmInputProvider> _armInput;
  float _maxCastDistance = 35.0f;

  Ref<MechHandManager> _handManager;
  VPTransform shouldersHome;  // their local pose on the real mech
};

}  // namespace vp
