#pragma once

#include "engine/base/enum.h"

namespace vp {

/// The two coordinate and rendering spaces. The mech's interior stands still around the scene's
/// origin, and is only drawn where the mech is.
enum class VPSpaces { World = 0, MechInterior = 1 };
VP_ENUM(VPSpaces, World, MechInterior);

}  // namespace vp
