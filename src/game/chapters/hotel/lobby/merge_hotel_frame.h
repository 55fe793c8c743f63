#pragma once

#include <vector>

#include "game/dialogue/actions/dg_action_subscription_group.h"
#include "game/story/sequences/vp_sequence_big_coroutine.h"

namespace vp {

namespace SimpleNavMap {
class NavigationMap;
}  // namespace SimpleNavMap

class AnswerablePhone;
class LobbyBuzzer;
class LobbyDoorController;
class LobbyRadio;
class LobbySequenceTrigger;
class MergeHotelMusicManager;
class MergeHotelRoomManager;
class NewElevatorController;
class VPCustomDialogueActionHandle;
class VPRuzadideveNpc;

/// The shared props and characters of the hotel, set on the scene, and the hotel's own dialogue
/// actions, heard from any speaker.
class MergeHotelGlobals final : public Component {
 public:
  static const VPCustomDialogueActionHandle cda_hangUpPhone;
  static const VPCustomDialogueActionHandle cda_lobbyBuzzer;

  Ref<vp::LobbySequenceTrigger> LobbySequenceTrigger() const { return _lobbySequenceTrigger; }
  Ref<NewElevatorController> Elevator() const { return _elevator; }
  Ref<AnswerablePhone> LobbyPhone() const { return _lobbyPhone; }
  Ref<LobbyDoorController> LobbyDoor() const { return _lobbyDoor; }
  Ref<VPRuzadideveNpc> Ruzadideve() const { return _ruzadideve; }
  Ref<SimpleNavMap::NavigationMap> LobbyNavMap() const { return _lobbyNavMap; }
  Ref<MergeHotelMusicManager> MusicManager() const { return _musicManager; }
  Ref<MergeHotelRoomManager> RoomManager() const { return _roomManager; }
  Ref<vp::LobbyRadio> LobbyRadio() const { return _lobbyRadio; }

 private:
  VP_DESCRIBED(MergeHotelGlobals);

  void WhenWoken() override;
  void WhenDestroyed() override;

  Ref<NewElevatorController> _elevator;
  Ref<VPRuzadideveNpc> _ruzadideve;
  Ref<MergeHotelMusicManager> _musicManager;
  Ref<MergeHotelRoomManager> _roomManager;
  Ref<vp::LobbySequenceTrigger> _lobbySequenceTrigger;
  Ref<AnswerablePhone> _lobbyPhone;
  Ref<LobbyBuzzer> _lobbyBuzzer;
  Ref<LobbyDoorController> _lobbyDoor;
  Ref<SimpleNavMap::NavigationMap> _lobbyNavMap;
  Ref<vp::LobbyRadio> _lobbyRadio;
  DgActionSubscriptionGroup _dialogueSubscriptions;
};

/// The roots of the hotel's rooms, of which one is normally on. Empty slots are skipped.
class MergeHotelRoomManager final : public Component {
 public:
  enum class Rooms { Lobby = 0, Hotel = 1, Conference = 2, Motel = 3, Boiler = 4 };

  /// Only that room is on; a value that names no room switches every room off.
  void SetRoomActiveExclusive(Rooms room);
  /// That room comes on as well; an unknown or empty one changes nothing.
  void SetRoomActive(Rooms room);

  std::vector<Ref<SceneObject>> _roomRoots;

 private:
  VP_DESCRIBED(MergeHotelRoomManager);
};
VP_ENUM(MergeHotelRoomManager::Rooms, Lobby, Hotel, Conference, Motel, Boiler);

/// The base of the hotel's story sequences. The lobby's queue prepares them through three hooks,
/// which do nothing here.
class BaseMergeHotelSequence : public VPSequenceBigCoroutine {
 public:
  /// On the saved current lobby sequence, when the hotel comes back from a save.
  virtual void OnLoadedInitialize() {}
  /// On every lobby sequence when the hotel comes back, before the current one is chosen: its
  /// characters and props go to their idle, absent state.
  virtual void InitializeInactive() {}
  /// When it becomes the queued one in play, or is handed over to directly.
  virtual void OnQueuedInitialize() {}

  Ref<MergeHotelGlobals> Globals() const { return _mergeHotelGlobals; }
  Ref<LobbyDoorController> LobbyDoor() const { return _mergeHotelGlobals->LobbyDoor(); }
  Ref<vp::LobbySequenceTrigger> LobbySequenceTrigger() const {
    return _mergeHotelGlobals->LobbySequenceTrigger();
  }
  Ref<SimpleNavMap::NavigationMap> LobbyNavMap() const { return _mergeHotelGlobals->LobbyNavMap(); }
  Ref<VPRuzadideveNpc> RuzadideveNpc() const { return _mergeHotelGlobals->Ruzadideve(); }
  Ref<NewElevatorController> Elevator() const { return _mergeHotelGlobals->Elevator(); }
  Ref<AnswerablePhone> LobbyPhone() const { return _mergeHotelGlobals->LobbyPhone(); }
  Ref<MergeHotelMusicManager> Music() const { return _mergeHotelGlobals->MusicManager(); }

  Ref<MergeHotelGlobals> _mergeHotelGlobals;

 protected:
  /// Ends at once, so a sequence that has nothing of its own finishes as it starts.
  Routine SequenceBody() override { co_return; }

 private:
  VP_DESCRIBED(BaseMergeHotelSequence);
};

}  // namespace vp
