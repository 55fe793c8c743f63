/*
 * Looks the root up in the registry at each call, so the answer follows loads and unloads.
 */
#include "game/shell/scenes/vp_scene_node.h"

#include "engine/content/describe.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

VP_DESCRIBE(VPSceneNode, Component) { VP_FIELDS(scene); }

Ref<VPSceneRoot> VPSceneNode::GetSceneRoot() const { return VPSceneManager::GetVPSceneRoot(scene); }

}  // namespace vp
