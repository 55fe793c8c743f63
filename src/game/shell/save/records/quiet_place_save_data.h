#pragma once

#include "game/shell/save/save_data_object.h"

namespace vp {

/// The record of the wake-up tutorial inside the mech.
struct QuietPlaceSaveData final : SceneSaveData<QuietPlaceSaveData> {
  static constexpr char kTypeName[] = "QuietPlaceSaveData";

  enum class ActiveSequence { Intro, BatteryRoom, VacuumTutorial, FinishedAll, SpaReception };

  ActiveSequence activeSequence = ActiveSequence::Intro;

  VP_DESCRIBED(QuietPlaceSaveData);
};
VP_ENUM(QuietPlaceSaveData::ActiveSequence, Intro, BatteryRoom, VacuumTutorial, FinishedAll,
        SpaReception);

}  // namespace vp
