#include "game/shell/save/dirty_save_watcher.h"

#include "engine/scene/prelude.h"
#include "game/shell/save/game_data_manager.h"

namespace vp {

VP_DESCRIBE(DirtySaveWatcher, Component) { VP_FIELDS(saveAfterDirtyInterval); }

void DirtySaveWatcher::EveryFrame() {
  const auto& save = GameDataManager::ActiveSave;
  if (!save || !save->IsDirty() || SaveLoad::BaseSaveManager::IsDeletingAll) return;
  // A full disk is tried again after the interval, and not in every frame.
  const float quietSince = std::max(save->LastDirtiedTimestamp, lastFailureTime);
  if (Time::Now() - quietSince <= saveAfterDirtyInterval) return;
  if (!save->TrySave()) lastFailureTime = Time::Now();
}

}  // namespace vp
