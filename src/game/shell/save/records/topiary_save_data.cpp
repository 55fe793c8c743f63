/*
 * Lists the saved fields of the three topiary records, each list starting with the shared level
 * data; the destroyed topiary saves nothing more.
 */
#include "game/shell/save/records/topiary_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(TopiarySceneSaveData) {
  VP_FIELDS(genericLevelData, waltzDoorsOpen, crabDoorOpen, snailDead, preWaltzTreeSideDone,
            preWaltzSnailSideDone, numTimesVisitedWaltz, completedPlacards);
}

VP_DESCRIBE(TopiaryLabSceneSaveData) {
  VP_FIELDS(genericLevelData, respawnPosition, respawnRotation, musicOn, fansOn,
            lastEnvironmentSetup);
}

VP_DESCRIBE(DestroyedTopiarySaveData) { VP_FIELDS(genericLevelData); }

}  // namespace vp
