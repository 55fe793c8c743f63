/*
 * Keeps the one registry of loaded and active scenes, their roots, and the loads and unloads still
 * running. A load goes to the engine and is followed by `C_Track`; the scene counts as loaded only
 * once `AddLoadedScene` is called for it. An unload takes the scene out of the registry at once
 * and is then followed in the same way. Checkpoints, resettables and resets are passed to the root
 * activated last, and spawned objects go below the root of the caller's scene unless a parent is
 * given.
 */
#include "game/shell/scenes/vp_scene_manager.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/immortal.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp {
namespace {

using Operation = std::shared_ptr<SceneOperation>;

/// The scenes whose load, or whose unload, the engine has not finished.
struct Pending {
  // Each scene is listed once, while `operations` holds what the progress figures are summed from.
  std::vector<VPScene> scenes;
  std::vector<Operation> operations;
};

// `_loadedScenes` and the map of roots are filled together by `AddLoadedScene` and emptied
// together by `UnloadSceneAsync`. `_activeScenes` is kept apart, through `AddActiveScene` and
// `RemoveActiveScene`.
struct Registry {
  std::unordered_map<VPScene, Ref<VPSceneRoot>> VPSceneToSceneRootDict;
  std::vector<VPScene> _loadedScenes;
  std::vector<VPScene> _activeScenes;
  Pending loads;
  Pending unloads;
};

Registry& GetRegistry() { return Immortal<Registry>(); }

bool Lists(const std::vector<VPScene>& scenes, const VPScene& scene) {
  return std::ranges::find(scenes, scene) != scenes.end();
}

void AddOnce(std::vector<VPScene>& scenes, const VPScene& scene) {
  if (!Lists(scenes, scene)) scenes.push_back(scene);
}

// Lists an operation for as long as it runs. The arguments are values because the routine outlives
// the call that started it. A null operation is added and removed without a wait between, so the
// progress sum does not meet it.
Routine C_Track(bool isLoad, VPScene scene, Operation operation, std::function<void()> callback) {
  Pending& pending = isLoad ? GetRegistry().loads : GetRegistry().unloads;
  AddOnce(pending.scenes, scene);
  pending.operations.push_back(operation);
  while (operation && !operation->IsDone()) co_yield Wait::NextFrame();
  std::erase(pending.scenes, scene);
  std::erase(pending.operations, operation);
  // Called after the lists are cleaned, so the callback no longer finds this scene among the
  // pending ones and may start another operation.
  if (callback) callback();
}

// Fails, naming the caller, when its scene has no registered root: a copy would have no place to
// go.
Ref<Transform> GetSpawnRoot(const SceneObject& caller) {
  const Ref<VPSceneRoot> root = VPSceneManager::SceneRootFromGameObj(caller);
  if (!root) Fail("Cannot spawn for {}: its scene has no VPSceneRoot", caller.GetPath());
  return root->GetDynamicSpawnRoot();
}

}  // namespace

Event<VPSceneRoot&> VPSceneManager::OnAnySceneDeactivate;
Event<VPSceneRoot&> VPSceneManager::OnAnySceneReset;

bool VPSceneManager::IsSceneLoaded(const VPScene& scene) {
  return Lists(GetRegistry()._loadedScenes, scene);
}

// Also true for a scene whose load is tracked but whose root has not been registered yet.
bool VPSceneManager::SceneLoadingOrLoaded(const VPScene& scene) {
  return IsSceneLoaded(scene) || Lists(GetRegistry().loads.scenes, scene);
}

bool VPSceneManager::HasLoadingScenes() { return !GetRegistry().loads.scenes.empty(); }

std::vector<VPScene> VPSceneManager::GetLoadedScenes() { return GetRegistry()._loadedScenes; }

std::vector<VPScene> VPSceneManager::GetActiveScenes() { return GetRegistry()._activeScenes; }

int VPSceneManager::GetNCurrentSceneAsyncOperations() {
  const Registry& registry = GetRegistry();
  return static_cast<int>(registry.loads.operations.size() + registry.unloads.operations.size());
}

// The plain mean over loads and unloads together. A load at 0.5 and an unload at 1.0 give 0.75.
// With nothing pending the answer is 1, which also keeps the division from meeting a zero count.
float VPSceneManager::GetCurrentSceneAsyncOperationProgress() {
  const int count = GetNCurrentSceneAsyncOperations();
  if (count == 0) return 1.0f;
  float sum = 0.0f;
  for (const Operation& load : GetRegistry().loads.operations) sum += load->GetProgress();
  for (const Operation& unload : GetRegistry().unloads.operations) sum += unload->GetProgress();
  return sum / count;
}

Ref<VPSceneRoot> VPSceneManager::GetVPSceneRoot(const VPScene& scene) {
  const auto& roots = GetRegistry().VPSceneToSceneRootDict;
  // `find` rather than the index operator, which would add an empty entry for each unknown scene
  // asked about.
  const auto entry = roots.find(scene);
  return entry == roots.end() ? nullptr : entry->second;
}

Ref<VPSceneRoot> VPSceneManager::SceneRootFromGameObj(const SceneObject& object) {
  const Ref<Scene> scene = object.GetScene();
  return scene ? GetVPSceneRoot(VPScene(*scene)) : nullptr;
}

// Deactivating a root does not clear it here, so the answer may be a root that is no longer
// active.
bool VPSceneManager::TryGetLastActivatedSceneRoot(Ref<VPSceneRoot>& root) {
  root = lastActivatedSceneRoot;
  return static_cast<bool>(root);
}

// Like the two methods below, does nothing until some root has been activated.
void VPSceneManager::SetCheckpoint(Ref<VPSpawnPoint> newCheckpoint, bool force) {
  if (lastActivatedSceneRoot) lastActivatedSceneRoot->SetCheckpoint(newCheckpoint, force);
}

void VPSceneManager::AddResettable(Ref<IResettable> resettable) {
  if (lastActivatedSceneRoot) lastActivatedSceneRoot->AddResettable(resettable);
}

void VPSceneManager::ResetScene(bool isHardReset) {
  if (lastActivatedSceneRoot) lastActivatedSceneRoot->ResetScene(isHardReset);
}

// Null when the scene is already loaded or loading; the callback is then dropped, not called.
// Otherwise the caller gets the running operation and may hold back its activation, as
// `VPChangeScenes` does.
Operation VPSceneManager::LoadSceneAsync(const VPScene& scene, std::function<void()> callback) {
  if (IsSceneLoaded(scene)) {
    Log::Warning("Trying to load scene: {} when it is already loaded. returning null",
                 scene.GetName());
    return nullptr;
  }
  if (SceneLoadingOrLoaded(scene)) {
    Log::Warning("Trying to Load Scene: {} while it is already loaded or loading. returning null",
                 scene.GetName());
    return nullptr;
  }
  // Additive, so the scenes already loaded stay. A change of scenes depends on this, since it
  // saves the old levels after the new ones have loaded.
  const Operation load = Scenes::LoadAsync(scene.GetScenePath(), Scenes::LoadMode::Additive);
  GlobalCoroutineContainer::AddGlobalThread(C_Track(true, scene, load, std::move(callback)));
  return load;
}

// Null, with the callback dropped, for a scene that is not listed as loaded.
Operation VPSceneManager::UnloadSceneAsync(const VPScene& scene, std::function<void()> callback) {
  if (!IsSceneLoaded(scene)) {
    Log::Warning("Trying to unload scene: {} when it isn't loaded. returning null",
                 scene.GetName());
    return nullptr;
  }
  // Unlisted before the engine starts the unload, so a second request is refused and
  // `GetVPSceneRoot` stops finding the root straight away.
  std::erase(GetRegistry()._loadedScenes, scene);
  GetRegistry().VPSceneToSceneRootDict.erase(scene);
  const Operation unload = Scenes::UnloadAsync(scene.GetScenePath());
  GlobalCoroutineContainer::AddGlobalThread(C_Track(false, scene, unload, std::move(callback)));
  return unload;
}

// This and the next two overloads put the copy below the dynamic spawn root of the caller's scene,
// and fail if that scene has no root.
Ref<SceneObject> VPSceneManager::Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                             VPSpaces space) {
  return Instantiate(GetSpawnRoot(caller), toSpawn, VPTransform(), space);
}

Ref<SceneObject> VPSceneManager::Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                             const VPTransform& spawnTrans, VPSpaces space) {
  return Instantiate(GetSpawnRoot(caller), toSpawn, spawnTrans, space);
}

Ref<SceneObject> VPSceneManager::Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                             Vec3 position, Quat rotation, VPSpaces space) {
  return Instantiate(GetSpawnRoot(caller), toSpawn, VPTransform(position, rotation), space);
}

// With an explicit parent the caller is not used, so its scene needs no root.
Ref<SceneObject> VPSceneManager::Instantiate(const SceneObject&, Ref<SceneObject> toSpawn,
                                             Ref<Transform> parent, VPSpaces space) {
  return Instantiate(parent, toSpawn, VPTransform(), space);
}

Ref<SceneObject> VPSceneManager::Instantiate(const SceneObject&, Ref<SceneObject> toSpawn,
                                             Ref<Transform> parent, const VPTransform& spawnTrans,
                                             VPSpaces space) {
  return Instantiate(parent, toSpawn, spawnTrans, space);
}

// All the public overloads end here. For any space but `World`, the copy's renderers are also
// added to that space's `VPStaticInterior`.
Ref<SceneObject> VPSceneManager::Instantiate(Ref<Transform> parent, Ref<SceneObject> toSpawn,
                                             const VPTransform& spawnPos, VPSpaces space) {
  const Ref<SceneObject> copy =
      vp::Instantiate(toSpawn, spawnPos.position, spawnPos.rotation, parent);
  if (space != VPSpaces::World) VPStaticInterior::GetSpaceInstance(space)->AddRenderers(*copy);
  return copy;
}

Ref<SceneObject> VPSceneManager::CreateEmpty(const SceneObject& caller) {
  return CreateEmpty(caller, "Empty", nullptr, VPTransform());
}

Ref<SceneObject> VPSceneManager::CreateEmpty(const SceneObject& caller, std::string name,
                                             Ref<Transform> parent,
                                             const VPTransform& worldSpawnPos) {
  // The caller's scene needs a root only when no parent is given.
  const Ref<SceneObject> empty =
      SceneObject::Create(std::move(name), parent ? parent : GetSpawnRoot(caller));
  // Posed after it has its parent, so the given pose is the one that remains.
  empty->GetTransform()->SetPose(worldSpawnPos.position, worldSpawnPos.rotation);
  return empty;
}

// Assigned in place, so the reference to a pending list that a running `C_Track` holds stays
// valid; its later erasures simply find nothing.
void VPSceneManager::OnFactoryReset() {
  GetRegistry() = {};
  lastActivatedSceneRoot = nullptr;
}

// Repeating the call is harmless: the scene is listed once, and the root registered first is kept.
// Only an empty entry is filled.
void VPSceneManager::AddLoadedScene(const VPScene& scene, Ref<VPSceneRoot> root) {
  AddOnce(GetRegistry()._loadedScenes, scene);
  Ref<VPSceneRoot>& registered = GetRegistry().VPSceneToSceneRootDict[scene];
  if (!registered) registered = root;
}

void VPSceneManager::AddActiveScene(const VPScene& scene) {
  AddOnce(GetRegistry()._activeScenes, scene);
}

void VPSceneManager::RemoveActiveScene(const VPScene& scene) {
  std::erase(GetRegistry()._activeScenes, scene);
}

// The latest activation wins. With several scenes activated in a row, checkpoints and resets go to
// the last one.
void VPSceneManager::AlertSceneRootActivated(VPSceneRoot& root) { lastActivatedSceneRoot = root; }

void VPSceneManager::AlertSceneRootDeactivated(VPSceneRoot& root) {
  OnAnySceneDeactivate.Raise(root);
}

void VPSceneManager::AlertSceneRootReset(VPSceneRoot& root) { OnAnySceneReset.Raise(root); }

// Goes straight to the engine, without `C_Track`. Such a load does not show in `HasLoadingScenes`
// or in the progress figures.
Operation VPSceneManagerUtilities::LoadSceneAsync(std::string_view sceneName,
                                                  Scenes::LoadMode mode) {
  return Scenes::LoadAsync(sceneName, mode);
}

void VPSceneManagerUtilities::LoadScene(std::string_view sceneName, Scenes::LoadMode mode) {
  Scenes::LoadNow(sceneName, mode);
}

std::string VPSceneManagerUtilities::GetPathBySceneName(std::string_view) { return {}; }

}  // namespace vp
