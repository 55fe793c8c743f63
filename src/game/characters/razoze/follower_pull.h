#pragma once

#include "engine/scene/routine.h"

namespace vp {

class MoveWithPhysics;

/// Takes a thrown companion's pull away at once and gives it back over `seconds`: the follower's
/// force, damping share, rotation strength and rotation limit grow from zero, and end exactly as
/// they were.
Routine C_RampFollowerPullBack(Ref<MoveWithPhysics> follower, float seconds);

}  // namespace vp
