/*
 * Passes a sequence's start and completion to the plaza save manager under the configured key; an
 * abort records nothing, and without a manager both hooks skip the record.
 */
#include "game/chapters/plaza/set_plaza_main_save_data_actions.h"

#include "engine/base/log.h"
#include "engine/content/describe.h"
#include "game/chapters/plaza/plaza_main_save_manager.h"

namespace vp {

VP_DESCRIBE(SetPlazaMainSaveDataActions, BaseSequenceEventListener) { VP_FIELDS(_sequenceKey); }

void SetPlazaMainSaveDataActions::OnSequenceStarted() {
  if (const auto manager = VPSceneSaveManagerBase::Get<PlazaMainSaveManager>()) {
    manager->StartedSequence(_sequenceKey);
  }
}

void SetPlazaMainSaveDataActions::OnSequenceCompleted() {
  const auto manager = VPSceneSaveManagerBase::Get<PlazaMainSaveManager>();
  // Logged ahead of the manager check, so a completion shows even when it is not recorded.
  Log::Info("Completed Sequence{}", EnumName(_sequenceKey));
  if (manager) manager->CompletedSequence(_sequenceKey);
}

}  // namespace vp
