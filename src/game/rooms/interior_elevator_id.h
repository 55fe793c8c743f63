#pragma once

#include "engine/base/enum.h"

namespace vp {

/// The elevators inside the mech.
enum class InteriorElevatorId { MainRoomHangar, VacuumLoft, BushRoom, COUNT };
VP_ENUM(InteriorElevatorId, MainRoomHangar, VacuumLoft, BushRoom, COUNT);

}  // namespace vp
