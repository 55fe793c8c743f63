/*
 * Declares the saved record of the player's batteries: reads go through const getters, and changes
 * through setters that also mark the record for saving. The ids of batteries sit in two lists
 * without duplicates from the setters, and first-time events are flags that can be raised but not
 * lowered.
 */
#pragma once

#include "game/shell/save/save_data_object.h"
#include "game/tools/batteries/battery_array_state.h"

namespace vp {

/// The power grid's layout and where each battery is. Every setter marks the record dirty.
struct BatterySaveData final : SaveDataObject<BatterySaveData> {
  static constexpr char kTypeName[] = "BatterySaveData";
  /// A battery with this id is never recorded.
  static constexpr std::string_view DO_NOT_SAVE_ID = "InteriorBatteryDontSave";

  const BatteryArrayState& GetPowerGridData() const { return _powerGridData; }
  // Refers to the live list. Copy it before a loop that installs or vacuums batteries, since those
  // calls may move or remove its elements.
  const std::vector<std::string>& GetBatteriesInVacuumIDs() const { return _batteriesInVacuumIDs; }
  int GetBatteryInVacuumCount() const { return static_cast<int>(_batteriesInVacuumIDs.size()); }
  // Starts at 3 in a new record, because the starter batteries count as found.
  int GetBatteryFoundCount() const { return static_cast<int>(_batteriesFoundIDs.size()); }
  bool BatteryInVacuumOrInstalled(std::string_view id) const;

  void SaveBatteryArrayState(const BatteryArrayState& state);
  /// Counts the battery as found, and no longer in the vacuum.
  void SetBatteryInstalled(std::string id);
  // A second call with the same id adds no entry, but still marks the record dirty.
  void SetBatteryVacuumed(const std::string& id);

  bool HasDiscoveredBattery() const { return _discoveredBatteryForFirstTime; }
  bool HasVacuumedBattery() const { return _vacuumedBatteryForFirstTime; }
  bool HasGrabbedBattery() const { return _grabbedFromVacuumTumblerForFirstTime; }
  bool HasUpgradedMech() const { return _mechUpgradedForFirstTime; }
  void SetDiscoveredBatteryForFirstTime() { SetFlag(_discoveredBatteryForFirstTime); }
  void SetVacuumedBatteryForFirstTime() { SetFlag(_vacuumedBatteryForFirstTime); }
  void SetGrabbedBatteryForFirstTime() { SetFlag(_grabbedFromVacuumTumblerForFirstTime); }
  void SetMechUpgradedForFirstTime() { SetFlag(_mechUpgradedForFirstTime); }

 private:
  VP_DESCRIBED(BatterySaveData);

  // Expects one of this record's own flags, as it is this record that gets marked dirty.
  void SetFlag(bool& flag);

  BatteryArrayState _powerGridData;
  std::vector<std::string> _batteriesInVacuumIDs;
  // Stands in a new record from the start, so BatteryInVacuumOrInstalled is true for these three
  // before anything is installed.
  std::vector<std::string> _batteriesFoundIDs{"starterBat1", "starterBat2", "starterBat3"};
  bool _discoveredBatteryForFirstTime = false;
  bool _vacuumedBatteryForFirstTime = false;
  bool _grabbedFromVacuumTumblerForFirstTime = false;
  bool _mechUpgradedForFirstTime = false;
};

}  // namespace vp
