#include "game/shell/save/dirty_save_watcher.h"

#include "engine/scene/prelude.h"
#include "game/shell/save/game_data_manager.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(DirtySaveWatcher, Component) { VP_FIELDS(saveAfterDirtyInterval); }

void DirtySaveWatcher::EveryFrame() {
  CountPlaytime();
  if (SaveLoad::BaseSaveManager::IsDeletingAll) return;
  for (const auto& save : {GameDataManager::ActiveSave, GameDataManager::GlobalSave}) {
    if (save) SaveWhenQuiet(*save);
  }
}

void DirtySaveWatcher::SaveWhenQuiet(SaveLoad::BaseSaveManager& save) {
  if (!save.IsDirty()) return;
  // A full disk is tried again after the interval, and not in every frame.
  const float quietSince = std::max(save.LastDirtiedTimestamp, lastFailureTime);
  if (Time::Now() - quietSince <= saveAfterDirtyInterval) return;
  if (!save.TrySave()) lastFailureTime = Time::Now();
}

void DirtySaveWatcher::WhenQuitting() { GameDataManager::SaveAtQuit(); }

void DirtySaveWatcher::CountPlaytime() {
  const float storyClock = VPTimeInfo::Now();
  // Play goes on while the story's clock runs in a level, and counts as the player lives it: by
  // the wall clock, through slow motion and long frames. The first frame only starts the count.
  // The menus are no play, nor the boot or a change of levels before one is active.
  const Ref<VPSceneRoot> level = VPSceneManager::lastActivatedSceneRoot;
  const bool inALevel = level && level->IsActive();
  if (storyClock > lastStoryClock && inALevel) GameDataManager::AddPlaytime(Time::UnscaledDelta());
  lastStoryClock = storyClock;
}

}  // namespace vp
