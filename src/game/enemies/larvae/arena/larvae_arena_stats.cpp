/*
 * Works out a larva's total, adjusted ranks and display name from its record; each half of the
 * name takes two lookups, from local index to pool index to text.
 */
#include "game/enemies/larvae/arena/larvae_arena_stats.h"

#include <fmt/format.h>

#include "engine/content/describe.h"
#include "engine/math/scalar.h"
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"
#include "game/enemies/larvae/manager/larvae_manager.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaStats) {
  VP_FIELDS(isValidData, eatSpeed, agility, discipline, namePrefixPoolIndices,
            nameSuffixPoolIndices, astrologicalIndex, portraitIndex, namePrefixLocalIndex,
            nameSuffixLocalIndex);
}

int LarvaeArenaStats::GetStatSum() const {
  return static_cast<int>(eatSpeed) + static_cast<int>(agility) + static_cast<int>(discipline);
}

// Clamping happens on the integer, before it becomes a Rank again, so a modifier may overshoot: A
// (3) plus 4 is 7, which a maximum of S brings back to 4.
void LarvaeArenaStats::ModifyRank(Rank& rank, int modifier, Rank minValue, Rank maxValue) {
  rank = static_cast<Rank>(Math::Clamp(static_cast<int>(rank) + modifier,
                                       static_cast<int>(minValue), static_cast<int>(maxValue)));
}

std::string LarvaeArenaStats::GetArenaName() const {
  const LarvaeArenaMetadata& names = *LarvaeManager::I()->arenaMetadata;
  // at() throws on an index outside its list, so a record without candidate names has no arena
  // name.
  const int prefix = namePrefixPoolIndices.at(namePrefixLocalIndex);
  const int suffix = nameSuffixPoolIndices.at(nameSuffixLocalIndex);
  return fmt::format("{0} {1}", names.larvaeNamePrefixPool.at(prefix),
                     names.larvaeNameSuffixPool.at(suffix));
}

}  // namespace vp
