/*
 * Restores the lobby's sequence progress when the scene loads and copies it back into the save
 * record. OnLoad hands the record to the lobby trigger, then listens for queued sequences, each of
 * which refreshes the record and marks it dirty. OnBeforeSave does the same copy for an ordinary
 * save. Leaving the hotel goes through ReturnToDestroyedPlaza, which picks the milestone to load
 * from the previous one.
 */
#include "game/chapters/hotel/merge_hotel_scene_save_manager.h"

#include "engine/base/log.h"
#include "engine/scene/prelude.h"
#include "game/chapters/hotel/lobby/lobby_sequence_trigger.h"
#include "game/chapters/hotel/lobby/merge_hotel_frame.h"
#include "game/shell/milestones/milestone_manager.h"
#include "game/shell/milestones/vp_load_milestone.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"

namespace vp {

VP_DESCRIBE(MergeHotelSceneSaveManager, VPSceneSaveManagerBase) {
  VP_FIELDS(_globals, _lobbySequenceTrigger);
  VP_OPERATIONS(ReturnToDestroyedPlaza);
}

Routine MergeHotelSceneSaveManager::OnLoad() {
  if (_globals && _globals->RoomManager()) {
    _globals->RoomManager()->SetRoomActiveExclusive(MergeHotelRoomManager::Rooms::Lobby);
  }
  const std::shared_ptr<MergeHotelSaveData> data = GetData();
  if (_lobbySequenceTrigger) {
    // With no record the trigger gets null and has to start without saved progress. AddUnique
    // keeps a repeated load from subscribing the handler twice.
    _lobbySequenceTrigger->Load(data ? &data->LobbySequenceSave : nullptr);
    _lobbySequenceTrigger->OnSequenceQueued.AddUnique(
        *this, &MergeHotelSceneSaveManager::OnLobbySequenceQueued);
  }
  // Strictly greater: a save with JobInterview still active does not count the interview as
  // completed. The test relies on the enum's order, so a new sequence must be placed to suit it.
  if (data &&
      data->LobbySequenceSave.ActiveSequence > LobbySequenceSave::LobbySequences::JobInterview) {
    Questboard::SetFlag(MergeHotelQuestDiagram::CompletedInterview);
  }
  Questboard::SetFlag(MergeHotelQuestDiagram::EnteredHotel);
  co_return;
}

void MergeHotelSceneSaveManager::OnBeforeSave() {
  const std::shared_ptr<MergeHotelSaveData> data = GetData();
  if (data && _lobbySequenceTrigger) data->LobbySequenceSave = _lobbySequenceTrigger->Save();
}

// Nothing else writes the hotel's record until the player leaves the hotel, so each step of the
// chain is handed to the autosave as it is taken: a game quit in the hotel goes on from there.
void MergeHotelSceneSaveManager::OnLobbySequenceQueued() {
  const std::shared_ptr<MergeHotelSaveData> data = GetData();
  if (!data) return;
  // The copy comes first, so that the record already holds the new sequence when it is marked for
  // saving.
  OnBeforeSave();
  data->MarkDirty();
}

void MergeHotelSceneSaveManager::ReturnToDestroyedPlaza() {
  const Ref<MilestoneManager> milestones = MilestoneManager::Instance;
  if (!milestones) return;
  VPMilestone back = milestones->GetPreviousMilestone();
  if (back != VPMilestone::_150_PlazaDestroyed_RedLightDistrict &&
      back != VPMilestone::_210_PlazaDestroyed_ToZodida) {
    Log::Error("Invalid previous milestone: {0} coming from Merge Hotel. Forcing RLD.",
               EnumName(back));
    back = VPMilestone::_150_PlazaDestroyed_RedLightDistrict;
  }
  milestones->SetSubMilestoneFlag(VPMilestone::_155_MergeHotel);
  LoadMilestoneAndFadeIn(back);
}

}  // namespace vp
