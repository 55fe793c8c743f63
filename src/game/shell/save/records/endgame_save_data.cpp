/*
 * Lists the fields that the records of the climb, the trench and the board prison save, each list
 * starting with the shared level data.
 */
#include "game/shell/save/records/endgame_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(UpwardHoSaveData) {
  VP_FIELDS(genericLevelData, activeSequence, skipToMutiny, skipFirstInteriorSequence,
            nTimesSatisfiedChargeReminder);
}

VP_DESCRIBE(TrenchSceneSaveData) { VP_FIELDS(genericLevelData, trenchSequenceState); }

VP_DESCRIBE(BoardPrisonSaveData) { VP_FIELDS(genericLevelData, activeSequence); }

}  // namespace vp
