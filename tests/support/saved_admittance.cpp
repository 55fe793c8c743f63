/*
 * Writes a given arena admittance progress into the plaza's save record during an earlier run,
 * which boots a bare level first and marks the record dirty last.
 */
#include "support/saved_admittance.h"

#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"
#include "support/earlier_run.h"

namespace vp {

void SavedAdmittanceTest::SaveAdmittanceInAnEarlierRun(
    RLDArenaAdmittanceSaveData::SaveableProgressState progress) {
  PlayEarlierRun([progress] {
    BootWith();
    const auto plaza = VPGameData::Restore<PlazaDestroyedSaveData>();
    plaza->ArenaAdmittanceSaveData->savedProgress = progress;
    plaza->MarkDirty();
  });
}

}  // namespace vp
