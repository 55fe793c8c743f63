#pragma once

#include "engine/base/enum.h"

namespace vp {

/// The characters who live in the mech. The numbers index the coordinator's list of them.
enum class Roommate { Daverud, Rezovudov, Vuzi, Zodida, Count };
VP_ENUM(Roommate, Daverud, Rezovudov, Vuzi, Zodida, Count);

}  // namespace vp
