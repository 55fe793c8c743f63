/*
 * Draws random arena records for larvae and repairs records whose values fall outside the
 * content's lists. Generation and repair both take their name indices from
 * LoadRandomNonrepeatingIndices, which appends to a list without repeating what it already holds.
 * A record stores indices rather than names or signs, so it depends on the current sizes of the
 * pools, and EnsureLarvaeDataIsClean brings it back in line with them. It first tops up name lists
 * that are too short, then checks each value against its range.
 */
#include "game/enemies/larvae/arena/larvae_arena_metadata.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "game/core/logging/wren_logger.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaMetadata, Asset) {
  VP_FIELDS(larvaeNamePrefixPool, larvaeNameSuffixPool, numAvailableIndicesPerLarvae,
            astrologicalSigns, numPortraits, eatSpeedDescriptorsByRank, agilityDescriptorsByRank,
            disciplineDescriptorsByRank, colorsByRank, arenaCompetitorColors);
}

namespace {

using Rank = LarvaeArenaStats::Rank;

// Ranks run from 0 to one less than this, the bounds that ClampRank holds to.
constexpr int kRankCount = 5;

Rank RandomRank() { return static_cast<Rank>(Random::Range(0, kRankCount)); }

bool IsInRange(int index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

void WarnRepair(std::string_view what, int was) {
  Log::Warning("{0}A larva's arena record had {1} {2} out of range, and was given another</color>",
               ZoUtil::k_warningColorTag, what, was);
}

/// An index out of range becomes a random one below `count`.
void RedrawIndex(int& index, size_t count, std::string_view what) {
  // With an empty list there is no index to draw, so the old value stays as it is.
  if (IsInRange(index, count) || count == 0) return;
  WarnRepair(what, index);
  index = Random::Index(count);
}

/// Each entry out of range becomes one that the list does not hold yet, while there are any.
void RedrawPoolIndices(std::vector<int>& indices, size_t poolSize, std::string_view what) {
  // Entries are mended in order, so a later one also avoids the replacements made before it. With
  // {2, 9, 0} and a pool of 4, the 9 is bad, the others are {2, 0}, and it becomes 1 or 3.
  for (size_t i = 0; i < indices.size(); ++i) {
    if (IsInRange(indices[i], poolSize)) continue;
    WarnRepair(what, indices[i]);
    std::vector<int> others;
    for (size_t j = 0; j < indices.size(); ++j) {
      if (j != i && IsInRange(indices[j], poolSize)) others.push_back(indices[j]);
    }
    const size_t before = others.size();
    LarvaeArenaMetadata::LoadRandomNonrepeatingIndices(others, 1, static_cast<int>(poolSize));
    // When the pool has no unused index left, nothing was appended: back() would then repeat
    // another entry, or be undefined on an empty list, so the entry is left alone.
    if (others.size() > before) indices[i] = others.back();
  }
}

// A rank is moved to the nearest end without a warning: 7 becomes 4 and -1 becomes 0.
Rank ClampRank(Rank rank) {
  return static_cast<Rank>(std::clamp(static_cast<int>(rank), 0, kRankCount - 1));
}

}  // namespace

LarvaeArenaStats LarvaeArenaMetadata::GenerateStats() const {
  LarvaeArenaStats stats;
  GenerateStats(stats);
  return stats;
}

void LarvaeArenaMetadata::GenerateStats(LarvaeArenaStats& stats) const {
  stats.isValidData = true;
  stats.eatSpeed = RandomRank();
  stats.agility = RandomRank();
  stats.discipline = RandomRank();
  // The lists must be emptied first, because the draw appends and treats what is already there as
  // taken.
  stats.namePrefixPoolIndices.clear();
  stats.nameSuffixPoolIndices.clear();
  LoadRandomNonrepeatingIndices(stats.namePrefixPoolIndices, numAvailableIndicesPerLarvae,
                                static_cast<int>(larvaeNamePrefixPool.size()));
  LoadRandomNonrepeatingIndices(stats.nameSuffixPoolIndices, numAvailableIndicesPerLarvae,
                                static_cast<int>(larvaeNameSuffixPool.size()));
  stats.namePrefixLocalIndex = 0;
  stats.nameSuffixLocalIndex = 0;
  stats.astrologicalIndex = Random::Index(astrologicalSigns.size());
  stats.portraitIndex = Random::Range(0, numPortraits);
}

// Appends up to `numElements` indices from 0 to `range` - 1. With {1, 3} in the buffer and a range
// of 5, it draws from {0, 2, 4}. If these run out it warns and returns, keeping what it has drawn
// so far.
void LarvaeArenaMetadata::LoadRandomNonrepeatingIndices(std::vector<int>& buffer, int numElements,
                                                        int range) {
  // Kept from call to call, so that a larva's spawn does not go to the heap for it.
  static std::vector<int> unused;
  // The list is shared by all calls, so it still holds leftovers from the last one, and calls must
  // not overlap on different threads.
  unused.clear();
  for (int index = 0; index < range; ++index) {
    if (std::ranges::count(buffer, index) == 0) unused.push_back(index);
  }
  buffer.reserve(buffer.size() + std::max(numElements, 0));
  for (int i = 0; i < numElements; ++i) {
    if (unused.empty()) {
      Log::Warning(
          "{0}Only {1} of {2} distinct larva name indices below {3} could be drawn</color>",
          ZoUtil::k_warningColorTag, i, numElements, range);
      return;
    }
    const auto drawn = unused.begin() + Random::Index(unused.size());
    // The value is copied out before the erase, which invalidates the iterator.
    buffer.push_back(*drawn);
    unused.erase(drawn);
  }
}

void LarvaeArenaMetadata::EnsureLarvaeDataIsClean(LarvaeArenaStats& stats) const {
  const auto wanted = static_cast<size_t>(numAvailableIndicesPerLarvae);
  if (stats.namePrefixPoolIndices.size() < wanted || stats.nameSuffixPoolIndices.size() < wanted) {
    LoadRandomNonrepeatingIndices(stats.namePrefixPoolIndices, numAvailableIndicesPerLarvae,
                                  static_cast<int>(larvaeNamePrefixPool.size()));
    LoadRandomNonrepeatingIndices(stats.nameSuffixPoolIndices, numAvailableIndicesPerLarvae,
                                  static_cast<int>(larvaeNameSuffixPool.size()));
    // The chosen names go back to the first entry of each list, even if only one list was short.
    stats.namePrefixLocalIndex = 0;
    stats.nameSuffixLocalIndex = 0;
  }
  RedrawOutOfRangeIndices(stats);
}

void LarvaeArenaMetadata::RedrawOutOfRangeIndices(LarvaeArenaStats& stats) const {
  stats.eatSpeed = ClampRank(stats.eatSpeed);
  stats.agility = ClampRank(stats.agility);
  stats.discipline = ClampRank(stats.discipline);
  RedrawIndex(stats.astrologicalIndex, astrologicalSigns.size(), "the sign");
  RedrawIndex(stats.portraitIndex, static_cast<size_t>(std::max(numPortraits, 0)), "the portrait");
  RedrawPoolIndices(stats.namePrefixPoolIndices, larvaeNamePrefixPool.size(), "a name prefix");
  RedrawPoolIndices(stats.nameSuffixPoolIndices, larvaeNameSuffixPool.size(), "a name suffix");
  // A local index is a position in the larva's own list, not in the pool: with pool indices {7, 2,
  // 5}, local index 1 means pool entry 2. Its limit is therefore the length of that list.
  RedrawIndex(stats.namePrefixLocalIndex, stats.namePrefixPoolIndices.size(), "the chosen prefix");
  RedrawIndex(stats.nameSuffixLocalIndex, stats.nameSuffixPoolIndices.size(), "the chosen suffix");
}

}  // namespace vp
