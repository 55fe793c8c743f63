#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Which kinds of room a look-up may answer.
enum class RoomFilters { All, InsideOnly, OutsideOnly };
VP_ENUM(RoomFilters, All, InsideOnly, OutsideOnly);

}  // namespace vp
