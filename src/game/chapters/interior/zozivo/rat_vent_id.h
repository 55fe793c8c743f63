#pragma once

#include "engine/base/enum.h"

namespace vp {

/// The rat vents inside the mech that the story refers to.
enum class RatVentId {
  Anonymous,
  Battery_LeftHandVent,
  Battery_CeilingVent,
  Battery_EntranceScurry,
  Battery_WiresScurry,
  MainRoom_Cockpit
};
VP_ENUM(RatVentId, Anonymous, Battery_LeftHandVent, Battery_CeilingVent, Battery_EntranceScurry,
        Battery_WiresScurry, MainRoom_Cockpit);

}  // namespace vp
