/*
 * Finds a route between two addresses by walking the graph with backtracking. CreatePath settles
 * the simple cases, then Search extends a path node by node and steps back when a node has no
 * neighbours left to try. The nodes still on that path when the goal turns up are the route.
 */
#include "game/npc/paths/pathfinding.h"

#include "engine/scene/prelude.h"

namespace vp::SimpleNavMap {
namespace {

constexpr int kMaxSteps = 1000;

/// A node that the search has entered.
struct Visit {
  std::vector<NavNodeRef> neighbours;  // the nearest to the goal first
  size_t next = 0;
};

std::shared_ptr<NavPath> Search(const NavNodeRef& start, const NavNodeRef& goal) {
  std::vector<NavNodeRef> path{start};
  // Keyed by address, this records both which nodes were met and how far each one's neighbours
  // have been tried.
  std::map<int, Visit> visits;
  visits[start->GetAddress()].neighbours = start->GetConnectionsByClosest(*goal);

  for (int steps = 0; steps < kMaxSteps;) {
    if (path.empty()) {
      Log::Error("0 PathStep");
      return nullptr;
    }
    const auto found = visits.find(path.back()->GetAddress());
    if (found == visits.end()) {
      Log::Error("Pathfinding Error: B");
      return nullptr;
    }
    Visit& current = found->second;
    if (current.next >= current.neighbours.size()) {
      // Steps back to the previous node, which goes on from its own `next`. When even the start is
      // used up, the path is empty and there is no route.
      path.pop_back();
      continue;
    }
    const NavNodeRef candidate = current.neighbours[current.next++];
    if (!candidate) continue;
    // `current` stays valid, because inserting into a std::map does not move its elements.
    const auto [visit, isNew] = visits.try_emplace(candidate->GetAddress());
    if (!isNew) continue;

    // Tested before the dead-end rule, so a goal with a single link can still be reached.
    if (candidate->GetAddress() == goal->GetAddress()) {
      path.push_back(candidate);
      return std::make_shared<NavPath>(std::move(path));
    }
    // A single link leads only back to where the search came from. If 0 links to 1 and 2, and 2 to
    // the goal 3, then 1 is passed over and the route is 0, 2, 3.
    const bool isDeadEnd = candidate->GetConnectionsCount() == 1;
    if (!isDeadEnd) {
      path.push_back(candidate);
      visit->second.neighbours = candidate->GetConnectionsByClosest(*goal);
    }
    ++steps;
  }
  Log::Error("PATHFINDING: Dangerous While Situation!");
  return nullptr;
}

}  // namespace

void NavPath::AppendPoint(Vec3 point) {
  // The new node keeps the address -1 and has no links of its own.
  const auto node = std::make_shared<SimpleNavNode>();
  node->Position = point;
  _pathNodes.emplace_back(node);
}

std::shared_ptr<NavPath> Pathfinding::CreatePath(int fromNode, int toNode,
                                                 const std::map<int, NavNodeRef>& allNodes) {
  if (!allNodes.contains(fromNode) || !allNodes.contains(toNode)) {
    Log::Info("Requested node is not in map!");
    return nullptr;
  }
  const NavNodeRef& start = allNodes.at(fromNode);
  const NavNodeRef& goal = allNodes.at(toNode);
  if (fromNode == toNode) return std::make_shared<NavPath>(std::vector{start});
  if (start->GetConnectionsCount() == 0 || goal->GetConnectionsCount() == 0) {
    Log::Info("One of two Ends has no connections");
    return nullptr;
  }
  return Search(start, goal);
}

}  // namespace vp::SimpleNavMap
