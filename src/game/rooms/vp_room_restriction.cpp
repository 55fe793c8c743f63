/*
 * Times how long the current outside room stays on the restricted list and, past the threshold,
 * teleports the player to the nearest kick spawn. The component is switched off while the
 * restriction is inactive, and `SetIsActive` turns it on and restarts the count.
 */
#include "game/rooms/vp_room_restriction.h"

#include "engine/scene/prelude.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(VPRoomRestriction, Component) {
  VP_FIELDS(_restrictedRooms, _kickSpawns, _kickThreshold, _isActive);
  VP_OPERATIONS(SetIsActive, KickPlayerFromRLD);
}

VP_DESCRIBE(BaseInteriorRoomController, Component) {}

void VPRoomRestriction::WhenWoken() {
  if (!_isActive) SetEnabled(false);
}

void VPRoomRestriction::SetIsActive(bool isActive) {
  _isActive = isActive;
  SetEnabled(isActive);
  _kickTimer = 0.0f;
}

void VPRoomRestriction::EveryFrame() {
  const Ref<VPRoomManager> manager = VPRoomManager::GetInstance();
  if (!_isActive || !manager || !manager->currentOutsideRoom) return;
  const Ref<VPRoom> room = manager->currentOutsideRoom;
  // Moving from one restricted room to another keeps the count going; an unrestricted room clears
  // it.
  if (std::ranges::count(_restrictedRooms, room) == 0) {
    _kickTimer = 0.0f;
    return;
  }
  _kickTimer += Time::UnscaledDelta();
  if (_kickTimer <= _kickThreshold) return;
  // Cleared whether or not the kick finds a mech and a spawn, so the next attempt comes after
  // another full threshold.
  _kickTimer = 0.0f;
  KickPlayerFromRLD();
  Log::Warning("Attempting Player Kick from Restricted Room: {}!", room->GetName());
}

void VPRoomRestriction::KickPlayerFromRLD() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return;
  Ref<VPSpawnPoint> nearest;
  float shortest = Math::kInfinity;
  for (Ref<VPSpawnPoint> spawn : _kickSpawns) {
    if (!spawn) continue;
    const float distance = Distance(spawn->GetTransform()->GetPosition(), mech->GetRootPosition());
    if (distance < shortest) {
      shortest = distance;
      nearest = spawn;
    }
  }
  if (nearest) nearest->TeleportPlayerAndForceStop();
}

}  // namespace vp
