#pragma once

#include "game/shell/save/save_data_object.h"

namespace vp {

/// The finished sequences that count in every scene, by save id.
struct GlobalSequenceSaveData final : SaveDataObject<GlobalSequenceSaveData> {
  static constexpr char kTypeName[] = "GlobalSequenceSaveData";

  enum class NextBondingArcSequence { FirstRezovudovWorkout = 0, Finished = 100 };
  enum class NextZozivoArcSequence { GooTutorial = 0, Finished = 100 };

  std::vector<std::string> finishedGlobalSequences;

  /// A new id goes to the active slot's autosave or, given a manager, to that one's file at once.
  void MarkSequenceCompleted(
      const std::string& saveId,
      const std::shared_ptr<SaveLoad::BaseSaveManager>& saveManager = nullptr);
  bool IsSequenceCompletedOnDisk(std::string_view saveId) const;

  VP_DESCRIBED(GlobalSequenceSaveData);
};
VP_ENUM(GlobalSequenceSaveData::NextBondingArcSequence, FirstRezovudovWorkout, Finished);
VP_ENUM(GlobalSequenceSaveData::NextZozivoArcSequence, GooTutorial, Finished);

}  // namespace vp
