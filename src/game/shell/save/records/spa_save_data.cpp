#include "game/shell/save/records/spa_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(SpaSaveData) {
  VP_FIELDS(genericLevelData, activeSequence, hotYogaMainSequenceCompleted);
}

VP_DESCRIBE(RezovudovAutowalkSaveData) { VP_FIELDS(genericLevelData, activeSequence); }

}  // namespace vp
