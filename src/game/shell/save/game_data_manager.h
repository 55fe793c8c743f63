#pragma once

#include "game/shell/save/save_data_object.h"

namespace vp {

/// Owns the two live save managers and the table of slots.
class GameDataManager {
 public:
  static constexpr int SAVE_SLOT_COUNT = 3;
  static constexpr int kGlobalSlot = -1;

  /// Which slot is active, and what the menus show of each.
  struct SaveSlotData final : GlobalSaveDataObject<SaveSlotData> {
    static constexpr char kTypeName[] = "GameDataManager+SaveSlotData";

    /// Times are ticks of 100 ns; a date counts them from 0001-01-01 00:00, local time.
    struct SlotSave {
      bool HasStartedGame = false;
      int64_t TotalPlaytime = 0;
      int64_t LastSaveTime = 0;

      /// "HH:mm"
      std::string GetTimeString() const;
      /// "yyyy-M-d"
      std::string GetDateString() const;
      /// "HH:mm"
      std::string GetTotalPlayTimeString() const;
      std::string ToString() const;
      void WipeSlot() { *this = {}; }

      VP_DESCRIBED(SlotSave);
    };

    int ActiveSaveSlot = 0;
    std::vector<std::shared_ptr<SlotSave>> SlotSaves;

    SaveSlotData() { Repair(); }

    /// False, with null, for a slot that the table does not have.
    bool TryGetSlotSave(int slotId, std::shared_ptr<SlotSave>& slotSave) const;
    /// Null only when `ActiveSaveSlot` was set out of range since the last `Repair`.
    std::shared_ptr<SlotSave> GetActiveSlotSave() const;
    /// Gives every slot an entry, and makes a slot that does not exist give way to the one saved
    /// last, with a warning.
    void Repair();
    /// The started slot saved last, else the slot saved last, else slot 0.
    int GetLatestSavedSlot() const;

    VP_DESCRIBED(SaveSlotData);
  };

  // All three are null until `Initialize`.
  static std::shared_ptr<SaveSlotData> SlotData;
  static std::shared_ptr<SaveLoad::BaseSaveManager> GlobalSave;
  static std::shared_ptr<SaveLoad::BaseSaveManager> ActiveSave;

  /// Reads the global save, then the slot that it names.
  static void Initialize();

  /// The record from the live manager of its persistence, or a default one.
  template <class T>
  static std::shared_ptr<T> RestoreData() {
    const T keys;
    return keys.GetLiveManager().template Restore<T>(keys.GetSaveKey(), keys.GetGroupKey());
  }

  /// Writes what the old slot has pending, and replaces the records of `VPGameData`.
  static void ChangeActiveSaveSlot(int slotId);
  /// Writes the active slot's dirty groups, stamps the slot and writes the global save. A write
  /// that fails is logged, and tried again with the next save.
  static void Save();
  /// Reaches the disk with the next `Save`.
  static void FlagHasStartedGame();
  /// Adds to the active slot's total play time once its game has started; reaches the disk with
  /// the next `Save`.
  static void AddPlaytime(float seconds);
  /// When the game ends, or a signal stops it: `Save` if anything is left to write, play time
  /// included.
  static void SaveAtQuit();

 private:
  static inline bool hasUnsavedPlaytime = false;
};

}  // namespace vp
