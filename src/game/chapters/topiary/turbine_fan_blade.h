#pragma once

#include "engine/scene/component.h"

namespace vp {

/// One blade of a turbine fan of the topiary lab. The headset's crosshair takes it for a target.
// TODO(topiary): reset a headset bolt that hits the blade.
class TurbineFanBlade final : public Component {
 private:
  VP_DESCRIBED(TurbineFanBlade);
};

}  // namespace vp
