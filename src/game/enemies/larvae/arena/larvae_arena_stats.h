#pragma once

#include <string>
#include <vector>

#include "engine/base/enum.h"
#include "engine/scene/object.h"

namespace vp {

/// What one larva brings to the arena: its ranks, name, sign and portrait.
struct LarvaeArenaStats {
  enum class Rank { D, C, B, A, S };

  /// A storage pot whose record is not valid holds no larva.
  bool isValidData = false;
  Rank eatSpeed = Rank::D;
  Rank agility = Rank::D;
  Rank discipline = Rank::D;
  /// The candidate names, as indices into the arena's name pools.
  std::vector<int> namePrefixPoolIndices;
  std::vector<int> nameSuffixPoolIndices;
  int astrologicalIndex = 0;
  int portraitIndex = 0;
  /// Which of the candidates is chosen.
  int namePrefixLocalIndex = 0;
  int nameSuffixLocalIndex = 0;

  /// 0 to 12: how good a larva it is, all in all.
  int GetStatSum() const;
  /// Both bounds are included.
  static void ModifyRank(Rank& rank, int modifier, Rank minValue, Rank maxValue);
  /// The chosen prefix and suffix from the larvae manager's arena names, with a space between.
  std::string GetArenaName() const;

  VP_DESCRIBED(LarvaeArenaStats);
};
VP_ENUM(LarvaeArenaStats::Rank, D, C, B, A, S);

}  // namespace vp
