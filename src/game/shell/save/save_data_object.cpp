/*
 * Describes the level data that scene records share, and finds the live manager that a record is
 * stored with, chosen by the record's own persistence.
 */
#include "game/shell/save/save_data_object.h"

#include "engine/content/describe.h"
#include "game/shell/save/game_data_manager.h"

namespace vp {

VP_DESCRIBE(GenericLevelData) {
  VP_FIELDS(CheckpointIndex, CheckpointBranchIndex, defeatedEncounters, finishedSequences);
}

SaveLoad::BaseSaveManager& BaseSaveDataObject::GetLiveManager() const {
  const auto& manager = GetObjPersistence() == Persistence::Global ? GameDataManager::GlobalSave
                                                                   : GameDataManager::ActiveSave;
  // The message names the record by its save key, which is "SceneSaveData" for scene records in
  // general, so it does not tell which scene was too early.
  if (!manager) Fail("{} is used before GameDataManager::Initialize", GetSaveKey());
  return *manager;
}

}  // namespace vp
