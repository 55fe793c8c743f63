/*
 * Moves the player to a chosen place, in both components through PutPlayerAt, which asks for the
 * tracking offset to be cancelled out. One component acts from its trigger's callback, the other
 * on a call, at once or after a wait. The delayed way ends in TeleportPlayer, so the room is
 * checked after the wait.
 */
#include "game/core/components/presence/teleporters.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/spawn/vp_spawn_point.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

void PutPlayerAt(const Transform& place) {
  VPGlobals::GetPlayer()->SetPlayerTransform(place, /*shouldCancelOutTrackingOffset=*/true);
}

}  // namespace

VP_DESCRIBE(DataBodyTeleporter, Component) { VP_FIELDS(teleportTarget, col); }

void DataBodyTeleporter::WhenWoken() {
  // A wrong kind of spawn point is only reported; the teleporter still uses it.
  if (teleportTarget->GetConfig() != VPSpawnPoint::SpawnConfig::DataBodyInMech) {
    Log::Error("DataBodyTeleporter TeleportTarget: {0} SpawnConfig Should Be DataBodyInMech",
               teleportTarget->GetName());
  }
  if (!col) col = FindComponent<Collider>();
  col->SetTrigger(true);
}

void DataBodyTeleporter::WhenTriggerEntered(Collider&) {
  PutPlayerAt(*teleportTarget->GetTransform());
}

VP_DESCRIBE(TeleportPlayerToTarget, Component) {
  VP_FIELDS(target, DelayedTeleportWaitTime, exclusionRoom);
  VP_OPERATIONS(TeleportPlayer, TeleportPlayerAfterDelay);
}

void TeleportPlayerToTarget::TeleportPlayer() {
  // The first test matters when no room is excluded: an empty exclusionRoom could otherwise equal
  // an empty current room and block the move.
  if (exclusionRoom && exclusionRoom == VPRoomManager::GetInstance()->currentInsideRoom) return;
  PutPlayerAt(*target);
}

void TeleportPlayerToTarget::TeleportPlayerAfterDelay() {
  GlobalCoroutineContainer::AddThread(DelayedTeleport(), this);
}

Routine TeleportPlayerToTarget::DelayedTeleport() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(DelayedTeleportWaitTime, this);
  TeleportPlayer();
}

}  // namespace vp
