/*
 * Lists the saved fields of the wake-up tutorial's record.
 */
#include "game/shell/save/records/quiet_place_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(QuietPlaceSaveData) { VP_FIELDS(genericLevelData, activeSequence); }

}  // namespace vp
