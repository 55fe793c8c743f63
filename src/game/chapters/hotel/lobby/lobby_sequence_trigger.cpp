/*
 * Steps through a list of sequences and hands the current one to the stage manager.
 * `_activeSequence` is the saved place and `_queuedSequence` the object found there, so loading
 * and queueing set both before they call the sequence's hook. Firing comes from a direct call, or
 * from the mech entering the lobby while `_lobbyTriggerActive` is set.
 */
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/story/sequences/vp_stage_manager.h"

namespace vp {

VP_DESCRIBE(LobbySequenceTrigger, Component) {
  VP_FIELDS(_lobbyMechTrigger, _lobbySequences);
  VP_OPERATIONS(QueueNextSequence, FireQueuedSequence, SetUseLobbyTrigger);
  VP_READOUT("activeSequence", self.GetActiveSequence());
  VP_READOUT("isLobbyTriggerActive", self.IsLobbyTriggerActive());
}

namespace {

constexpr int kLastSequence = static_cast<int>(LobbySequenceSave::LobbySequences::PostQuestline);

}  // namespace

Ref<BaseMergeHotelSequence> LobbySequenceTrigger::SequenceAt(LobbySequences index) const {
  // A negative index becomes a huge unsigned number, so the single upper check covers both ends.
  const auto i = static_cast<size_t>(index);
  return i < _lobbySequences.size() ? _lobbySequences[i] : nullptr;
}

void LobbySequenceTrigger::Load(const LobbySequenceSave* save) {
  // Every sequence goes idle before the current one is prepared; the other way round, the reset
  // would undo that preparation.
  for (const Ref<BaseMergeHotelSequence>& sequence : _lobbySequences) {
    if (sequence) sequence->InitializeInactive();
  }
  if (_lobbyMechTrigger) {
    // Added as unique, so that loading again doesn't bind the handler twice.
    _lobbyMechTrigger->OnPlayerEnter.AddUnique(*this, &LobbySequenceTrigger::OnMechEnterLobby);
  }
  int index = save ? static_cast<int>(save->ActiveSequence) : 0;
  if (index < 0 || index > kLastSequence) {
    // Not one that the hotel writes: keep the chain usable rather than leave it without a sequence.
    Log::Warning("Saved lobby sequence {0} is out of range; using {1}.", index,
                 std::clamp(index, 0, kLastSequence));
    index = std::clamp(index, 0, kLastSequence);
  }
  _activeSequence = static_cast<LobbySequences>(index);
  _queuedSequence = SequenceAt(_activeSequence);
  if (_queuedSequence) _queuedSequence->OnLoadedInitialize();
}

LobbySequenceSave LobbySequenceTrigger::Save() const {
  LobbySequenceSave save;
  save.ActiveSequence = _activeSequence;
  return save;
}

void LobbySequenceTrigger::QueueNextSequence(bool useLobbyTrigger) {
  // Set before the hook below runs, so the sequence can still override it through
  // SetUseLobbyTrigger.
  _lobbyTriggerActive = useLobbyTrigger;
  const int last = std::max(0, static_cast<int>(_lobbySequences.size()) - 1);
  // With four sequences, place 2 moves to 3, and 3 stays at 3 and is prepared again. An empty list
  // gives place 0 and no queued sequence.
  _activeSequence =
      static_cast<LobbySequences>(std::clamp(static_cast<int>(_activeSequence) + 1, 0, last));
  _queuedSequence = SequenceAt(_activeSequence);
  if (_queuedSequence) _queuedSequence->OnQueuedInitialize();
  // Raised last, so a listener that calls Save gets the new place.
  OnSequenceQueued.Raise();
}

void LobbySequenceTrigger::FireQueuedSequence(bool force) {
  if (!_queuedSequence || _queuedSequence->hasPlayedThisSession) {
    Log::Warning(
        "QueuedSequence: {0} Failed To Fire",
        _queuedSequence ? _queuedSequence->GetSceneObject()->GetName() : std::string("null"));
    return;
  }
  const Ref<VPStageManager> stage = VPStageManager::Find();
  if (!stage || !stage->TryStartSequence(_queuedSequence, force)) Log::Info("Why did this fail?");
  // Disarmed whether or not the stage took the sequence; the early return above leaves the flag as
  // it was.
  _lobbyTriggerActive = false;
}

void LobbySequenceTrigger::OnMechEnterLobby() {
  if (_lobbyTriggerActive) FireQueuedSequence(false);
}

}  // namespace vp
