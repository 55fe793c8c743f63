#include "game/shell/save/records/spa_save_data.h"

#include <algorithm>

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(SpaSaveData) {
  VP_FIELDS(genericLevelData, activeSequence, hotYogaMainSequenceCompleted);
}

void SpaSaveData::Repair() {
  const std::vector<Sequence> checkpoints = EnumValues<Sequence>();
  if (std::ranges::count(checkpoints, activeSequence) > 0) return;
  Sequence below = Sequence::asmr;
  for (const Sequence checkpoint : checkpoints) {
    if (checkpoint < activeSequence && checkpoint > below) below = checkpoint;
  }
  // The flag is read from the same record, and hot yoga is done only in the yoga room or after it.
  if (hotYogaMainSequenceCompleted && below < Sequence::yoga) below = Sequence::yoga;
  Log::Warning("The spa record holds checkpoint {}, which is none; the spa resumes at {}",
               static_cast<int>(activeSequence), EnumName(below));
  activeSequence = below;
}

VP_DESCRIBE(RezovudovAutowalkSaveData) { VP_FIELDS(genericLevelData, activeSequence); }

}  // namespace vp
