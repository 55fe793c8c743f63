#pragma once

#include "engine/scene/scene_object.h"

namespace vp {

/// A loaded scene file: a list of top-level objects.
class Scene final : public Object {
 public:
  /// `path` is its file within the content folder, without the extension: "scenes/Plaza".
  explicit Scene(std::string path);

  /// The path without its folders.
  const std::string& GetName() const override { return name; }
  const std::string& GetPath() const { return path; }
  std::vector<Ref<SceneObject>> GetTopObjects() const { return topObjects; }

 private:
  VP_DESCRIBED(Scene);
  friend struct Kernel;

  std::string path;
  std::string name;
  std::vector<Ref<SceneObject>> topObjects;
  bool isUnloading = false;
};

/// A load, an unload or a sweep of assets. It advances at the start of each later frame.
class SceneOperation : public std::enable_shared_from_this<SceneOperation> {
 public:
  /// 0..1. A load stands at 0.9 while its activation is held.
  float GetProgress() const { return progress; }
  /// A load is done once its objects have woken, or once it has failed.
  bool IsDone() const { return progress >= 1.0f; }
  /// The errors were logged, and no scene has changed.
  bool HasFailed() const { return hasFailed; }

  void AllowActivation(bool allow) { isActivationAllowed = allow; }

  /// `co_yield operation->UntilDone()`. Costs at least one frame.
  Routine UntilDone() const;

 protected:
  float progress = 0.0f;
  bool hasFailed = false;
  bool isActivationAllowed = true;
};

namespace Scenes {

enum class LoadMode {
  Single,  ///< Replaces all loaded scenes, sparing what `KeepAcrossLoads` marked.
  Additive,
};

/// How much of a frame loading may take. A load reads one scene a frame at any priority, so that
/// runs repeat; the game sets and reads it as a statement of intent.
enum class LoadPriority { Low, BelowNormal, Normal, High };

/// By full path, or by the name of a scene of the project's list.
std::shared_ptr<SceneOperation> LoadAsync(std::string_view pathOrName, LoadMode mode);
std::shared_ptr<SceneOperation> LoadAsync(int buildIndex, LoadMode mode);
/// Loads and wakes a scene before it returns, for start-up and tests. Empty when it fails.
Ref<Scene> LoadNow(std::string_view pathOrName, LoadMode mode = LoadMode::Additive);
/// Destroys the scene's top-level objects. Null when it is not loaded.
std::shared_ptr<SceneOperation> UnloadAsync(std::string_view pathOrName);
/// Raises `OnFreeUnusedAssets`. Loaded assets keep their identity for the whole run.
std::shared_ptr<SceneOperation> FreeUnusedAssets();

LoadPriority GetLoadPriority();
void SetLoadPriority(LoadPriority priority);

/// In load order.
std::vector<Ref<Scene>> GetLoaded();
Ref<Scene> FindLoaded(std::string_view pathOrName);
/// The first loaded scene, where objects made without a parent go.
Ref<Scene> GetMain();
/// The paths of the project's scenes, by build index.
const std::vector<std::string>& GetBuildList();
void SetBuildList(std::vector<std::string> paths);

/// An object, active or not, by its name or the end of its path: "Hand" or "Arm/Hand".
Ref<SceneObject> FindObject(std::string_view path, Search search = Search::IncludeInactive);
/// Makes the object a top-level one of `scene`, keeping its world pose.
void MoveToScene(SceneObject& object, Scene& scene);
/// Moves the object's whole tree into a scene of its own that no load replaces.
void KeepAcrossLoads(SceneObject& object);

/// After a scene's objects have woken, and before they start.
Event<Scene&>& OnLoaded();
/// The moment for a system to drop what it can rebuild, such as device copies of meshes.
Event<>& OnFreeUnusedAssets();

}  // namespace Scenes
}  // namespace vp
