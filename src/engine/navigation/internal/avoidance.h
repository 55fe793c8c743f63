#pragma once

#include "engine/base/function_ref.h"
#include "engine/math/vector.h"

namespace vp {

class NavAgent;

namespace navigation {

/// Bends the level velocity that an agent at `feet` wants, so that it passes the obstacles between
/// it and `target`, on a side where `canStandAt` says that there is room.
Vec3 SteerRoundObstacles(const NavAgent& agent, Vec3 feet, Vec3 target, Vec3 wanted,
                         FunctionRef<bool(Vec3)> canStandAt);

/// Shortens a level move so that it leads no further into any obstacle.
Vec3 StopAtObstacles(const NavAgent& agent, Vec3 feet, Vec3 move);

}  // namespace navigation
}  // namespace vp
