#pragma once

#include "game/shell/save/save_data_object.h"

// The records of the climb, the trench and the board prison, kept by their scenes' save managers.

namespace vp {

struct UpwardHoSaveData final : SceneSaveData<UpwardHoSaveData> {
  static constexpr char kTypeName[] = "UpwardHoSaveData";

  /// The index of the climb's current segment.
  int activeSequence = 0;
  bool skipToMutiny = false;
  bool skipFirstInteriorSequence = false;
  /// At most 3.
  int nTimesSatisfiedChargeReminder = 0;

  VP_DESCRIBED(UpwardHoSaveData);
};

struct TrenchSceneSaveData final : SceneSaveData<TrenchSceneSaveData> {
  static constexpr char kTypeName[] = "TrenchSceneSaveData";

  enum class SequenceState {
    NotStarted,
    LookingForZodida,
    LookingForRezovudov,
    LookingForBush,
    RunningFromBoardMech
  };

  SequenceState trenchSequenceState = SequenceState::NotStarted;

  VP_DESCRIBED(TrenchSceneSaveData);
};
VP_ENUM(TrenchSceneSaveData::SequenceState, NotStarted, LookingForZodida, LookingForRezovudov,
        LookingForBush, RunningFromBoardMech);

struct BoardPrisonSaveData final : SceneSaveData<BoardPrisonSaveData> {
  static constexpr char kTypeName[] = "BoardPrisonSaveData";

  enum class ActiveSequence { Intro, ZozivoCrawl };

  ActiveSequence activeSequence = ActiveSequence::Intro;

  VP_DESCRIBED(BoardPrisonSaveData);
};
VP_ENUM(BoardPrisonSaveData::ActiveSequence, Intro, ZozivoCrawl);

}  // namespace vp
