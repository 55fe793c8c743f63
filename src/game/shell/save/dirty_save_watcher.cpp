#include "game/shell/save/dirty_save_watcher.h"

#include "engine/scene/prelude.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(DirtySaveWatcher, Component) { VP_FIELDS(saveAfterDirtyInterval); }

void DirtySaveWatcher::EveryFrame() {
  CountPlaytime();
  const auto& save = GameDataManager::ActiveSave;
  if (!save || !save->IsDirty() || SaveLoad::BaseSaveManager::IsDeletingAll) return;
  // A full disk is tried again after the interval, and not in every frame.
  const float quietSince = std::max(save->LastDirtiedTimestamp, lastFailureTime);
  if (Time::Now() - quietSince <= saveAfterDirtyInterval) return;
  if (!save->TrySave()) lastFailureTime = Time::Now();
}

void DirtySaveWatcher::CountPlaytime() {
  const float now = VPTimeInfo::Now();
  // The first frame only starts the count; a clock that went back starts it again.
  if (now > lastPlayClock) GameDataManager::AddPlaytime(now - lastPlayClock);
  lastPlayClock = now;
}

}  // namespace vp
