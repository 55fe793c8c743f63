/*
 * Describes the save manager's scene root, sequence and first-sequence operation to the component
 * system; that operation has an empty body.
 */
#include "game/chapters/endgame/prison/board_prison_save_manager.h"

#include "engine/scene/prelude.h"
#include "game/chapters/endgame/prison/board_prison_zozivo_sequence.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {

VP_DESCRIBE(BoardPrisonSaveManager, VPSceneSaveManagerBase) {
  VP_FIELDS(sceneRoot, sequenceTemplate);
  VP_OPERATIONS(PlayFirstSequence);
}

}  // namespace vp
