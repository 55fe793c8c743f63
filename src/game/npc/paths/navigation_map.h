#pragma once

#include <map>
#include <string_view>

#include "engine/math/color.h"
#include "game/npc/paths/pathfinding.h"

namespace vp::SimpleNavMap {

class INavigationMap {
 public:
  virtual ~INavigationMap() = default;

  virtual const std::vector<Ref<NavNode>>& GetAllNodes() const = 0;
  virtual Ref<NavNode> GetNodeClosestTo(Vec3 position) const = 0;
  virtual std::shared_ptr<NavPath> GetPath(int nodeA, int nodeB) const = 0;
};

/// A hand-placed network of nodes, for where a navigation mesh is not wanted. Its look-ups know the
/// nodes that it had when it woke. A route that cannot be found is null.
class NavigationMap final : public Component, public INavigationMap {
 public:
  using ClosestNode = NavNode::CloserTo;

  void Initialize();

  const std::vector<Ref<NavNode>>& GetAllNodes() const override { return _allNodes; }
  void SetAllNodes(std::vector<Ref<NavNode>> nodes) { _allNodes = std::move(nodes); }
  Color GetLineColor() const { return _lineColor; }
  Ref<NavNode> GetNodeClosestTo(Vec3 position) const override;
  Ref<NavNode> GetNodeByName(std::string_view nodeName) const;

  /// By address; null from a node to itself.
  std::shared_ptr<NavPath> GetPath(int nodeA, int nodeB) const override;
  /// These start at the node closest to `from`.
  std::shared_ptr<NavPath> GetPath(Vec3 from, std::string_view goalNode) const;
  std::shared_ptr<NavPath> GetPath(Vec3 from, Ref<NavNode> toNode) const;
  /// With `addToAsNode` the route goes on from the last node to the point itself.
  std::shared_ptr<NavPath> GetPath(Vec3 from, Vec3 to, bool addToAsNode) const;

  // For authoring.
  void AddNode(Ref<NavNode> node);
  Ref<NavNode> AddNewNode(Vec3 position);
  int GetAvailableAddress() const;

 private:
  VP_DESCRIBED(NavigationMap);

  void WhenWoken() override { Initialize(); }

  std::vector<Ref<NavNode>> _allNodes;
  Color _lineColor = Color::White();  // for authoring tools

  std::map<int, NavNodeRef> _nodeDictionary;
  std::map<std::string, Ref<NavNode>, std::less<>> _namedNodes;
  std::vector<Ref<NavNode>> _tempSortableCopy;
};

}  // namespace vp::SimpleNavMap
