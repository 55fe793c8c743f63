#pragma once

#include "engine/base/block_pool.h"
#include "game/shell/save/save_data_object.h"

namespace vp {

class VPBarkContainerInstance;

/// How far each bark container has got, by the name of its asset. A container that is asked about
/// for the first time gets an entry of 0.
struct DialogueSaveData final : SaveDataObject<DialogueSaveData> {
  static constexpr char kTypeName[] = "DialogueSaveData";

  std::vector<std::string> orderedBarkContainerKeys;
  std::vector<int> orderedBarkContainerIndices;
  std::vector<std::string> randomBarkContainerKeys;
  std::vector<uint64_t> randomBarkContainerPlayedFlags;

  /// In the lists of its fire mode; -1 for what is no mode.
  int GetOrAddIndexOfBarkContainer(const VPBarkContainerInstance& instance);
  void SaveBarkContainerState(const VPBarkContainerInstance& instance);
  void RestoreBarkContainerState(VPBarkContainerInstance& instance);

  int GetOrAddIndexOfOrdered(const std::string& containerName);
  int GetOrAddIndexOfRandom(const std::string& containerName);

  int GetOrderedIndex(const std::string& containerName);
  void SaveOrderedIndex(const std::string& containerName, int orderedIndex);
  /// Line i has bit i mod 64.
  uint64_t GetRandomFlags(const std::string& containerName);
  void SaveRandomFlags(const std::string& containerName, const PooledVector<bool>& playedFlags);

  /// Gives each key exactly one value.
  void Repair();

  VP_DESCRIBED(DialogueSaveData);
};

}  // namespace vp
