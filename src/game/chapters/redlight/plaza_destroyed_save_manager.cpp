#include "game/chapters/redlight/plaza_destroyed_save_manager.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(PlazaDestroyedSaveManager, VPSceneSaveManagerBase) {}

Routine PlazaDestroyedSaveManager::OnLoad() {
  // TODO(redlight): apply the saved progress to the district.
  co_return;
}

}  // namespace vp
