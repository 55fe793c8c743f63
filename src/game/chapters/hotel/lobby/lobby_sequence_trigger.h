#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/shell/save/records/hotel_save_data.h"

namespace vp {

class BaseMergeHotelSequence;
class MechCollisionTrigger;

/// The hotel's story as a chain of lobby sequences, one of them current. The current one is
/// prepared when it comes up, and starts either at once or when the mech next walks into the lobby,
/// whichever it chose. Only the chain's position is saved.
class LobbySequenceTrigger final : public Component {
 public:
  using LobbySequenceSave = vp::LobbySequenceSave;
  using LobbySequences = LobbySequenceSave::LobbySequences;

  /// When the hotel comes back: every sequence goes idle, then the saved one (the first without a
  /// record) is prepared as current.
  void Load(const LobbySequenceSave* save);
  LobbySequenceSave Save() const;

  /// Moves on by one, staying on the last, and prepares that one. Then tells `OnSequenceQueued`.
  void QueueNextSequence(bool useLobbyTrigger);
  /// A sequence that has already played since the game started is refused.
  void FireQueuedSequence(bool force);
  void SetUseLobbyTrigger(bool isActive) { _lobbyTriggerActive = isActive; }

  LobbySequences GetActiveSequence() const { return _activeSequence; }
  Ref<BaseMergeHotelSequence> GetQueuedSequence() const { return _queuedSequence; }
  bool IsLobbyTriggerActive() const { return _lobbyTriggerActive; }

  Ref<MechCollisionTrigger> _lobbyMechTrigger;
  /// One per `LobbySequences`, in its order.
  std::vector<Ref<BaseMergeHotelSequence>> _lobbySequences;
  /// The chain has moved on, so that its new place can be kept.
  Event<> OnSequenceQueued;

 private:
  VP_DESCRIBED(LobbySequenceTrigger);

  void OnMechEnterLobby();
  Ref<BaseMergeHotelSequence> SequenceAt(LobbySequences index) const;

  LobbySequences _activeSequence = LobbySequences::ToniLeaving;
  Ref<BaseMergeHotelSequence> _queuedSequence;
  bool _lobbyTriggerActive = false;
};

}  // namespace vp
