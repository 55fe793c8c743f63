/*
 * Adds a second output to the tree component's log: with recording switched on, errors also go to
 * a recorder channel, which is picked once on waking.
 */
#include "game/enemies/sculptures/behaviourtree/vp_behavior_tree.h"

#include "engine/content/describe.h"
#include "game/core/logging/wren_logger.h"

namespace vp {

VP_DESCRIBE(VPBehaviorTree, BehaviorTreeComponent) {
  VP_FIELDS(wrenLogTaskChanges, wLogChannelOwner);
}

void VPBehaviorTree::WhenWoken() {
  // Taken before the base class wakes, so that an error logged during its waking already has its
  // channel.
  wHandle = WrenChannelHandle(*GetWrenChannelOwner());
  BehaviorTreeComponent::WhenWoken();
}

void VPBehaviorTree::Log(std::string_view logContent) { BehaviorTreeComponent::Log(logContent); }

void VPBehaviorTree::LogError(std::string_view logContent) {
  if (wrenLogTaskChanges) {
    WrenLogger::LogError(wHandle, fmt::format("BTLog: {}", logContent), false);
  }
  BehaviorTreeComponent::Log(logContent);
}

Ref<Object> VPBehaviorTree::GetWrenChannelOwner() const {
  if (wLogChannelOwner) return wLogChannelOwner;
  return const_cast<VPBehaviorTree*>(this);
}

}  // namespace vp
