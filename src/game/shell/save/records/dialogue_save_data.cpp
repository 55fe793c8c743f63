/*
 * Stores the progress of bark containers in pairs of parallel lists, names in one and values in
 * the other, with one pair for ordered containers and one for random ones. The fire mode picks the
 * pair, and reads and writes alike find their place through GetOrAdd. An ordered container keeps
 * an index, a random one a word of played flags.
 */
#include "game/shell/save/records/dialogue_save_data.h"

#include <algorithm>

#include "engine/content/describe.h"
#include "game/dialogue/barks/vp_bark_container.h"

namespace vp {
namespace {

using FireMode = VPBarkContainer::FireMode;

// Returns the key's place in both lists. When the search fails, the index equals the old size,
// which is where push_back then puts the key: a third name after two gets index 2, and the resize
// gives it the value 0.
template <class Value>
int GetOrAdd(std::vector<std::string>& keys, std::vector<Value>& values, const std::string& key) {
  const auto index = std::ranges::find(keys, key) - keys.begin();
  if (index == std::ssize(keys)) keys.push_back(key);
  // Runs for a known key too, so the returned index is valid in the values even if a file held too
  // few.
  values.resize(keys.size());
  return static_cast<int>(index);
}

}  // namespace

VP_DESCRIBE(DialogueSaveData) {
  VP_FIELDS(orderedBarkContainerKeys, orderedBarkContainerIndices, randomBarkContainerKeys,
            randomBarkContainerPlayedFlags);
}

int DialogueSaveData::GetOrAddIndexOfBarkContainer(const VPBarkContainerInstance& instance) {
  // The instance must have its container set; this holds for saving and restoring as well.
  const VPBarkContainer& container = *instance.data;
  if (container.fireMode == FireMode::Random) return GetOrAddIndexOfRandom(container.GetName());
  if (container.fireMode == FireMode::Ordered) return GetOrAddIndexOfOrdered(container.GetName());
  return -1;
}

void DialogueSaveData::SaveBarkContainerState(const VPBarkContainerInstance& instance) {
  const VPBarkContainer& container = *instance.data;
  if (container.fireMode == FireMode::Random) {
    SaveRandomFlags(container.GetName(), instance.randomPlayedFlags);
  } else if (container.fireMode == FireMode::Ordered) {
    SaveOrderedIndex(container.GetName(), instance.orderedIndex);
  } else {
    MarkDirty();
  }
}

void DialogueSaveData::RestoreBarkContainerState(VPBarkContainerInstance& instance) {
  const VPBarkContainer& container = *instance.data;
  if (container.fireMode == FireMode::Random) {
    // A container without an entry is restored from 0, that is, with no line played.
    instance.RestoreRandomFlagsFromSave(GetRandomFlags(container.GetName()));
  } else if (container.fireMode == FireMode::Ordered) {
    instance.RestoreOrderedIndexFromSave(GetOrderedIndex(container.GetName()));
  }
}

int DialogueSaveData::GetOrAddIndexOfOrdered(const std::string& containerName) {
  return GetOrAdd(orderedBarkContainerKeys, orderedBarkContainerIndices, containerName);
}

int DialogueSaveData::GetOrAddIndexOfRandom(const std::string& containerName) {
  return GetOrAdd(randomBarkContainerKeys, randomBarkContainerPlayedFlags, containerName);
}

// Reading may add an entry, so this cannot be const. It does not mark the record dirty, and
// nothing is lost by that: an entry that never reaches the disk reads as 0 next time as well.
int DialogueSaveData::GetOrderedIndex(const std::string& containerName) {
  return orderedBarkContainerIndices[GetOrAddIndexOfOrdered(containerName)];
}

void DialogueSaveData::SaveOrderedIndex(const std::string& containerName, int orderedIndex) {
  orderedBarkContainerIndices[GetOrAddIndexOfOrdered(containerName)] = orderedIndex;
  MarkDirty();
}

uint64_t DialogueSaveData::GetRandomFlags(const std::string& containerName) {
  return randomBarkContainerPlayedFlags[GetOrAddIndexOfRandom(containerName)];
}

void DialogueSaveData::SaveRandomFlags(const std::string& containerName,
                                       const PooledVector<bool>& playedFlags) {
  // Built from nothing, so flags that the container has cleared are cleared in the record too.
  uint64_t word = 0;
  for (size_t line = 0; line < playedFlags.size(); ++line) {
    if (playedFlags[line]) word |= uint64_t{1} << (line % 64);
  }
  randomBarkContainerPlayedFlags[GetOrAddIndexOfRandom(containerName)] = word;
  MarkDirty();
}

// The keys decide the length: three keys with two values get a third value of 0, and values beyond
// the last key are dropped.
void DialogueSaveData::Repair() {
  orderedBarkContainerIndices.resize(orderedBarkContainerKeys.size());
  randomBarkContainerPlayedFlags.resize(randomBarkContainerKeys.size());
}

}  // namespace vp
