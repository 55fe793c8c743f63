#pragma once

#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace vp {

class Json;
class Scene;

/// Names a scene, loaded or not. Content writes it as the scene's path: "scenes/Plaza".
class SceneField {
 public:
  /// The build index of a scene that the project does not list.
  static constexpr int kNotInBuild = -999;

  SceneField() = default;
  explicit SceneField(std::string_view fullPath);
  explicit SceneField(const Scene& scene);

  const std::string& GetSceneName() const { return sceneName; }
  /// The text by which scenes are loaded, unloaded and compared.
  std::string GetFullScenePath() const;
  /// Whether the two full paths are the same, and a hash of the path, both without making it: the
  /// registry compares scenes every frame.
  bool HasSamePath(const SceneField& other) const {
    return sceneName == other.sceneName && scenePath == other.scenePath;
  }
  size_t HashPath() const;
  /// Looked up on first use.
  int GetBuildIndex() const;
  /// -1 when the project lists no scene of that name.
  static int GetBuildIndexFromSceneName(std::string_view name);
  Ref<Scene> GetSceneIfLoaded() const;

  /// Takes the other's name and folder, and keeps its own build index.
  void ReplaceWith(const SceneField& other);

 private:
  std::string sceneName;
  std::string scenePath;  // the folder
  mutable int buildIndex = -1;
};

/// A scene as the registry knows it: a value that is equal to any other with the same path. The
/// default value names no scene and tests false.
class VPScene {
 public:
  SceneField scene;

  VPScene() = default;
  explicit VPScene(std::string_view fullPath) : scene(fullPath) {}
  explicit VPScene(const Scene& loaded) : scene(loaded) {}

  explicit operator bool() const { return !GetName().empty(); }
  const std::string& GetName() const { return scene.GetSceneName(); }
  std::string GetScenePath() const { return scene.GetFullScenePath(); }
  /// From the wake of its root until it is asked to unload.
  bool IsLoaded() const;

  bool operator==(const VPScene& other) const { return scene.HasSamePath(other.scene); }
};

void ReadJson(const Json& json, SceneField& value);
Json WriteJson(const SceneField& value);
void ReadJson(const Json& json, VPScene& value);
Json WriteJson(const VPScene& value);

}  // namespace vp

template <>
struct std::hash<vp::VPScene> {
  size_t operator()(const vp::VPScene& scene) const { return scene.scene.HashPath(); }
};
