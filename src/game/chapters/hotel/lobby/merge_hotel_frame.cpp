/*
 * Connects two dialogue actions to the lobby's phone and buzzer, and switches the hotel's room
 * roots on and off. The subscriptions last from waking to destruction, and their handlers look at
 * the prop only when an action arrives. Sequences built on the base class reach the same props
 * through its `_mergeHotelGlobals`, which must be set before its prop accessors are called.
 */
#include "game/chapters/hotel/lobby/merge_hotel_frame.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/areas/area_music_managers.h"
#include "game/chapters/hotel/lobby/answerable_phone.h"
#include "game/chapters/hotel/lobby/lobby_props.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/characters/minor/minor_bodies.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/npc/paths/navigation_map.h"
#include "game/objects/doors/hotel_doors.h"
#include "game/rooms/elevators/new_elevator_controller.h"

namespace vp {

VP_DESCRIBE(MergeHotelGlobals, Component) {
  VP_FIELDS(_elevator, _ruzadideve, _musicManager, _roomManager, _lobbySequenceTrigger, _lobbyPhone,
            _lobbyBuzzer, _lobbyDoor, _lobbyNavMap, _lobbyRadio);
}

VP_DESCRIBE(MergeHotelRoomManager, Component) {
  VP_FIELDS(_roomRoots);
  VP_OPERATIONS(SetRoomActiveExclusive, SetRoomActive);
}

VP_DESCRIBE(BaseMergeHotelSequence, VPSequenceBigCoroutine) { VP_FIELDS(_mergeHotelGlobals); }

const VPCustomDialogueActionHandle MergeHotelGlobals::cda_hangUpPhone(
    "MergeHotel_HangUpPhone", "Forces the merge hotel phone to hand up.");
const VPCustomDialogueActionHandle MergeHotelGlobals::cda_lobbyBuzzer(
    "MergeHotel_LobbyBuzzer", "Plays a buzzer in the hotel lobby");

void MergeHotelGlobals::WhenWoken() {
  // Both handlers capture a bare `this`, so they must not outlive the component; WhenDestroyed
  // drops them as a group.
  _dialogueSubscriptions.AddGlobalSubscription(cda_hangUpPhone, false,
                                               [this](const VPDialogueAction&) {
                                                 if (_lobbyPhone) _lobbyPhone->ForceHangUp();
                                               });
  _dialogueSubscriptions.AddGlobalSubscription(cda_lobbyBuzzer, false,
                                               [this](const VPDialogueAction&) {
                                                 if (_lobbyBuzzer) _lobbyBuzzer->PlayBuzzer();
                                               });
}

void MergeHotelGlobals::WhenDestroyed() { _dialogueSubscriptions.UnsubscribeAll(); }

void MergeHotelRoomManager::SetRoomActiveExclusive(Rooms room) {
  for (size_t i = 0; i < _roomRoots.size(); ++i) {
    // Room values double as slots in `_roomRoots`, so the list must keep the enum's order:
    // Conference (2) turns slot 2 on and every other filled slot off.
    if (_roomRoots[i]) _roomRoots[i]->SetActive(static_cast<int>(room) == static_cast<int>(i));
  }
}

void MergeHotelRoomManager::SetRoomActive(Rooms room) {
  const int index = static_cast<int>(room);
  // The list may be shorter than the enum: with three roots, Motel (3) is ignored.
  if (index < 0 || index >= static_cast<int>(_roomRoots.size())) return;
  if (const Ref<SceneObject> root = _roomRoots[static_cast<size_t>(index)]) root->SetActive(true);
}

}  // namespace vp
