/*
 * Implements scene nodes of a path graph, and the handle that reaches them and code-only nodes
 * through one interface. A link is stored in both of its nodes, so connecting and disconnecting
 * edit two lists together. Searches read the links through a copy sorted by distance to their
 * goal.
 */
#include "game/npc/paths/nav_node.h"

#include "engine/scene/prelude.h"

namespace vp::SimpleNavMap {

VP_DESCRIBE(NavNode, Component) { VP_FIELDS(_nodeName, _address, _connections); }

const INavNode* NavNodeRef::operator->() const {
  if (codeNode) return codeNode.get();
  return &*sceneNode;
}

bool NavNode::CloserTo::operator()(const NavNodeRef& a, const NavNodeRef& b) const {
  if (!a || !b) {
    Log::Warning("Trying to compare with a null node!");
    return false;
  }
  return DistanceSquared(a->GetPosition(), _position) <
         DistanceSquared(b->GetPosition(), _position);
}

std::vector<NavNodeRef> NavNode::GetConnectionsByClosest(const INavNode& goal) const {
  std::vector<NavNodeRef> sorted(_connections.begin(), _connections.end());
  // Being stable, the sort leaves equally distant neighbours in the order in which they were
  // linked.
  std::ranges::stable_sort(sorted, CloserTo{goal.GetPosition()});
  return sorted;
}

void NavNode::SetName(std::string newName) {
  _nodeName = std::move(newName);
  GetSceneObject()->SetName(_nodeName.empty() ? std::to_string(_address) : _nodeName);
}

void NavNode::ConnectToNode(Ref<NavNode> node) {
  const auto link = [](NavNode& from, Ref<NavNode> to) {
    // Linking the same pair twice changes nothing.
    if (std::ranges::count(from._connections, to) == 0) from._connections.push_back(to);
  };
  link(*node, this);
  link(*this, node);
}

void NavNode::DisconnectFromNode(Ref<NavNode> node) {
  std::erase(_connections, node);
  if (node) std::erase(node->_connections, Ref<NavNode>(this));
}

void NavNode::DisconnectFromAllNodes() {
  // Loops over a copy, because each call erases from `_connections`.
  for (Ref<NavNode> node : std::vector(_connections)) DisconnectFromNode(node);
}

}  // namespace vp::SimpleNavMap
