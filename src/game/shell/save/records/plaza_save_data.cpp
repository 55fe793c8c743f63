/*
 * Lists the saved fields of the plaza's three records; the destroyed plaza adds its checkpoint and
 * three nested records to the level data.
 */
#include "game/shell/save/records/plaza_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(PlazaMainSaveData) {
  VP_FIELDS(genericLevelData, ActiveSequence, playedCroquet, datedAtTinas);
}

VP_DESCRIBE(PlazaEscapeSaveData) { VP_FIELDS(genericLevelData); }

VP_DESCRIBE(PlazaDestroyedSaveData) {
  VP_FIELDS(genericLevelData, CheckpointSpawn, ArenaAdmittanceSaveData, QuestlineSaveData,
            SecurityDeskSaveData);
}

}  // namespace vp
