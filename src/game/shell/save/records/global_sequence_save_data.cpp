/*
 * Keeps a list of finished sequence ids without duplicates: a repeated id returns before anything
 * is stored or saved. The check reads the list in memory, so an id counts as soon as it is added.
 */
#include "game/shell/save/records/global_sequence_save_data.h"

#include <algorithm>

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(GlobalSequenceSaveData) { VP_FIELDS(finishedGlobalSequences); }

void GlobalSequenceSaveData::MarkSequenceCompleted(
    const std::string& saveId, const std::shared_ptr<SaveLoad::BaseSaveManager>& saveManager) {
  if (IsSequenceCompletedOnDisk(saveId)) return;
  finishedGlobalSequences.push_back(saveId);
  // The record has to be handed to the manager before the save below, or that write could miss it.
  MarkDirty(saveManager ? *saveManager : GetLiveManager());
  if (saveManager) saveManager->Save();
}

bool GlobalSequenceSaveData::IsSequenceCompletedOnDisk(std::string_view saveId) const {
  return std::ranges::count(finishedGlobalSequences, saveId) > 0;
}

}  // namespace vp
