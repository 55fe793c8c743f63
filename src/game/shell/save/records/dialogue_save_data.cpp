#include "game/shell/save/records/dialogue_save_data.h"

#include <algorithm>

#include "engine/content/describe.h"

namespace vp {
namespace {

template <class Value>
int GetOrAdd(std::vector<std::string>& keys, std::vector<Value>& values, const std::string& key) {
  const auto index = std::ranges::find(keys, key) - keys.begin();
  if (index == std::ssize(keys)) keys.push_back(key);
  values.resize(keys.size());
  return static_cast<int>(index);
}

}  // namespace

VP_DESCRIBE(DialogueSaveData) {
  VP_FIELDS(orderedBarkContainerKeys, orderedBarkContainerIndices, randomBarkContainerKeys,
            randomBarkContainerPlayedFlags);
}

int DialogueSaveData::GetOrAddIndexOfOrdered(const std::string& containerName) {
  return GetOrAdd(orderedBarkContainerKeys, orderedBarkContainerIndices, containerName);
}

int DialogueSaveData::GetOrAddIndexOfRandom(const std::string& containerName) {
  return GetOrAdd(randomBarkContainerKeys, randomBarkContainerPlayedFlags, containerName);
}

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
                                       const std::vector<bool>& playedFlags) {
  uint64_t word = 0;
  for (size_t line = 0; line < playedFlags.size(); ++line) {
    if (playedFlags[line]) word |= uint64_t{1} << (line % 64);
  }
  randomBarkContainerPlayedFlags[GetOrAddIndexOfRandom(containerName)] = word;
  MarkDirty();
}

void DialogueSaveData::Repair() {
  orderedBarkContainerIndices.resize(orderedBarkContainerKeys.size());
  randomBarkContainerPlayedFlags.resize(randomBarkContainerKeys.size());
}

}  // namespace vp
