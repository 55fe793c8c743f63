/*
 * Hands the checkpoint chosen in the scene to the spa hub's `SetNewActiveSequence` when a scene
 * event calls `ProgressSave`; with no hub registered it logs a warning and changes nothing.
 */
#include "game/chapters/spa/hub/spa_save_progressor.h"

#include "engine/scene/prelude.h"
#include "game/chapters/spa/hub/spa_level_controller.h"

namespace vp {

VP_DESCRIBE(SpaSaveProgressor, Component) {
  VP_FIELDS(NewActiveSequence);
  VP_OPERATIONS(ProgressSave);
}

void SpaSaveProgressor::ProgressSave() {
  if (!SpaLevelController::i) {
    Log::Warning("{}: no spa hub to move the checkpoint to {}", GetSceneObject()->GetPath(),
                 EnumName(NewActiveSequence));
    return;
  }
  SpaLevelController::i->SetNewActiveSequence(NewActiveSequence);
}

}  // namespace vp
