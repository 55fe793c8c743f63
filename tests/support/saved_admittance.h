#pragma once

#include "game/shell/save/records/red_light_district_save_data.h"
#include "support/game_test.h"

namespace vp {

/// For tests that boot on a game saved earlier with the arena admittance at some progress.
class SavedAdmittanceTest : public GameTest {
 protected:
  /// Saves, in an earlier run, a game with the admittance at `progress` and nothing else played,
  /// so that this process boots on it afresh.
  static void SaveAdmittanceInAnEarlierRun(
      RLDArenaAdmittanceSaveData::SaveableProgressState progress);
};

}  // namespace vp
