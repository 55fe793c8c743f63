#pragma once

#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"

namespace vp::ZoExtensions {

/// The root that is registered for the object's scene. There may be none.
inline Ref<VPSceneRoot> GetSceneRoot(const SceneObject& obj) {
  return VPSceneManager::SceneRootFromGameObj(obj);
}

inline Ref<VPSceneRoot> GetSceneRoot(const Component& obj) {
  return GetSceneRoot(*obj.GetSceneObject());
}

}  // namespace vp::ZoExtensions
