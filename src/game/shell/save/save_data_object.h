#pragma once

#include "game/shell/save/save_manager.h"

namespace vp {

/// The files of a slot, apart from those of the scenes.
enum class SaveGroups { Main, Mech };
VP_ENUM(SaveGroups, Main, Mech);

/// A record that outlasts the run and knows where it is kept. It is always held by a `shared_ptr`,
/// and its description lists the saved fields in the order of the file.
class BaseSaveDataObject : public std::enable_shared_from_this<BaseSaveDataObject> {
 public:
  enum class Persistence { Global, SaveSlot };

  virtual ~BaseSaveDataObject() = default;

  virtual Persistence GetObjPersistence() const = 0;
  virtual SaveGroups GetSaveGroup() const { return SaveGroups::Main; }
  /// Names the file.
  virtual std::string GetGroupKey() const { return EnumName(GetSaveGroup()); }
  /// Names the record within the file.
  virtual std::string GetSaveKey() const = 0;
  /// Hands the record to the live manager of its persistence, to be written with its next save.
  virtual void MarkDirty() = 0;

  /// The global save's manager, or the active slot's. Throws before the save layer has started.
  SaveLoad::BaseSaveManager& GetLiveManager() const;

 protected:
  template <class T>
  void StoreAs(SaveLoad::BaseSaveManager& saveManager) {
    // A record's key is the same all its life: worked out once, since a record is stored often.
    if (storedKey.empty()) storedKey = GetSaveKey();
    saveManager.Store(storedKey, std::static_pointer_cast<T>(shared_from_this()), GetGroupKey());
  }

 private:
  std::string storedKey;  // not saved
};
VP_ENUM(BaseSaveDataObject::Persistence, Global, SaveSlot);

/// A record of the active slot. `T` is the record's class, whose constant `kTypeName` is its key:
/// stored files rely on that text.
template <class T>
class SaveDataObject : public BaseSaveDataObject {
 public:
  Persistence GetObjPersistence() const override { return Persistence::SaveSlot; }
  std::string GetSaveKey() const override { return T::kTypeName; }
  void MarkDirty() override { MarkDirty(GetLiveManager()); }
  void MarkDirty(SaveLoad::BaseSaveManager& saveManager) { StoreAs<T>(saveManager); }

  /// The record of any slot, or a default one.
  static std::shared_ptr<T> Restore(SaveLoad::BaseSaveManager& saveManager) {
    const T keys;
    return saveManager.Restore<T>(keys.GetSaveKey(), keys.GetGroupKey());
  }
};

/// A record of the global save, which all slots share.
template <class T>
class GlobalSaveDataObject : public BaseSaveDataObject {
 public:
  Persistence GetObjPersistence() const override { return Persistence::Global; }
  std::string GetSaveKey() const override { return T::kTypeName; }
  void MarkDirty() override { StoreAs<T>(GetLiveManager()); }
};

/// What every scene saves.
struct GenericLevelData {
  /// Of the last checkpoint reached that is saved to disk.
  int CheckpointIndex = 0;
  int CheckpointBranchIndex = 0;
  /// The save ids of enemy groups.
  std::vector<int> defeatedEncounters;
  /// The save ids of scripted sequences.
  std::vector<std::string> finishedSequences;

  VP_DESCRIBED(GenericLevelData);
};

/// The record of one scene, alone in a file named after `T::kTypeName`. The description of `T`
/// lists `genericLevelData` first.
template <class T>
class SceneSaveData : public SaveDataObject<T> {
 public:
  GenericLevelData genericLevelData;

  std::string GetGroupKey() const override { return T::kTypeName; }
  std::string GetSaveKey() const override { return "SceneSaveData"; }
  virtual void OnTasksUpdated() {}
};

}  // namespace vp
