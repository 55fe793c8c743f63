/*
 * Keeps the larva count and the larvae in the pots, and marks the record for the next save on each
 * change made through its setters. Readers get the shared larva itself, so changing it directly
 * marks nothing.
 */
#include "game/shell/save/records/larvae_arena_save_data.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaSaveData) { VP_FIELDS(numInvaderLarvae, storedLarvaeData); }

std::shared_ptr<LarvaeArenaStats> LarvaeArenaSaveData::GetActiveLarvaeData() const {
  return storedLarvaeData.empty() ? nullptr : storedLarvaeData.front();
}

void LarvaeArenaSaveData::UpdateInvaderLarvaeCount(int count) {
  numInvaderLarvae = count;
  MarkDirty();
}

void LarvaeArenaSaveData::SetLarvaeDataInPot(int potIndex,
                                             std::shared_ptr<LarvaeArenaStats> stats) {
  // An index outside the list throws instead of adding a pot, and then nothing is marked.
  storedLarvaeData.at(potIndex) = std::move(stats);
  MarkDirty();
}

void LarvaeArenaSaveData::Repair() {
  // A list of one entry grows to three, the new two being null; a longer list keeps its extra
  // entries.
  if (std::ssize(storedLarvaeData) < k_maxStoredLarvae) storedLarvaeData.resize(k_maxStoredLarvae);
}

}  // namespace vp
