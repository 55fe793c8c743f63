#pragma once

#include "game/shell/input/vp_input.h"

namespace vp {

class MechArmHandle;
class ObjectButtonReal;

/// A cockpit button that cycles one arm's tool. It works while the handle beside it is out.
class MechToolSwitcherButton final : public Component {
 public:
  void ToolSwitch();

 private:
  VP_DESCRIBED(MechToolSwitcherButton);

  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;

  Ref<ObjectButtonReal> button;
  Ref<MechArmHandle> handle;
  VPInput::Hand side = VPInput::Hand::left;
};

}  // namespace vp
