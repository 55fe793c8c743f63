#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Which of a pair: controllers, eyes, or a gamepad's sticks and triggers.
enum class Side { Left, Right };
VP_ENUM(Side, Left, Right);

inline constexpr Side kBothSides[] = {Side::Left, Side::Right};

}  // namespace vp
