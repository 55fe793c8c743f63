#pragma once

#include "engine/scene/component.h"
#include "game/shell/scenes/vp_scene.h"

namespace vp {

class SceneOperation;
class VPSceneRoot;

/// Stands for a scene within another one, so that menus can refer to it.
class VPSceneNode final : public Component {
 public:
  VPScene scene;
  /// For whoever loads the scene.
  std::shared_ptr<SceneOperation> loadOperation;

  /// Empty unless the scene is loaded.
  Ref<VPSceneRoot> GetSceneRoot() const;

 private:
  VP_DESCRIBED(VPSceneNode);
};

}  // namespace vp
