/*
 * Hands the configured passenger to the global pilotable headset as a co-pilot whenever the
 * exposed AddToHeadset operation is called.
 */
#include "game/npc/roommates/headset_scan_roommate.h"

#include "engine/scene/prelude.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(HeadsetScanRoommate, Component) {
  VP_FIELDS(passengerName);
  VP_OPERATIONS(AddToHeadset);
}

void HeadsetScanRoommate::AddToHeadset() {
  VPPlayerGlobals::I->pilotableHeadset->AddCoPilot(passengerName, true);
}

}  // namespace vp
