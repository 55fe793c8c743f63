/*
 * Splits scene paths into folder and name, and checks them when content is read. Equality and
 * hashing use both parts, while the build index and the engine lookup go by name alone. `VPScene`
 * adds no checks of its own: it reads and writes through its `SceneField`, and asks
 * `VPSceneManager` whether it is loaded.
 */
#include "game/shell/scenes/vp_scene.h"

#include "engine/content/content.h"
#include "engine/content/json.h"
#include "engine/scene/scene.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

// Splits at the last slash: "scenes/Plaza" gives folder "scenes" and name "Plaza", and "Plaza"
// gives an empty folder.
SceneField::SceneField(std::string_view fullPath) {
  const size_t slash = fullPath.rfind('/');
  if (slash == std::string_view::npos) {
    sceneName = fullPath;
    return;
  }
  scenePath = fullPath.substr(0, slash);
  sceneName = fullPath.substr(slash + 1);
}

SceneField::SceneField(const Scene& scene) : SceneField(scene.GetPath()) {}

std::string SceneField::GetFullScenePath() const {
  return scenePath.empty() ? sceneName : scenePath + "/" + sceneName;
}

// Must cover the same two fields as `HasSamePath`, since equal keys of the registry's map need
// equal hashes.
size_t SceneField::HashPath() const {
  const size_t folder = std::hash<std::string_view>()(scenePath);
  return folder ^ (std::hash<std::string_view>()(sceneName) + 0x9e3779b97f4a7c15 + (folder << 6) +
                   (folder >> 2));
}

int SceneField::GetBuildIndex() const {
  // An index of 0 is looked up again on each call. A failed search is kept as `kNotInBuild`, so it
  // is not repeated.
  if (buildIndex == -1 || buildIndex == 0) {
    const int found = GetBuildIndexFromSceneName(sceneName);
    buildIndex = found < 0 ? kNotInBuild : found;
  }
  return buildIndex;
}

// Folders are ignored, and the first entry with the name wins.
int SceneField::GetBuildIndexFromSceneName(std::string_view name) {
  const std::vector<std::string>& paths = Scenes::GetBuildList();
  for (size_t i = 0; i < paths.size(); ++i) {
    if (SceneField(paths[i]).sceneName == name) return static_cast<int>(i);
  }
  return -1;
}

Ref<Scene> SceneField::GetSceneIfLoaded() const { return Scenes::FindLoaded(sceneName); }

void SceneField::ReplaceWith(const SceneField& other) {
  sceneName = other.sceneName;
  scenePath = other.scenePath;
}

bool VPScene::IsLoaded() const { return VPSceneManager::IsSceneLoaded(*this); }

void ReadJson(const Json& json, SceneField& value) {
  SceneField read(json.AsText());
  // Found with the file that names it, a misspelt scene is told of by `--check` and at that file's
  // load, and not only when someone asks for the scene.
  const std::string path = read.GetFullScenePath();
  // A bare name passes if the build list has it; with a folder, the file itself must exist. An
  // empty path passes both checks and names no scene.
  const bool isListedByName = path == read.GetSceneName() && read.GetBuildIndex() >= 0;
  if (!path.empty() && !isListedByName && !Content::HasFile(path + ".json")) {
    Fail("there is no scene {}", path);
  }
  if (!path.empty() && !isListedByName && !Content::IsSceneFile(path + ".json")) {
    Fail("{} is no scene", path);
  }
  value = std::move(read);
}

Json WriteJson(const SceneField& value) { return value.GetFullScenePath(); }

void ReadJson(const Json& json, VPScene& value) { ReadJson(json, value.scene); }

Json WriteJson(const VPScene& value) { return WriteJson(value.scene); }

}  // namespace vp
