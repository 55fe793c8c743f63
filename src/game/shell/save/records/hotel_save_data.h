/*
 * Defines what the merge hotel and the phoenix cave keep between runs. The hotel's record holds
 * the lobby's step by value, so the step is saved with it and needs no key of its own.
 */
#pragma once

#include "game/shell/save/save_data_object.h"

// The records of the merge hotel and the phoenix cave.

namespace vp {

struct LobbySequenceSave {
  enum class LobbySequences {
    ToniLeaving,
    JobInterview,
    BeforeWineAlligatorMerge,
    BeforeBuildingFishbowlMerge,
    BeforePopcornEyeballMerge,
    LobbyBeforeBoiler,
    ReceiveReward,
    PostQuestline,
  };

  LobbySequences ActiveSequence = LobbySequences::ToniLeaving;

  VP_DESCRIBED(LobbySequenceSave);
};
VP_ENUM(LobbySequenceSave::LobbySequences, ToniLeaving, JobInterview, BeforeWineAlligatorMerge,
        BeforeBuildingFishbowlMerge, BeforePopcornEyeballMerge, LobbyBeforeBoiler, ReceiveReward,
        PostQuestline);

struct MergeHotelSaveData final : SceneSaveData<MergeHotelSaveData> {
  static constexpr char kTypeName[] = "MergeHotelSaveData";

  // The member shares its type's name, so the type has to be written with its namespace.
  vp::LobbySequenceSave LobbySequenceSave;

  VP_DESCRIBED(MergeHotelSaveData);
};

// Adds no field of its own: the scene keeps just the shared level data.
struct PhoenixCaveSaveData final : SceneSaveData<PhoenixCaveSaveData> {
  static constexpr char kTypeName[] = "PhoenixCaveSaveData";

  VP_DESCRIBED(PhoenixCaveSaveData);
};

}  // namespace vp
