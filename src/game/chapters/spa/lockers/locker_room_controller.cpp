/*
 * Holds the scenery roots of the steam and locker rooms and deactivates them on request, skipping
 * roots that are not set. It also filters the paired locker calls through one toggled flag before
 * telling the sequence.
 */
#include "game/chapters/spa/lockers/locker_room_controller.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/lockers/locker_room_sequence.h"

namespace vp {

VP_DESCRIBE(LockerRoomController, Component) {
  VP_FIELDS(SteamRoomRoot, LockerRoomRoot, LoungeRoomRoot, LockerRoomRoot2, LockerRoomRoot3,
            lockerSequence);
  VP_OPERATIONS(LockerOpened, UnloadLockerRooms, UnloadSteamRooms);
}

void LockerRoomController::WhenDestroyed() {
  // Cleared only if it still points here, so a controller that has since registered itself stays
  // reachable.
  if (i == this) i = nullptr;
}

void LockerRoomController::LockerOpened() {
  const bool wasOpened = lockerOpened;
  lockerOpened = !lockerOpened;
  if (!wasOpened && lockerSequence) lockerSequence->PlayerOpenedLocker();
}

void LockerRoomController::UnloadLockerRooms() {
  for (const Ref<SceneObject>& root :
       {LockerRoomRoot, LoungeRoomRoot, LockerRoomRoot2, LockerRoomRoot3}) {
    if (root) root->SetActive(false);
  }
}

void LockerRoomController::UnloadSteamRooms() {
  if (SteamRoomRoot) SteamRoomRoot->SetActive(false);
}

}  // namespace vp
