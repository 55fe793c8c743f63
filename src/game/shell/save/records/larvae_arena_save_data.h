#pragma once

#include "game/enemies/larvae/arena/larvae_arena_stats.h"
#include "game/shell/save/save_data_object.h"

namespace vp {

/// The larvae in the mech: those that invaded it, and those kept in its pots.
struct LarvaeArenaSaveData final : SaveDataObject<LarvaeArenaSaveData> {
  static constexpr char kTypeName[] = "LarvaeArenaSaveData";
  static constexpr int k_maxStoredLarvae = 3;

  int numInvaderLarvae = 0;
  /// By pot. An empty pot is null, and comes back from the file as a record that is not valid.
  std::vector<std::shared_ptr<LarvaeArenaStats>> storedLarvaeData{k_maxStoredLarvae};

  /// The larva of the first pot.
  std::shared_ptr<LarvaeArenaStats> GetActiveLarvaeData() const;
  void UpdateInvaderLarvaeCount(int count);
  void SetLarvaeDataInPot(int potIndex, std::shared_ptr<LarvaeArenaStats> stats);

  /// Gives every pot an entry.
  void Repair();

  VP_DESCRIBED(LarvaeArenaSaveData);
};

}  // namespace vp
