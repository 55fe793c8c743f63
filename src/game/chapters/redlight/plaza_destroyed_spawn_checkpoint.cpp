/*
 * Passes its own checkpoint value to the scene's PlazaDestroyedSaveManager and builds its spawn
 * key from the same value; if no manager is found, or its load is still choosing a spawn,
 * SetCheckpoint changes nothing.
 */
#include "game/chapters/redlight/plaza_destroyed_spawn_checkpoint.h"

#include <fmt/format.h>

#include "engine/scene/prelude.h"
#include "game/chapters/redlight/plaza_destroyed_save_manager.h"

namespace vp {

VP_DESCRIBE(PlazaDestroyedSpawnCheckpoint, VPSpawnPoint) {
  VP_FIELDS(_myCheckpoint);
  VP_OPERATIONS(SetCheckpoint);
}

std::string PlazaDestroyedSpawnCheckpoint::GetKey() const {
  return fmt::format("pdsc_{}", EnumName(_myCheckpoint));
}

void PlazaDestroyedSpawnCheckpoint::SetCheckpoint() {
  Ref<PlazaDestroyedSaveManager> manager;
  if (VPSceneSaveManagerBase::TryGet(manager)) manager->SetSpawnCheckpoint(_myCheckpoint);
}

}  // namespace vp
