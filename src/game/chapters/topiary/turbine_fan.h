#pragma once

#include "engine/scene/component.h"

namespace vp {

/// A turbine fan of the topiary lab. The headset's crosshair takes it for a target.
// TODO(topiary): spin, and switch by its blades.
class TurbineFan final : public Component {
 private:
  VP_DESCRIBED(TurbineFan);
};

}  // namespace vp
