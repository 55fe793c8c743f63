/*
 * Registers the fields of three scene records and their managers, and does each scene's own work
 * around loading and saving. The mech manager hands both steps to its questboard, the upload
 * manager sets its restrictions on load, and the testing manager adds nothing.
 */
#include "game/shell/save/common_save_managers.h"

#include "engine/content/describe.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/story/questboard/questboard.h"

namespace vp {

VP_DESCRIBE(TestingSceneSaveData) { VP_FIELDS(genericLevelData); }

VP_DESCRIBE(TestingSceneSaveManager, VPSceneSaveManagerBase) {}

Routine TestingSceneSaveManager::OnLoad() { co_return; }

VP_DESCRIBE(MechSaveData) { VP_FIELDS(genericLevelData); }

VP_DESCRIBE(MechSaveManager, VPSceneSaveManagerBase) { VP_FIELDS(_questboard); }

Routine MechSaveManager::OnLoad() {
  // The questboard is optional here and in OnBeforeSave.
  if (_questboard) _questboard->Load();
  co_return;
}

void MechSaveManager::OnBeforeSave() {
  if (_questboard) _questboard->Save();
}

VP_DESCRIBE(UploadSaveData) { VP_FIELDS(genericLevelData); }

VP_DESCRIBE(UploadSceneSaveManager, VPSceneSaveManagerBase) { VP_FIELDS(_restrictionController); }

Routine UploadSceneSaveManager::OnLoad() {
  static constexpr VPRestrictableAbility kForbidden[] = {VPRestrictableAbility::DataJoystickMove,
                                                         VPRestrictableAbility::DataTeleport};
  // Quick turns are not in the list, so this call does not forbid them. The controller has to be
  // assigned in the scene, since it is used without a test.
  _restrictionController->SetRestrictions(kForbidden);
  co_return;
}

}  // namespace vp
