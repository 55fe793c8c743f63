/*
 * Answers look-ups and route requests on a network of scene nodes. Initialize builds three tables
 * from the node list: one by address, one by name and one without the null entries. Requests by
 * position or name are first turned into nodes, whose addresses then go to the path search. The
 * authoring methods change only the node list, so Initialize must run again before the look-ups
 * reflect it.
 */
#include "game/npc/paths/navigation_map.h"

#include "engine/scene/prelude.h"

namespace vp::SimpleNavMap {

VP_DESCRIBE(NavigationMap, Component) { VP_FIELDS(_allNodes, _lineColor); }

void NavigationMap::Initialize() {
  _tempSortableCopy.clear();
  _nodeDictionary.clear();
  _namedNodes.clear();
  for (Ref<NavNode> node : _allNodes) {
    if (!node) continue;
    _tempSortableCopy.push_back(node);
    // The first node with an address keeps it in the table; a later one is only logged.
    if (!_nodeDictionary.try_emplace(node->GetAddress(), node).second) {
      Log::Warning("Duplicate Node Address Found! Address: {} GameObject: {}", node->GetAddress(),
                   node->GetName());
    }
    const std::string& name = node->GetNodeName();
    if (!name.empty() && !_namedNodes.try_emplace(name, node).second) {
      Log::Info("Duplicate Node Name Found! Name: {} GameObject: {}", name, node->GetName());
    }
  }
}

Ref<NavNode> NavigationMap::GetNodeClosestTo(Vec3 position) const {
  if (_tempSortableCopy.empty()) return nullptr;
  return std::ranges::min(_tempSortableCopy, ClosestNode{position});
}

Ref<NavNode> NavigationMap::GetNodeByName(std::string_view nodeName) const {
  const auto found = _namedNodes.find(nodeName);
  if (found != _namedNodes.end()) return found->second;
  Log::Info("Couldn't find NavNode with name: {}", nodeName);
  return nullptr;
}

// Equal addresses give null here, whereas the overloads that start from a position can give a
// route of one node.
std::shared_ptr<NavPath> NavigationMap::GetPath(int nodeA, int nodeB) const {
  return nodeA == nodeB ? nullptr : Pathfinding::CreatePath(nodeA, nodeB, _nodeDictionary);
}

std::shared_ptr<NavPath> NavigationMap::GetPath(Vec3 from, std::string_view goalNode) const {
  return GetPath(from, GetNodeByName(goalNode));
}

std::shared_ptr<NavPath> NavigationMap::GetPath(Vec3 from, Ref<NavNode> toNode) const {
  const Ref<NavNode> start = GetNodeClosestTo(from);
  // An unknown goal name arrives here as a null node, and a map without nodes has no start.
  if (!start || !toNode) return nullptr;
  return Pathfinding::CreatePath(start->GetAddress(), toNode->GetAddress(), _nodeDictionary);
}

std::shared_ptr<NavPath> NavigationMap::GetPath(Vec3 from, Vec3 to, bool addToAsNode) const {
  std::shared_ptr<NavPath> path = GetPath(from, GetNodeClosestTo(to));
  // If both positions are closest to the same node, the route is that node followed by the point.
  if (path && addToAsNode) path->AppendPoint(to);
  return path;
}

void NavigationMap::AddNode(Ref<NavNode> node) {
  if (!node || std::ranges::count(_allNodes, node) > 0) return;
  node->GetTransform()->SetParent(GetTransform());
  _allNodes.push_back(node);
}

Ref<NavNode> NavigationMap::AddNewNode(Vec3 position) {
  const Ref<NavNode> node = SceneObject::Create("")->AddComponent<NavNode>();
  node->GetTransform()->SetPosition(position);
  // The address comes first, because SetName with an empty name labels the object with it.
  node->SetAddress(GetAvailableAddress());
  node->SetName("");
  AddNode(node);
  return node;
}

int NavigationMap::GetAvailableAddress() const {
  // Addresses 0, 1 and 5 give 6, so gaps are not filled, and a map without nodes gives 0.
  int highest = -1;
  for (Ref<NavNode> node : _allNodes) {
    if (node) highest = std::max(highest, node->GetAddress());
  }
  return highest + 1;
}

}  // namespace vp::SimpleNavMap
