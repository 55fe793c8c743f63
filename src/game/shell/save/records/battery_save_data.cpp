/*
 * Tracks batteries by id in two lists, found and in the vacuum, next to the grid layout and the
 * first-time flags. Installing moves an id from the vacuum list to the found list.
 */
#include "game/shell/save/records/battery_save_data.h"

#include <algorithm>

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(BatterySaveData) {
  VP_FIELDS(_powerGridData, _batteriesInVacuumIDs, _batteriesFoundIDs,
            _discoveredBatteryForFirstTime, _vacuumedBatteryForFirstTime,
            _grabbedFromVacuumTumblerForFirstTime, _mechUpgradedForFirstTime);
}

bool BatterySaveData::BatteryInVacuumOrInstalled(std::string_view id) const {
  return std::ranges::count(_batteriesFoundIDs, id) > 0 ||
         std::ranges::count(_batteriesInVacuumIDs, id) > 0;
}

void BatterySaveData::SaveBatteryArrayState(const BatteryArrayState& state) {
  _powerGridData = state;
  MarkDirty();
}

// Takes a copy, so a caller may pass an entry of the vacuum list itself; through a reference, the
// erase would compare against a string that it is moving.
void BatterySaveData::SetBatteryInstalled(std::string id) {
  if (id == DO_NOT_SAVE_ID) return;
  if (std::ranges::count(_batteriesFoundIDs, id) == 0) _batteriesFoundIDs.push_back(id);
  std::erase(_batteriesInVacuumIDs, id);
  MarkDirty();
}

// Leaves the found list alone, so an id that was installed before stands in both lists.
void BatterySaveData::SetBatteryVacuumed(const std::string& id) {
  if (id == DO_NOT_SAVE_ID) return;
  if (std::ranges::count(_batteriesInVacuumIDs, id) == 0) _batteriesInVacuumIDs.push_back(id);
  MarkDirty();
}

void BatterySaveData::SetFlag(bool& flag) {
  flag = true;
  MarkDirty();
}

}  // namespace vp
