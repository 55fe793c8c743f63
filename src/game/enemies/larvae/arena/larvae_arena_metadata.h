#pragma once

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/asset.h"
#include "game/enemies/larvae/arena/larvae_arena_stats.h"

namespace vp {

/// The arena's names, signs, descriptions and colours, from which every larva's record is drawn.
class LarvaeArenaMetadata final : public Asset {
 public:
  std::vector<std::string> larvaeNamePrefixPool;
  std::vector<std::string> larvaeNameSuffixPool;
  /// Candidate names of each kind that a larva has.
  int numAvailableIndicesPerLarvae = 6;
  std::vector<std::string> astrologicalSigns{"Aquarius", "Pisces",  "Aries",       "Taurus",
                                             "Gemini",   "Cancer",  "Leo",         "Virgo",
                                             "Libra",    "Scorpio", "Sagittarius", "Capricorn"};
  int numPortraits = 4;
  // By rank, D first.
  std::vector<std::string> eatSpeedDescriptorsByRank;
  std::vector<std::string> agilityDescriptorsByRank;
  std::vector<std::string> disciplineDescriptorsByRank;
  std::vector<Color> colorsByRank;
  /// By contestant.
  std::vector<Color> arenaCompetitorColors;

  /// A valid record with random ranks, sign, portrait and candidate names.
  LarvaeArenaStats GenerateStats() const;
  /// The same, drawn into `stats`, whose lists keep their room: a larva drawn anew at each spawn
  /// takes nothing from the heap.
  void GenerateStats(LarvaeArenaStats& stats) const;
  /// Appends that many indices below `range` that the buffer does not hold yet. When the range
  /// runs out of them it warns and appends fewer.
  static void LoadRandomNonrepeatingIndices(std::vector<int>& buffer, int numElements, int range);
  /// Mends a record read from a save so that every table can be indexed by it. A record that is
  /// in range with full name lists is left as it is.
  void EnsureLarvaeDataIsClean(LarvaeArenaStats& stats) const;

 private:
  VP_DESCRIBED(LarvaeArenaMetadata);

  void RedrawOutOfRangeIndices(LarvaeArenaStats& stats) const;
};

}  // namespace vp
