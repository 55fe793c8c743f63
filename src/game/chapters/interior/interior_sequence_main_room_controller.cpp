/*
 * Tells whether the player's current room is the mech's main room, and registers the marker
 * transforms that the getters hand out.
 */
#include "game/chapters/interior/interior_sequence_main_room_controller.h"

#include "engine/scene/prelude.h"
#include "game/chapters/interior/interior_quest_manager.h"
#include "game/mech/hub/vp_mech.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(InteriorSequenceMainRoomController, Component) {
  VP_FIELDS(_npcMoveTargetRezovudov, _npcMoveTargetDaverud, _npcLookTargetQuestboard);
}

bool InteriorSequenceMainRoomController::PlayerInMainRoom() const {
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  // A null current room is ruled out first; otherwise it would equal a null MainRoom and count as
  // being there.
  return rooms && VPPlayerGlobals::Mech && rooms->currentInsideRoom &&
         rooms->currentInsideRoom == VPPlayerGlobals::Mech->MainRoom;
}

}  // namespace vp
