#pragma once

#include "engine/scene/routine.h"
#include "game/shell/save/save_file_collection.h"

namespace vp::SaveLoad {

/// The records of one numbered slot, by group and key. Slot -1 is the global save and 0 to 2 are
/// the player's. Two managers of one slot share nothing but what is on disk.
class BaseSaveManager : public std::enable_shared_from_this<BaseSaveManager> {
 public:
  /// While set, no manager reads, writes or copies.
  static inline bool IsDeletingAll = false;

  /// The scaled time of the last store; -1 before the first.
  float LastDirtiedTimestamp = -1.0f;

  virtual ~BaseSaveManager() = default;

  /// A new manager each time.
  static std::shared_ptr<BaseSaveManager> Get(int slotId);

  virtual int GetSlotId() const = 0;
  virtual bool IsDirty() const = 0;
  /// Writes the groups stored into since the last save. When one fails it stays dirty, the others
  /// are still written, and the error is thrown.
  virtual void Save() = 0;
  /// `Save`, logging the error instead. False when there was one.
  bool TrySave();
  /// Replaces the other slot's files by this one's.
  virtual void CopySave(int toSlot) = 0;
  /// Deletes the slot's folder and forgets all records, for the caller to run.
  virtual Routine AsyncClearSave() = 0;
  virtual void ClearSave() = 0;

  /// Shares the record with the manager, which writes it with the next `Save`.
  template <class T>
  void Store(const std::string& key, std::shared_ptr<T> value, const std::string& groupId) {
    // A record stored again keeps the holder that it has.
    std::shared_ptr<BaseSaveFile> held = Internal_Held(key, groupId);
    const auto* same = dynamic_cast<const JsonSaveFile<T>*>(held.get());
    if (!same || same->Data != value) held = std::make_shared<JsonSaveFile<T>>(std::move(value));
    Internal_Store(key, std::move(held), groupId);
  }

  /// Never null. A key that was never stored, or holds another type, gives a new default record.
  template <class T>
  std::shared_ptr<T> Restore(const std::string& key, const std::string& groupId) {
    const auto holder = std::dynamic_pointer_cast<JsonSaveFile<T>>(
        Internal_Restore(key, std::make_shared<JsonSaveFile<T>>(), groupId));
    return holder ? holder->Data : std::make_shared<T>();
  }

 private:
  virtual void Internal_Store(const std::string& key, std::shared_ptr<BaseSaveFile> holder,
                              const std::string& groupId) = 0;
  /// What holds the key in a group that was already read, or null.
  virtual std::shared_ptr<BaseSaveFile> Internal_Held(const std::string& key,
                                                      const std::string& groupId) const = 0;
  virtual std::shared_ptr<BaseSaveFile> Internal_Restore(const std::string& key,
                                                         std::shared_ptr<BaseSaveFile> fresh,
                                                         const std::string& groupId) = 0;
};

/// Keeps a slot as a folder of the application's data folder, with one file for each group. A file
/// is read once, and written whole and atomically.
class SaveManager : public BaseSaveManager {
 public:
  /// Thousands of times a real file. Of a longer one only this much is read.
  static constexpr size_t kMaxFileBytes = 4 << 20;
  /// Added to a group file's path for the copy of it, as it was read, that is kept when reading it
  /// lost something. The game never reads the copy.
  static constexpr std::string_view kDamagedSuffix = ".damaged";

  explicit SaveManager(int slotId) : slotId(slotId) {}

  static std::string GetDirectoryPath(int slot);
  /// Throws for a group whose name would lead out of the slot's folder.
  static std::string GetFileName(const std::string& groupId);
  static std::string GetFullPath(const std::string& groupId, int slot);
  std::string GetDirectoryPath() const { return GetDirectoryPath(slotId); }
  std::string GetFullPath(const std::string& groupId) const { return GetFullPath(groupId, slotId); }

  /// The factory reset, for the caller to run: deletes all in the data folder but the log.
  static Routine ClearAllSaves();

  int GetSlotId() const override { return slotId; }
  bool IsDirty() const override { return !dirtyCollections.empty(); }
  void Save() override;
  void CopySave(int toSlot) override;
  Routine AsyncClearSave() override;
  void ClearSave() override;

  /// The group in memory, read from its file the first time.
  std::shared_ptr<SaveFileCollection> LoadCollection(const std::string& groupId);
  /// Writes one group, dirty or not.
  void SaveCollection(SaveFileCollection& collection) { InternalSave(collection); }

 protected:
  virtual std::shared_ptr<SaveFileCollection> InternalLoad(const std::string& groupId);
  virtual void InternalSave(SaveFileCollection& collection);

 private:
  void Internal_Store(const std::string& key, std::shared_ptr<BaseSaveFile> holder,
                      const std::string& groupId) override;
  std::shared_ptr<BaseSaveFile> Internal_Held(const std::string& key,
                                              const std::string& groupId) const override;
  std::shared_ptr<BaseSaveFile> Internal_Restore(const std::string& key,
                                                 std::shared_ptr<BaseSaveFile> fresh,
                                                 const std::string& groupId) override;
  void ForgetAll();
  /// Puts the group on the list that `Save` writes.
  void MarkDirty(const std::shared_ptr<SaveFileCollection>& collection);
  /// Warns of what reading the group lost, and keeps a copy of the file as it was read, once.
  void ReportLosses(SaveFileCollection& collection) const;

  const int slotId;
  std::vector<std::shared_ptr<SaveFileCollection>> collections;
  std::vector<std::shared_ptr<SaveFileCollection>> dirtyCollections;  // by first change
  std::vector<std::shared_ptr<SaveFileCollection>> writing;  // those that `Save` is writing
};

}  // namespace vp::SaveLoad
