#pragma once

#include "engine/scene/scene.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

namespace Scenes {
VP_ENUM(LoadMode, Single, Additive);
}

/// Loads a scene of the project's list, past the scene registry. Only the first of these in a run
/// loads when it wakes.
class SimpleSceneLoader final : public Component {
 public:
  enum class LoadOperationType { Async, NonAsync };

  static inline bool didDoFirstLoad = false;

 private:
  VP_DESCRIBED(SimpleSceneLoader);

  void WhenWoken() override;
  void EveryFrame() override;
  void WhenQuitting() override { didDoFirstLoad = false; }
  void Load();

  SceneField sceneToLoad;
  Scenes::LoadMode loadMode = Scenes::LoadMode::Additive;
  LoadOperationType loadType = LoadOperationType::Async;
  bool buildOnly = true;
  bool loadOnAwake = true;
  bool loadOnSpace = false;
};
VP_ENUM(SimpleSceneLoader::LoadOperationType, Async, NonAsync);

}  // namespace vp
