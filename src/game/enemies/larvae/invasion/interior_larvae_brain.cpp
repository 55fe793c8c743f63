#include "game/enemies/larvae/invasion/interior_larvae_brain.h"

#include "engine/scene/prelude.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"

namespace vp {

VP_DESCRIBE(InteriorLarvaeBrain, Component) {
  VP_FIELDS(baseBrain, validityCheckInterval, wantsResetDurationThreshold, body);
  VP_OPERATIONS(DoReset, TeleportFromBadPosition);
}

// A pooled invader may be spawned where nothing wakes, as on a flat screen: those who are told of
// the spawn find its body all the same.
void InteriorLarvaeBrain::WhenLoaded() {
  if (baseBrain && !body) body = baseBrain->body;
}

void InteriorLarvaeBrain::WhenWoken() {
  if (baseBrain) body = baseBrain->body;
  // One that falls out of the interior comes back in a prop of its room instead of dying.
  if (body) body->fallKillOverrideAction = [this] { TeleportFromBadPosition(); };
  StampChecks();
}

// A pooled larva shows itself at every spawn: its checks start afresh there, so that one whose
// pool spot lies in a room nobody sees is not moved before it has been placed.
void InteriorLarvaeBrain::WhenEnabled() { StampChecks(); }

void InteriorLarvaeBrain::StampChecks() {
  lastTeleportCheckTs = Time::Now();
  lastDoesntWantTeleportTs = Time::Now();
}

void InteriorLarvaeBrain::EveryFrame() {
  const float now = Time::Now();
  if (now - lastTeleportCheckTs > validityCheckInterval) {
    lastTeleportCheckTs = now;
    if (!CheckIfWantsTeleport()) lastDoesntWantTeleportTs = now;
  }
  if (now - lastDoesntWantTeleportTs > wantsResetDurationThreshold) {
    // Stamped so that a larva that still fails is tried again at the next check, not every frame.
    lastDoesntWantTeleportTs = now - wantsResetDurationThreshold + validityCheckInterval;
    TeleportFromBadPosition();
  }
}

bool InteriorLarvaeBrain::CheckIfWantsTeleport() const {
  if (!body || !baseBrain || baseBrain->GetActivePot()) return false;
  if (body->infestedObject) {
    const Ref<VPObject> host = body->infestedObject->GetMb().As<VPObject>();
    if (host) {
      if (!host->IsCulled()) return false;
      const auto owner = MechRoomPropManager::propsToManagers.find(host);
      return owner == MechRoomPropManager::propsToManagers.end() || owner->second != assignedRoom;
    }
  }
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return false;
  const Ref<VPRoom> room =
      rooms->GetRoomForPosition(body->GetHeadPosition(), VPSpaces::MechInterior, true);
  if (!room) return false;
  const Ref<VPRoom> own = assignedRoom ? assignedRoom->room : nullptr;
  return room != own && body->vpObject && body->vpObject->IsCulled() &&
         room->AreContainedObjectsCulled(false);
}

void InteriorLarvaeBrain::TeleportFromBadPosition() {
  if (!body || !baseBrain) return;
  // Where no room or prop is to be had it stays as it is, rather than leaving its host for nothing.
  if (!assignedRoom) return;
  const Ref<VPObject> prop = assignedRoom->GetRandomInfestableProp(true);
  if (!prop) return;
  body->ExitInfest(false);
  body->StartInfest(prop.As<IInfestable>(), /*eatInfested=*/false, /*giveInfestedGravity=*/false);
  baseBrain->ResetBehaviorExecution();
}

void InteriorLarvaeBrain::DoReset() {
  if (baseBrain) baseBrain->DoReset();
  assignedRoom = nullptr;
  StampChecks();
}

}  // namespace vp
