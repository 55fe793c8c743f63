#pragma once

#include "game/shell/input/vp_input.h"

namespace vp {

/// Keeps an object at one of the mech's hands.
class MechArmIkHelper final : public Component {
 private:
  VP_DESCRIBED(MechArmIkHelper);

  void AfterFrame() override;

  Ref<SceneObject> target;
  VPInput::Hand side = VPInput::Hand::left;
};

}  // namespace vp
