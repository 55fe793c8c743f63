#include "game/chapters/redlight/plaza_destroyed_save_manager.h"

#include "engine/content/describe.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PlazaDestroyedSaveManager, VPSceneSaveManagerBase) {}

void PlazaDestroyedSaveManager::SetTucsonAdmittanceState(
    RLDArenaAdmittanceSaveData::SaveableProgressState progress) {
  const std::shared_ptr<PlazaDestroyedSaveData> data = GetData();
  if (!data) {
    Log::Error("{}: the district's record is not loaded; the arena progress is not saved",
               GetSceneObject()->GetPath());
    return;
  }
  data->ArenaAdmittanceSaveData->savedProgress = progress;
  data->MarkDirty();
  SaveToFile();
}

Routine PlazaDestroyedSaveManager::OnLoad() {
  // TODO(redlight): apply the saved progress to the district.
  co_return;
}

}  // namespace vp
