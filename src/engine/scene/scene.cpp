/*
 * Keeps one process-wide list of loaded scenes and of the operations waiting on them. Asynchronous
 * requests only append an operation; Kernel::AdvanceSceneOperations later steps the operations in
 * order of request and drops the finished ones. A load takes two steps, reading and then
 * activating, while LoadNow does both in one call through the same Activate. Replacing and
 * unloading scenes both end in Kernel::DestroyScenes.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/content/describe.h"
#include "engine/content/loader.h"
#include "engine/scene/kernel.h"

namespace vp {

VP_DESCRIBE(Scene, Object) {}

namespace {

using Scenes::LoadMode;

// Must stay below 1, or a load that has been read but not activated would count as done and be
// dropped.
constexpr float kReadProgress = 0.9f;

class PendingOperation : public SceneOperation {
 public:
  virtual ~PendingOperation() = default;
  /// `mayRead` is cleared by the one load that reads its file in this frame.
  virtual void Advance(bool& mayRead) = 0;
};

struct SceneList {
  std::vector<Ref<Scene>> loaded;
  // Held outside `loaded`, so a Single load, which destroys what `loaded` lists, passes it by.
  // Null until first needed.
  Ref<Scene> kept;
  std::vector<std::string> buildList;
  std::vector<std::shared_ptr<PendingOperation>> pending;
  Scenes::LoadPriority priority = Scenes::LoadPriority::Normal;
  Event<Scene&> onLoaded;
  Event<> onFreeUnusedAssets;
};

SceneList& GetSceneList() { return Immortal<SceneList>(); }

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole string is the name.
std::string_view NameOfPath(std::string_view path) { return path.substr(path.rfind('/') + 1); }

// The first build-list entry with that name wins: "Plaza" becomes "scenes/Plaza". A path with a
// slash equals no bare name and comes back unchanged.
std::string ResolvePath(std::string_view pathOrName) {
  for (const std::string& path : GetSceneList().buildList) {
    if (NameOfPath(path) == pathOrName) return path;
  }
  return std::string(pathOrName);
}

// DestroyScenes is given the copy that GetLoaded returns, because it erases from the list itself
// while its span is in use.
Ref<Scene> Activate(const std::string& path, std::span<const Ref<SceneObject>> tops,
                    LoadMode mode) {
  SceneList& list = GetSceneList();
  // The hooks of the dying may load scenes at once; a single load replaces those as well.
  while (mode == LoadMode::Single && !list.loaded.empty())
    Kernel::DestroyScenes(Scenes::GetLoaded());

  const Ref<Scene> scene = Create<Scene>(path);
  list.loaded.push_back(scene);
  // All tops are linked before any is woken, so a hook that searches the scene finds it whole.
  for (Ref<SceneObject> top : tops) Kernel::Link(*top, nullptr, scene.Get());
  Kernel::RefreshActive(tops);
  // Waking runs hooks that may destroy the new scene, which leaves this Ref empty.
  if (scene) list.onLoaded.Raise(*scene);
  return scene;
}

class LoadOperation final : public PendingOperation {
 public:
  LoadOperation(std::string scenePath, LoadMode loadMode)
      : path(std::move(scenePath)), mode(loadMode) {}

  void Advance(bool& mayRead) override {
    // Reading and activating fall in different frames, and activating leaves `mayRead` alone. Of
    // loads A and B queued together, frame 1 reads A, frame 2 activates A and reads B, and frame 3
    // activates B.
    if (tops) {
      if (!isActivationAllowed) return;
      Activate(path, *tops, mode);
      progress = 1.0f;
    } else if (std::exchange(mayRead, false)) {
      tops = Loader::LoadScene(path);
      // A failed read jumps straight to progress 1, so the operation leaves the queue without
      // reaching Activate.
      hasFailed = !tops;
      progress = tops ? kReadProgress : 1.0f;
    }
  }

 private:
  std::string path;
  LoadMode mode;
  std::optional<std::vector<Ref<SceneObject>>> tops;
};

class OneStepOperation final : public PendingOperation {
 public:
  explicit OneStepOperation(std::function<void()> work) : step(std::move(work)) {}

  void Advance(bool&) override {
    step();
    progress = 1.0f;
  }

 private:
  std::function<void()> step;
};

template <class Operation, class... Args>
std::shared_ptr<SceneOperation> Begin(Args&&... args) {
  // The queue shares ownership, so the work goes ahead even if the caller drops the result.
  return GetSceneList().pending.emplace_back(
      std::make_shared<Operation>(std::forward<Args>(args)...));
}

// Compares names from the last one upwards. For "Arm/Hand", the object must be called Hand;
// cutting 4 + 1 characters leaves "Arm" for its parent. A leading slash ties the path to the top:
// "/Hand" leaves "", which a parentless object accepts.
bool PathEndsWith(const SceneObject& object, std::string_view path) {
  if (object.GetName() != NameOfPath(path)) return false;
  if (object.GetName().size() == path.size()) return true;
  const Ref<Transform> parent = object.GetTransform()->GetParent();
  path.remove_suffix(object.GetName().size() + 1);
  return parent ? PathEndsWith(*parent->GetSceneObject(), path) : path.empty();
}

}  // namespace

// `name` is cut from the member `path`, which must stay declared before it, as the parameter has
// been moved from.
Scene::Scene(std::string scenePath) : path(std::move(scenePath)), name(NameOfPath(path)) {}

Routine SceneOperation::UntilDone() const {
  do {
    co_yield Wait::NextFrame();
  } while (!IsDone());
}

void Kernel::AdvanceSceneOperations() {
  auto& pending = GetSceneList().pending;
  bool mayRead = true;
  // By index: waking objects may ask for more, and those wait for the next frame.
  for (size_t i = 0, count = pending.size(); i < count; ++i) {
    // A copy of the pointer, since Advance may append to `pending` and move its elements.
    const std::shared_ptr<PendingOperation> operation = pending[i];
    operation->Advance(mayRead);
  }
  std::erase_if(pending, [](const auto& operation) { return operation->IsDone(); });
}

// Accepts null entries, and scenes that a hook retires midway. The span must not view the `loaded`
// list, which shrinks at the end.
void Kernel::DestroyScenes(std::span<const Ref<Scene>> scenes) {
  for (Ref<Scene> scene : scenes) {
    if (scene) scene->isUnloading = true;
  }
  // Destroy hooks may put more objects at the top of a dying scene.
  for (;;) {
    // Gathered afresh on each round; the loop ends only when every scene's top list is empty.
    std::vector<Ref<Object>> tops;
    for (Ref<Scene> scene : scenes) {
      if (scene) tops.insert(tops.end(), scene->topObjects.begin(), scene->topObjects.end());
    }
    if (tops.empty()) break;
    DestroyTogether(tops);
  }
  for (Ref<Scene> scene : scenes) {
    if (scene) Retire(*scene);
  }
  std::erase(GetSceneList().loaded, nullptr);
}

void Kernel::DestroyAllScenes() {
  std::vector<Ref<Scene>> scenes = Scenes::GetLoaded();
  scenes.push_back(GetSceneList().kept);
  DestroyScenes(scenes);
}

std::vector<Ref<SceneObject>> Kernel::GetAllTopObjects() {
  std::vector<Ref<SceneObject>> tops;
  const auto append = [&](Ref<Scene> scene) {
    if (scene) tops.insert(tops.end(), scene->topObjects.begin(), scene->topObjects.end());
  };
  std::ranges::for_each(GetSceneList().loaded, append);
  append(GetSceneList().kept);
  return tops;
}

namespace Scenes {

std::shared_ptr<SceneOperation> LoadAsync(std::string_view pathOrName, LoadMode mode) {
  return Begin<LoadOperation>(ResolvePath(pathOrName), mode);
}

std::shared_ptr<SceneOperation> LoadAsync(int buildIndex, LoadMode mode) {
  if (buildIndex < 0 || buildIndex >= std::ssize(GetBuildList())) {
    Fail("project.json lists no scene {}", buildIndex);
  }
  return LoadAsync(GetBuildList()[buildIndex], mode);
}

Ref<Scene> LoadNow(std::string_view pathOrName, LoadMode mode) {
  const std::string path = ResolvePath(pathOrName);
  const auto tops = Loader::LoadScene(path);
  return tops ? Activate(path, *tops, mode) : nullptr;
}

// The scene is looked up now, so one still queued for loading gives null. If it is gone by the
// time the step runs, DestroyScenes skips it.
std::shared_ptr<SceneOperation> UnloadAsync(std::string_view pathOrName) {
  const Ref<Scene> scene = FindLoaded(pathOrName);
  if (!scene) return nullptr;
  return Begin<OneStepOperation>([scene] { Kernel::DestroyScenes({&scene, 1}); });
}

std::shared_ptr<SceneOperation> FreeUnusedAssets() {
  return Begin<OneStepOperation>([] { OnFreeUnusedAssets().Raise(); });
}

LoadPriority GetLoadPriority() { return GetSceneList().priority; }
void SetLoadPriority(LoadPriority priority) { GetSceneList().priority = priority; }

std::vector<Ref<Scene>> GetLoaded() { return GetSceneList().loaded; }

Ref<Scene> FindLoaded(std::string_view pathOrName) {
  for (Ref<Scene> scene : GetSceneList().loaded) {
    if (scene->GetPath() == pathOrName || scene->GetName() == pathOrName) return scene;
  }
  return nullptr;
}

// With nothing loaded, an empty scene is made and listed without raising OnLoaded. The next Single
// load replaces it like any other.
Ref<Scene> GetMain() {
  std::vector<Ref<Scene>>& loaded = GetSceneList().loaded;
  if (loaded.empty()) loaded.push_back(Create<Scene>("Untitled"));
  return loaded.front();
}

const std::vector<std::string>& GetBuildList() { return GetSceneList().buildList; }
void SetBuildList(std::vector<std::string> paths) { GetSceneList().buildList = std::move(paths); }

Ref<SceneObject> FindObject(std::string_view path, Search search) {
  Ref<SceneObject> found;
  for (Ref<SceneObject> top : Kernel::GetAllTopObjects()) {
    if (search == Search::ActiveOnly && !top->IsActiveInHierarchy()) continue;
    const auto matches = [&](SceneObject& object) {
      // A non-empty `found` stops the walk, so the first match wins; kept objects come last.
      if (PathEndsWith(object, path)) found = object;
      return bool(found);
    };
    if (Kernel::Visit(*top, search, matches)) break;
  }
  return found;
}

void MoveToScene(SceneObject& object, Scene& scene) {
  Kernel::Reparent(object, nullptr, &scene, Keep::WorldPose);
}

void KeepAcrossLoads(SceneObject& object) {
  Ref<Scene>& kept = GetSceneList().kept;
  if (!kept) kept = Create<Scene>("KeptAcrossLoads");
  // The root is moved, not the object alone, so its ancestors and siblings are kept too.
  MoveToScene(*object.GetTransform()->GetRoot()->GetSceneObject(), *kept);
}

Event<Scene&>& OnLoaded() { return GetSceneList().onLoaded; }
Event<>& OnFreeUnusedAssets() { return GetSceneList().onFreeUnusedAssets; }

}  // namespace Scenes
}  // namespace vp
