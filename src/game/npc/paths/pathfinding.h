#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/npc/paths/nav_node.h"

namespace vp::SimpleNavMap {

/// A route through a path graph, the start first.
class NavPath {
 public:
  explicit NavPath(std::vector<NavNodeRef> pathNodes) : _pathNodes(std::move(pathNodes)) {}

  const std::vector<NavNodeRef>& GetPathNodes() const { return _pathNodes; }
  /// Adds a `SimpleNavNode` at the end.
  void AppendPoint(Vec3 point);

 private:
  std::vector<NavNodeRef> _pathNodes;
};

namespace Pathfinding {

/// Searches depth first, trying the neighbour nearest to the goal first, so the route need not be
/// the shortest. Without a route it logs why and answers null.
std::shared_ptr<NavPath> CreatePath(int fromNode, int toNode,
                                    const std::map<int, NavNodeRef>& allNodes);

}  // namespace Pathfinding
}  // namespace vp::SimpleNavMap
