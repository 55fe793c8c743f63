#pragma once

#include "engine/base/enum.h"

namespace vp {

/// How much of a room is shown, from full detail down to nothing.
enum class VPRoomLODs { RoomLevel0, RoomLevel1, RoomLevel2, RoomLevel3, RoomLevel4, Culled = 99 };
VP_ENUM(VPRoomLODs, RoomLevel0, RoomLevel1, RoomLevel2, RoomLevel3, RoomLevel4, Culled);

}  // namespace vp
