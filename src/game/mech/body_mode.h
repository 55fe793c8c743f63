#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Which body the player is in: the small data body, or the possessed mech.
enum class BodyMode { Data = 0, Mech = 1 };
VP_ENUM(BodyMode, Data, Mech);

}  // namespace vp
