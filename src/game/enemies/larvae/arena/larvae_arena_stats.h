#pragma once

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

  // TODO(larvae): statSum, ModifyRank and GetArenaName.

  VP_DESCRIBED(LarvaeArenaStats);
};
VP_ENUM(LarvaeArenaStats::Rank, D, C, B, A, S);

}  // namespace vp
