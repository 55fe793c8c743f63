/*
 * Reads and writes one saved progress value. Fulfilling stores the admitted state in the plaza
 * record and marks that record dirty; the check asks for exact equality, so progress at another
 * value counts as unfulfilled.
 */
#include "game/enemies/larvae/arena/larvae_arena_promise.h"

#include "engine/content/describe.h"
#include "game/shell/save/records/plaza_save_data.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaPromise, BaseMilestonePromise) {}

namespace {

constexpr auto kAdmitted = RLDArenaAdmittanceSaveData::SaveableProgressState::AdmittedToTucson;

}  // namespace

void LarvaeArenaPromise::ForceFulfillPromise() {
  const auto plaza = VPGameData::Restore<PlazaDestroyedSaveData>();
  plaza->ArenaAdmittanceSaveData->savedProgress = kAdmitted;
  plaza->MarkDirty();
}

bool LarvaeArenaPromise::IsPromiseFulfilled() const {
  return VPGameData::Restore<PlazaDestroyedSaveData>()->ArenaAdmittanceSaveData->savedProgress ==
         kAdmitted;
}

}  // namespace vp
