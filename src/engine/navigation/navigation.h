#pragma once

#include <optional>
#include <vector>

#include "engine/base/enum.h"
#include "engine/math/vector.h"

namespace vp {

/// A set of navigation areas: bit n stands for area n.
using AreaMask = int;
inline constexpr AreaMask kAllAreas = -1;
inline constexpr int kAreaCount = 32;

/// Which meshes a query uses, and which of their areas.
struct NavFilter {
  static constexpr int kAnyAgentType = -1;

  AreaMask areas = kAllAreas;
  int agentType = kAnyAgentType;
};

struct NavHit {
  Vec3 position;
  float distance = 0.0f;  ///< From the point asked about.
  AreaMask area = 0;      ///< The bit of the area that it lies in.
};

enum class NavPathStatus {
  Complete,
  Partial,  ///< Ends as near to the goal as the mesh allows.
  Invalid,  ///< An end is nowhere near a mesh.
};
VP_ENUM(NavPathStatus, Complete, Partial, Invalid);

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;  ///< From the start to the end, both included.
};

/// Queries on the meshes of the enabled `NavSurface`s.
namespace Navigation {

/// The most corners that a found path has: a path found again and again can keep room for them.
inline constexpr int kMostPathCorners = 256;

/// The nearest point of a mesh, if one lies within `maxDistance`.
std::optional<NavHit> FindNearest(Vec3 point, float maxDistance, NavFilter filter = {});

/// On the mesh nearest to `from`. Obstacles do not affect it.
NavPath FindPath(Vec3 from, Vec3 to, NavFilter filter = {});
/// The same into `path`, whose list of corners keeps its room: for paths found again and again.
void FindPath(Vec3 from, Vec3 to, NavPath& path, NavFilter filter = {});

}  // namespace Navigation
}  // namespace vp
