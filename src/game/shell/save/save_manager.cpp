/*
 * Keeps a slot's records in memory as groups and moves them to and from one file for each group.
 * Storing or restoring a key goes through LoadCollection, which reads a group on first use and
 * then answers from `collections`. A store puts its group on `dirtyCollections`, and Save empties
 * that list to disk. The static IsDeletingAll makes saving, copying and loading stand aside during
 * a factory reset. Without a data folder the same paths work in memory alone.
 */
#include "game/shell/save/save_manager.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"

namespace vp::SaveLoad {
namespace {

constexpr std::string_view kFolderPrefix = "slot";
constexpr std::string_view kFileName = "save";
constexpr std::string_view kExtension = ".vp";
constexpr std::string_view kLogFile = "Player.log";
constexpr int kFramesAfterDelete = 4;

/// False when the program could not make its data folder, and plays without saving.
bool HasDataFolder() { return !Application::GetSetup().dataFolder.empty(); }

const std::string& GetDataFolder() {
  const std::string& folder = Application::GetSetup().dataFolder;
  // An empty folder must not get through: slot 0 would become "/slot0/", at the root of the disk.
  // Callers that may run without a folder ask HasDataFolder first.
  if (folder.empty()) Fail("The application has no data folder for saves");
  return folder;
}

void EmptyDataFolder() {
  if (!HasDataFolder()) return;
  for (const std::string& name : Files::List(GetDataFolder())) {
    const std::string path = GetDataFolder() + "/" + name;
    if (name == kLogFile && !Files::IsFolder(path)) continue;
    // Caught for each entry, so that one that cannot be removed is logged and the rest still go.
    try {
      Files::Remove(path);
    } catch (const Error& error) {
      Log::Warning("{}", error.what());
    }
  }
}

}  // namespace

std::shared_ptr<BaseSaveManager> BaseSaveManager::Get(int slotId) {
  return std::make_shared<SaveManager>(slotId);
}

// Turns only an Error into false; any other exception passes through to the caller.
bool BaseSaveManager::TrySave() {
  try {
    Save();
    return true;
  } catch (const Error& error) {
    Log::Error("Slot {} was not saved: {}", GetSlotId(), error.what());
    return false;
  }
}

std::string SaveManager::GetDirectoryPath(int slot) {
  return fmt::format("{0}/{1}{2}/", GetDataFolder(), kFolderPrefix, slot);
}

// Group "a" gives "a_save.vp". The name becomes part of a path, so separators are refused, and so
// is a null character, which would cut the path short in system calls.
std::string SaveManager::GetFileName(const std::string& groupId) {
  const auto isUnsafe = [](char c) { return c == '/' || c == '\\' || c == '\0'; };
  if (std::ranges::any_of(groupId, isUnsafe))
    Fail("The save group \"{}\" is no file name", groupId);
  return fmt::format("{0}_{1}{2}", groupId, kFileName, kExtension);
}

std::string SaveManager::GetFullPath(const std::string& groupId, int slot) {
  return fmt::format("{0}{1}", GetDirectoryPath(slot), GetFileName(groupId));
}

// Touches only the disk. Groups that managers hold stay in memory, and those still dirty are
// written by the first Save after the flag is cleared.
Routine SaveManager::ClearAllSaves() {
  IsDeletingAll = true;
  co_yield Wait::NextFrame();
  Guarded(nullptr, "the deletion of all saves", EmptyDataFolder);
  IsDeletingAll = false;
}

void SaveManager::Save() {
  if (IsDeletingAll) {
    Log::Info("Save being called during delete!");
    return;
  }
  if (!HasDataFolder()) {
    dirtyCollections.clear();  // playing without saving, as the program said at the start
    return;
  }
  std::exception_ptr firstError;
  // Both lists keep their room, for a game that saves again and again.
  writing.swap(dirtyCollections);
  // Failed groups go back on `dirtyCollections` during the loop, which is why it walks `writing`
  // instead. With A, B and C dirty and B failing, A and C are written, B is dirty again and its
  // error is thrown at the end.
  for (const auto& collection : writing) {
    try {
      InternalSave(*collection);
    } catch (...) {
      if (!firstError) firstError = std::current_exception();
      // Trying again cannot help a protected file.
      if (!collection->isWriteProtected) dirtyCollections.push_back(collection);
    }
  }
  // Comes before the rethrow, because the next Save swaps this list in as the new dirty list and
  // needs it empty.
  writing.clear();
  if (firstError) std::rethrow_exception(firstError);
}

void SaveManager::CopySave(int toSlot) {
  if (IsDeletingAll) {
    Log::Info("CopySave called during delete!");
    return;
  }
  // Copying a slot onto itself would delete its only files at the Remove below.
  if (toSlot == slotId || !HasDataFolder()) return;
  if (!Files::Exists(GetDirectoryPath())) {
    Log::Warning("Source directory does not exist or could not be found: {}", GetDirectoryPath());
    return;
  }
  // Removed first, so that groups which only the target had do not stay among the copied ones.
  // What this manager has not saved yet is not copied.
  Files::Remove(GetDirectoryPath(toSlot));
  Files::CopyFolder(GetDirectoryPath(), GetDirectoryPath(toSlot));
}

Routine SaveManager::AsyncClearSave() {
  if (IsDeletingAll) {
    Log::Info("Trying AsyncClearSave when factory resetting!");
    co_return;
  }
  // Looks again after four frames and repeats until the folder is gone. A Save during the wait can
  // make the folder anew, since the records are forgotten only after the loop; the next pass then
  // deletes it.
  while (HasDataFolder() && Files::Exists(GetDirectoryPath())) {
    Files::Remove(GetDirectoryPath());
    for (int i = 0; i < kFramesAfterDelete; ++i) co_yield Wait::NextFrame();
  }
  ForgetAll();
}

void SaveManager::ClearSave() {
  if (HasDataFolder()) Files::Remove(GetDirectoryPath());
  ForgetAll();
}

// Both lists must go: a group left dirty would bring its deleted file back with the next Save.
void SaveManager::ForgetAll() {
  collections.clear();
  dirtyCollections.clear();
}

std::shared_ptr<SaveFileCollection> SaveManager::LoadCollection(const std::string& groupId) {
  const auto known = std::ranges::find(collections, groupId, &SaveFileCollection::groupId);
  return known != collections.end() ? *known : InternalLoad(groupId);
}

std::shared_ptr<SaveFileCollection> SaveManager::InternalLoad(const std::string& groupId) {
  const auto collection = std::make_shared<SaveFileCollection>(groupId);
  // Not entered in `collections`, so that a later load looks at the disk again.
  if (IsDeletingAll) {
    Log::Info("InternalLoad called during delete!");
    return collection;
  }
  if (!HasDataFolder()) {
    collections.push_back(collection);
    return collection;
  }
  const std::string path = GetFullPath(groupId);
  collection->path = path;
  try {
    // Asks for one byte over the limit of 4194304, so that a file of just that size passes and
    // 4194305 bytes read means that it is too long.
    if (auto text = Files::Read(path, kMaxFileBytes + 1)) {
      if (text->empty()) Log::Warning("{} is empty: its records start afresh", path);
      collection->LoadFromFile(*text);
      if (text->size() > kMaxFileBytes) Fail("Cannot read all of {}: it is too long", path);
      // Kept because damage may show only when a single record is restored, and ReportLosses then
      // still needs the original bytes.
      collection->readBytes = std::move(*text);
      ReportLosses(*collection);
    }
  } catch (const Error& error) {
    Log::Error("{}. The file is left as it is; move it away to save again.", error.what());
    collection->isWriteProtected = true;
    collection->losses.clear();
  }
  collections.push_back(collection);
  return collection;
}

void SaveManager::ReportLosses(SaveFileCollection& collection) const {
  if (collection.losses.empty()) return;
  const std::string path = GetFullPath(collection.groupId);
  const std::string copy = path + std::string(kDamagedSuffix);
  std::string lost;
  // Taking the list out makes each loss reported once; "a" and "b" are joined as "a; b".
  for (const std::string& loss : std::exchange(collection.losses, {})) {
    lost += (lost.empty() ? "" : "; ") + loss;
  }
  Log::Warning("{} is damaged, and reading it lost {}. A copy of it as it was is in {}", path, lost,
               copy);
  if (collection.readBytes.empty()) return;  // copied already
  try {
    // The bytes are given up even when this write fails. The group's file is then the only copy of
    // them, hence the write protection.
    Files::WriteAtomically(copy, std::exchange(collection.readBytes, {}));
  } catch (const Error& error) {
    Log::Error("{}. {} is left as it is; move it away to save again.", error.what(), path);
    collection.isWriteProtected = true;
  }
}

void SaveManager::InternalSave(SaveFileCollection& collection) {
  if (!HasDataFolder()) return;
  if (collection.path.empty()) collection.path = GetFullPath(collection.groupId);
  const std::string& path = collection.path;
  // Asked at each write, so that moving the unreadable file away is enough to make the group
  // writable again.
  if (collection.isWriteProtected && Files::Exists(path)) {
    Fail("{} could not be read, and is not overwritten", path);
  }
  collection.isWriteProtected = false;
  // Shared by all managers, so two saves must not run on different threads at once.
  static std::string text;  // kept for its room: a fight saves again and again
  collection.SaveToFile(text);
  Files::WriteAtomically(path, text);
}

void SaveManager::Internal_Store(const std::string& key, std::shared_ptr<BaseSaveFile> holder,
                                 const std::string& groupId) {
  const auto collection = LoadCollection(groupId);
  // While all is being deleted, the load leaves the group out of the table.
  if (std::ranges::count(collections, collection) == 0) collections.push_back(collection);
  MarkDirty(collection);
  collection->Store(key, std::move(holder));
}

void SaveManager::MarkDirty(const std::shared_ptr<SaveFileCollection>& collection) {
  if (std::ranges::count(dirtyCollections, collection) == 0) dirtyCollections.push_back(collection);
  LastDirtiedTimestamp = Time::Now();
}

// Looks only in memory: a group not yet read gives null, even if its file has the key.
std::shared_ptr<BaseSaveFile> SaveManager::Internal_Held(const std::string& key,
                                                         const std::string& groupId) const {
  const auto known = std::ranges::find(collections, groupId, &SaveFileCollection::groupId);
  return known != collections.end() ? (*known)->FindHeld(key) : nullptr;
}

std::shared_ptr<BaseSaveFile> SaveManager::Internal_Restore(const std::string& key,
                                                            std::shared_ptr<BaseSaveFile> fresh,
                                                            const std::string& groupId) {
  const std::shared_ptr<SaveFileCollection> collection = LoadCollection(groupId);
  std::shared_ptr<BaseSaveFile> holder = collection->Restore(key, std::move(fresh));
  // Restoring one record can find new losses. They are reported before the check below, since a
  // failed copy sets isWriteProtected, and the mended record must then not be queued to replace
  // the file.
  ReportLosses(*collection);
  // Written back, the mended record is what the next start reads, and warns of no more.
  if (std::exchange(collection->isMendedByReading, false) && !collection->isWriteProtected) {
    MarkDirty(collection);
  }
  return holder;
}

}  // namespace vp::SaveLoad
