/*
 * Lists the saved fields of the hotel and cave records, with the lobby's step nested inside the
 * hotel's.
 */
#include "game/shell/save/records/hotel_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(LobbySequenceSave) { VP_FIELDS(ActiveSequence); }

VP_DESCRIBE(MergeHotelSaveData) { VP_FIELDS(genericLevelData, LobbySequenceSave); }

VP_DESCRIBE(PhoenixCaveSaveData) { VP_FIELDS(genericLevelData); }

}  // namespace vp
