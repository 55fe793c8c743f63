#pragma once

#include "engine/scene/component.h"
#include "game/shell/save/vp_game_data.h"

namespace vp {

class VPSceneRoot;

/// Keeps a scene's progress, on the scene's root. Between `Load` and `Unload` it holds the scene's
/// record, joins every full save, and can be found by its class.
class VPSceneSaveManagerBase : public Component {
 public:
  /// The loaded manager of exactly that class. Logs when there is none.
  template <class T>
  static Ref<T> Get() {
    return FindActive(ClassOf<T>()).template As<T>();
  }
  template <class T>
  static bool TryGet(Ref<T>& manager) {
    manager = Get<T>();
    return static_cast<bool>(manager);
  }

  /// Has every loaded manager let go of its record unsaved, so that a slot which is being deleted
  /// is not written back.
  static void DropAllRecords();

  /// As of the last `Load` or `Unload`.
  Ref<VPSceneRoot> GetMySceneRoot() const { return mySceneRoot; }

  /// Restores the record at once, and answers the scene's own load step. The root is still inactive
  /// while that runs.
  RoutineHandle Load();
  /// Saves the game at once, and answers the scene's own unload step.
  RoutineHandle Unload();
  /// The full save, which includes this scene's record.
  void SaveToFile() { VPGameData::SaveToFile(); }

  // Enemy groups and sequences go by their save ids. A new mark is left to the autosave.
  virtual void MarkEnemyGroupDefeated(int saveId);
  virtual bool IsEnemyGroupDefeatedOnDisk(int saveId) const;
  virtual void MarkSequenceCompleted(const std::string& saveId);
  virtual bool IsSequenceCompletedOnDisk(const std::string& saveId) const;

  // For authoring, with no game running: these write the first slot's file at once.
  void MarkEnemyGroupDefeatedInFile(int saveId);
  void MarkSequenceCompletedInFile(const std::string& saveId);

  /// After the scene's objects were switched on.
  virtual void OnRootActivate() {}

 protected:
  /// A scene's record without its type. Both are null when there is none.
  struct Record {
    std::shared_ptr<BaseSaveDataObject> object;
    std::shared_ptr<GenericLevelData> level;
  };

  virtual Routine OnLoad() = 0;
  virtual Routine OnUnload();
  /// The place to copy live state into the record.
  virtual void OnBeforeSave() {}

  void WhenDestroyed() override;

  Record record;

 private:
  VP_DESCRIBED(VPSceneSaveManagerBase);

  virtual Record RestoreRecord(SaveLoad::BaseSaveManager& from) const = 0;
  virtual void StoreRecord(const Record& stored, SaveLoad::BaseSaveManager& to) const = 0;

  static Ref<VPSceneSaveManagerBase> FindActive(const ClassInfo& managerClass);

  Routine C_Load();
  Routine C_Unload();
  void StopListening();
  void GameDataOnBeforeSave();
  void OnCheckpointReached();
  void ChangeFirstSlot(FunctionRef<void(GenericLevelData&)> change);

  Ref<VPSceneRoot> mySceneRoot;
};

/// The save manager of the scene whose record is a `T`.
template <class T>
class VPSceneSaveManager : public VPSceneSaveManagerBase {
 public:
  /// Null until the first `Load`.
  std::shared_ptr<T> GetData() const { return std::static_pointer_cast<T>(record.object); }

  /// The method takes a `T&`, and is listed at most once.
  template <class Owner, class Method>
  void SubscribeToOnDataUpdated(Owner& owner, Method method) {
    _onDataUpdated.AddUnique(owner, method);
  }
  template <class Owner, class Method>
  void UnsubscribeFromOnDataUpdated(Owner& owner, Method method) {
    _onDataUpdated.Remove(owner, method);
  }
  void OnDataUpdated() {
    if (const std::shared_ptr<T> data = GetData()) _onDataUpdated.Raise(*data);
  }

 private:
  Record RestoreRecord(SaveLoad::BaseSaveManager& from) const final {
    const std::shared_ptr<T> data = T::Restore(from);
    return {data, {data, &data->genericLevelData}};
  }
  void StoreRecord(const Record& stored, SaveLoad::BaseSaveManager& to) const final {
    static_cast<T&>(*stored.object).MarkDirty(to);
  }

  Event<T&> _onDataUpdated;
};

}  // namespace vp
