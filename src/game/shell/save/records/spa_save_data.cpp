#include "game/shell/save/records/spa_save_data.h"

#include <algorithm>

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(SpaSaveData) {
  VP_FIELDS(genericLevelData, activeSequence, hotYogaMainSequenceCompleted);
}

namespace {

using Sequence = SpaSaveData::Sequence;

/// The spa's sequences that the level keeps as finished, by class, and the checkpoint that the spa
/// has reached once each is: the scrunch lesson's end moves it to the climbing wall, the climbing
/// fight plays there, the end of the hot yoga fight moves it on to meditation, before Daverud cries
/// in the same room, and the stadium's games end at the boss.
constexpr std::pair<std::string_view, Sequence> kReachedOnceFinished[] = {
    {"ScrunchBudTutorialSequence", Sequence::climbing},
    {"RockClimbingSequence", Sequence::climbing},
    {"HotYogaSequence", Sequence::meditation},
    {"HotYogaDaverudCriesSequence", Sequence::meditation},
    {"SoccerStadiumSequence", Sequence::boss},
};

/// Whether a sequence's save id, "name (class)", is of that class.
bool IsOfClass(std::string_view saveId, std::string_view className) {
  return saveId.ends_with(fmt::format(" ({})", className));
}

}  // namespace

void SpaSaveData::Repair() {
  const std::vector<Sequence> checkpoints = EnumValues<Sequence>();
  if (std::ranges::count(checkpoints, activeSequence) > 0) return;
  Sequence below = Sequence::asmr;
  for (const Sequence checkpoint : checkpoints) {
    if (checkpoint < activeSequence && checkpoint > below) below = checkpoint;
  }
  // The flag and the finished sequences are read from the same record, and each is had only at a
  // checkpoint or after it: hot yoga is done in the yoga room.
  if (hotYogaMainSequenceCompleted && below < Sequence::yoga) below = Sequence::yoga;
  for (const std::string& finished : genericLevelData.finishedSequences) {
    for (const auto& [className, reached] : kReachedOnceFinished) {
      if (IsOfClass(finished, className) && below < reached) below = reached;
    }
  }
  Log::Warning("The spa record holds checkpoint {}, which is none; the spa resumes at {}",
               static_cast<int>(activeSequence), EnumName(below));
  activeSequence = below;
}

VP_DESCRIBE(RezovudovAutowalkSaveData) { VP_FIELDS(genericLevelData, activeSequence); }

}  // namespace vp
