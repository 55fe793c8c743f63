/*
 * Hands a body's collisions on to whichever child tools are equipped at that moment.
 */
#include "game/tools/framework/tool_collision_manager.h"

#include "engine/scene/prelude.h"
#include "game/tools/framework/vp_tool.h"

namespace vp {

VP_DESCRIBE(ToolCollisionManager, Component) {}

void ToolCollisionManager::WhenWoken() { _tools = FindAllInChildren<VPTool>(); }

void ToolCollisionManager::WhenCollisionEntered(const Collision& collision) {
  for (Ref<VPTool> tool : _tools) {
    // The list is not refreshed after waking, so entries are checked before use.
    if (tool && tool->isEquipped) tool->HandleSelfCollisionEnter(collision);
  }
}

}  // namespace vp
