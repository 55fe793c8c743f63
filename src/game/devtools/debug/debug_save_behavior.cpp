/*
 * Loads a settings record from its save slot on first use, shares it through one static pointer,
 * and writes replacements straight back under the same key and group.
 */
#include "game/devtools/debug/debug_save_behavior.h"

#include "game/shell/save/save_manager.h"

namespace vp {

VP_DESCRIBE(DebugSaveBehavior::DebugSaveBehaviorSettingsSave) { VP_FIELDS(ShouldIgnorePromises); }

const std::shared_ptr<DebugSaveBehavior::DebugSaveBehaviorSettingsSave>& DebugSaveBehavior::Data() {
  // Once SetData has filled the pointer, reads no longer consult the slot.
  if (!data) {
    data = SaveLoad::BaseSaveManager::Get(SAVE_SLOT)->Restore<DebugSaveBehaviorSettingsSave>(
        SAVE_KEY, SAVE_GROUP);
  }
  return data;
}

void DebugSaveBehavior::SetData(std::shared_ptr<DebugSaveBehaviorSettingsSave> newData) {
  if (!newData) return;
  data = std::move(newData);
  const std::shared_ptr<SaveLoad::BaseSaveManager> slot = SaveLoad::BaseSaveManager::Get(SAVE_SLOT);
  slot->Store(SAVE_KEY, data, SAVE_GROUP);
  slot->Save();
}

}  // namespace vp
