#include "game/enemies/larvae/arena/larvae_arena_stats.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaStats) {
  VP_FIELDS(isValidData, eatSpeed, agility, discipline, namePrefixPoolIndices,
            nameSuffixPoolIndices, astrologicalIndex, portraitIndex, namePrefixLocalIndex,
            nameSuffixLocalIndex);
}

}  // namespace vp
