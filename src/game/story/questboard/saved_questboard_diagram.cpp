/*
 * Saves and replays quest progress as a list of ids. Load draws the ids in turn; PushFlag draws
 * first and stores an id only if it is new, so a repeated flag still redraws.
 */
#include "game/story/questboard/saved_questboard_diagram.h"

#include "engine/scene/prelude.h"
#include "game/shell/save/game_data_manager.h"

namespace vp {

using QuestboardSaveData = SavedQuestboardDiagram::SaveData;
VP_DESCRIBE(QuestboardSaveData) { VP_FIELDS(SavedFlags); }

VP_DESCRIBE(SavedQuestboardDiagram, QuestboardDiagram) {}

std::string SavedQuestboardDiagram::GetSaveKey() const {
  return fmt::format("{}+SaveData", GetClassName());
}

void SavedQuestboardDiagram::RestoreRecord() {
  _saveData =
      GameDataManager::ActiveSave->Restore<SaveData>(GetSaveKey(), EnumName(SaveGroups::Main));
}

void SavedQuestboardDiagram::Save() {
  if (_saveData)
    GameDataManager::ActiveSave->Store(GetSaveKey(), _saveData, EnumName(SaveGroups::Main));
}

void SavedQuestboardDiagram::Load() {
  RestoreRecord();
  // A bare id has no class and would fail IsOwnFlag, so the replay calls Draw directly.
  for (const int id : _saveData->SavedFlags) Draw(QuestboardFlag(id));
}

void SavedQuestboardDiagram::PushFlag(const QuestboardFlag& flag) {
  if (IsOwnFlag(flag)) Draw(flag);
  // A diagram in a hidden collection can get a flag before it was ever loaded.
  if (!_saveData) RestoreRecord();
  if (std::ranges::count(_saveData->SavedFlags, flag.GetId()) > 0) return;
  _saveData->SavedFlags.push_back(flag.GetId());
  Save();
}

}  // namespace vp
