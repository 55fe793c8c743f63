/*
 * Ties a scene's save record to the time the scene is loaded. Load restores the record from the
 * active slot, lists the manager under its class and listens for checkpoints and full saves;
 * Unload saves a last time and undoes this. In between, ids of beaten groups and finished
 * sequences are added to the record, which is marked dirty and left for a later save. The InFile
 * methods go past the active save and change slot 0 directly.
 */
#include "game/shell/save/vp_scene_save_manager.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

/// At most one of each class.
std::vector<Ref<VPSceneSaveManagerBase>> _activeSaveManagers;
/// All between load and unload, including those that a second one of their class has displaced.
std::vector<Ref<VPSceneSaveManagerBase>> loadedManagers;

template <class T>
bool Contains(const std::vector<T>& ids, const T& id) {
  return std::ranges::find(ids, id) != ids.end();
}

// The result tells callers whether anything changed, so that a repeated id does not mark a record
// dirty.
template <class T>
bool AddOnce(std::vector<T>& ids, const T& id) {
  if (Contains(ids, id)) return false;
  ids.push_back(id);
  return true;
}

}  // namespace

VP_DESCRIBE(VPSceneSaveManagerBase, Component) { VP_OPERATIONS(SaveToFile); }

Ref<VPSceneSaveManagerBase> VPSceneSaveManagerBase::FindActive(const ClassInfo& managerClass) {
  for (Ref<VPSceneSaveManagerBase> manager : _activeSaveManagers) {
    // Compares the exact class, so a manager of a derived class is not found. The null test skips
    // managers that were destroyed without unloading.
    if (manager && &manager->GetClass() == &managerClass) return manager;
  }
  Log::Info("Couldn't Find SaveManager of type: {0}", managerClass.GetName());
  return nullptr;
}

void VPSceneSaveManagerBase::DropAllRecords() {
  _activeSaveManagers.clear();
  // Displaced managers are reached too, since they stay in `loadedManagers`. Listening has to stop
  // along with the emptied record, because GameDataOnBeforeSave uses record.object unchecked.
  for (Ref<VPSceneSaveManagerBase> manager : std::exchange(loadedManagers, {})) {
    if (!manager) continue;
    manager->StopListening();
    manager->record = {};
  }
}

RoutineHandle VPSceneSaveManagerBase::Load() {
  mySceneRoot = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  return GlobalCoroutineContainer::AddGlobalThread(C_Load());
}

RoutineHandle VPSceneSaveManagerBase::Unload() {
  mySceneRoot = VPSceneManager::SceneRootFromGameObj(*GetSceneObject());
  return GlobalCoroutineContainer::AddThread(C_Unload(), *this);
}

// No coroutine itself: all of this runs during the call, and only the routine from OnLoad is left
// to be run. The record is therefore in place when Load returns.
Routine VPSceneSaveManagerBase::C_Load() {
  if (!GameDataManager::ActiveSave) Fail("A scene is loaded before GameDataManager::Initialize");
  std::erase_if(_activeSaveManagers, [this](Ref<VPSceneSaveManagerBase> other) {
    return !other || &other->GetClass() == &GetClass();
  });
  _activeSaveManagers.emplace_back(this);
  std::erase(loadedManagers, nullptr);
  AddOnce(loadedManagers, Ref<VPSceneSaveManagerBase>(this));

  // Restored before subscribing, as both handlers use the record without a null check.
  record = RestoreRecord(*GameDataManager::ActiveSave);
  mySceneRoot->OnCheckpointReached.AddUnique(*this, &VPSceneSaveManagerBase::OnCheckpointReached);
  VPGameData::SubscribeToOnBeforeSave(*this, &VPSceneSaveManagerBase::GameDataOnBeforeSave);
  return OnLoad();
}

Routine VPSceneSaveManagerBase::C_Unload() {
  // After DropAllRecords the record is empty, and unloading then writes nothing.
  if (record.object) {
    GameDataOnBeforeSave();
    SaveToFile();
  }
  StopListening();
  std::erase(_activeSaveManagers, this);
  std::erase(loadedManagers, this);
  return OnUnload();
}

Routine VPSceneSaveManagerBase::OnUnload() { co_return; }

void VPSceneSaveManagerBase::StopListening() {
  if (mySceneRoot)
    mySceneRoot->OnCheckpointReached.Remove(*this, &VPSceneSaveManagerBase::OnCheckpointReached);
  VPGameData::UnsubscribeToOnBeforeSave(*this, &VPSceneSaveManagerBase::GameDataOnBeforeSave);
}

// Covers a manager destroyed without Unload, which the events would otherwise still call.
void VPSceneSaveManagerBase::WhenDestroyed() { StopListening(); }

void VPSceneSaveManagerBase::GameDataOnBeforeSave() {
  OnBeforeSave();
  record.object->MarkDirty();
}

void VPSceneSaveManagerBase::OnCheckpointReached() {
  // Does not mark the record; GameDataOnBeforeSave does that before the next full save.
  record.level->CheckpointIndex = mySceneRoot->CurrentDiskSavedCheckpointInd;
  record.level->CheckpointBranchIndex = mySceneRoot->CurrentDiskSavedBranchInd;
}

void VPSceneSaveManagerBase::MarkEnemyGroupDefeated(int saveId) {
  // Before the load and after DropAllRecords there is no level, and the call does nothing.
  if (record.level && AddOnce(record.level->defeatedEncounters, saveId)) record.object->MarkDirty();
}

// Answers from the record in memory, so an id counts as soon as it is marked, before any save.
bool VPSceneSaveManagerBase::IsEnemyGroupDefeatedOnDisk(int saveId) const {
  return record.level && Contains(record.level->defeatedEncounters, saveId);
}

void VPSceneSaveManagerBase::MarkSequenceCompleted(const std::string& saveId) {
  if (record.level && AddOnce(record.level->finishedSequences, saveId)) record.object->MarkDirty();
}

bool VPSceneSaveManagerBase::IsSequenceCompletedOnDisk(const std::string& saveId) const {
  return record.level && Contains(record.level->finishedSequences, saveId);
}

void VPSceneSaveManagerBase::MarkEnemyGroupDefeatedInFile(int saveId) {
  ChangeFirstSlot([&](GenericLevelData& level) { AddOnce(level.defeatedEncounters, saveId); });
}

void VPSceneSaveManagerBase::MarkSequenceCompletedInFile(const std::string& saveId) {
  ChangeFirstSlot([&](GenericLevelData& level) { AddOnce(level.finishedSequences, saveId); });
}

// Works on a separate manager that reads slot 0 from disk, so the record in memory does not see
// the change, even when slot 0 is active. StoreRecord is needed because Save writes only dirty
// groups. An error in saving goes to the caller.
void VPSceneSaveManagerBase::ChangeFirstSlot(FunctionRef<void(GenericLevelData&)> change) {
  const auto slot = SaveLoad::BaseSaveManager::Get(0);
  const Record stored = RestoreRecord(*slot);
  change(*stored.level);
  StoreRecord(stored, *slot);
  slot->Save();
}

}  // namespace vp
