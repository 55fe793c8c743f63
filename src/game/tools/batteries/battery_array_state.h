#pragma once

#include <array>

#include "engine/base/enum.h"
#include "engine/math/vector.h"
#include "engine/scene/object.h"

namespace vp {

/// The saved layout of the mech's battery grid.
struct BatteryArrayState {
  /// Unless empty: the battery's link direction, plus 4 when it is flipped.
  enum class PortConfig {
    Empty = -1,
    Up,
    Left,
    Right,
    Down,
    FlippedUp,
    FlippedLeft,
    FlippedRight,
    FlippedDown
  };

  int power = 3;
  Vec3 clipA{-1.0f, -1.0f, -1.0f};
  Vec3 clipB{-1.0f, -1.0f, -1.0f};
  /// Row by row.
  std::array<PortConfig, 9> portStates{PortConfig::Empty, PortConfig::Empty, PortConfig::Empty,
                                       PortConfig::Empty, PortConfig::Empty, PortConfig::Empty,
                                       PortConfig::Left,  PortConfig::Left,  PortConfig::Left};

  VP_DESCRIBED(BatteryArrayState);
};
VP_ENUM(BatteryArrayState::PortConfig, Empty, Up, Left, Right, Down, FlippedUp, FlippedLeft,
        FlippedRight, FlippedDown);

}  // namespace vp
