#pragma once

#include "engine/scene/scene.h"
#include "game/shell/scenes/resettable.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class VPSceneRoot;
class VPSpawnPoint;
struct VPTransform;
enum class VPSpaces;

/// The registry of scenes: which are loaded, loading and active, their roots, and the current
/// level. A scene without a `VPSceneRoot` never counts as loaded here.
class VPSceneManager {
 public:
  /// The current level: the Level root activated last, even if it has since been deactivated.
  static inline Ref<VPSceneRoot> lastActivatedSceneRoot;
  static Event<VPSceneRoot&> OnAnySceneDeactivate;
  /// Before the resettables of a soft reset.
  static Event<VPSceneRoot&> OnAnySceneReset;

  static bool IsSceneLoaded(const VPScene& scene);
  static bool SceneLoadingOrLoaded(const VPScene& scene);
  static bool HasLoadingScenes();
  static std::vector<VPScene> GetLoadedScenes();
  static std::vector<VPScene> GetActiveScenes();
  /// Pending loads and unloads.
  static int GetNCurrentSceneAsyncOperations();
  /// Their mean progress, 0..1; 1 when there are none.
  static float GetCurrentSceneAsyncOperationProgress();

  /// Both are empty for a scene that is not registered.
  static Ref<VPSceneRoot> GetVPSceneRoot(const VPScene& scene);
  static Ref<VPSceneRoot> SceneRootFromGameObj(const SceneObject& object);
  static bool TryGetLastActivatedSceneRoot(Ref<VPSceneRoot>& root);

  // These go to the current level, and do nothing when there is none.
  static void SetCheckpoint(Ref<VPSpawnPoint> newCheckpoint, bool force = false);
  static void AddResettable(Ref<IResettable> resettable);
  static void ResetScene(bool isHardReset = false);

  /// Loads additively. Warns and answers null for a scene that is loaded or loading.
  static std::shared_ptr<SceneOperation> LoadSceneAsync(const VPScene& scene,
                                                        std::function<void()> callback = nullptr);
  /// The scene leaves the registry at once. Warns and answers null for one that is not loaded; the
  /// callback is then never called.
  static std::shared_ptr<SceneOperation> UnloadSceneAsync(const VPScene& scene,
                                                          std::function<void()> callback = nullptr);

  // Each copies `toSpawn` and has the copy drawn through `space`. Poses are in world space, and the
  // origin by default; without a parent, the copy goes under the root of the caller's scene.
  static Ref<SceneObject> Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                      VPSpaces space);
  static Ref<SceneObject> Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                      const VPTransform& spawnTrans, VPSpaces space);
  static Ref<SceneObject> Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                      Vec3 position, Quat rotation, VPSpaces space);
  static Ref<SceneObject> Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                      Ref<Transform> parent, VPSpaces space);
  static Ref<SceneObject> Instantiate(const SceneObject& caller, Ref<SceneObject> toSpawn,
                                      Ref<Transform> parent, const VPTransform& spawnTrans,
                                      VPSpaces space);
  static Ref<SceneObject> Instantiate(Ref<Transform> parent, Ref<SceneObject> toSpawn,
                                      const VPTransform& spawnPos, VPSpaces space);

  static Ref<SceneObject> CreateEmpty(const SceneObject& caller);
  /// Without a parent, under the root of the caller's scene.
  static Ref<SceneObject> CreateEmpty(const SceneObject& caller, std::string name,
                                      Ref<Transform> parent, const VPTransform& worldSpawnPos);

  /// Forgets every scene, ahead of a second boot.
  static void OnFactoryReset();

 private:
  friend class VPSceneRoot;

  /// The first root of a scene wins.
  static void AddLoadedScene(const VPScene& scene, Ref<VPSceneRoot> root);
  static void AddActiveScene(const VPScene& scene);
  static void RemoveActiveScene(const VPScene& scene);
  static void AlertSceneRootActivated(VPSceneRoot& root);
  static void AlertSceneRootDeactivated(VPSceneRoot& root);
  static void AlertSceneRootReset(VPSceneRoot& root);
};

/// Loads that go past the registry.
namespace VPSceneManagerUtilities {

std::shared_ptr<SceneOperation> LoadSceneAsync(std::string_view sceneName, Scenes::LoadMode mode);
void LoadScene(std::string_view sceneName, Scenes::LoadMode mode);
/// Always empty: scenes are found by name without it.
std::string GetPathBySceneName(std::string_view sceneName);

}  // namespace VPSceneManagerUtilities
}  // namespace vp
