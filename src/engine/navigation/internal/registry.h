#pragma once

#include <vector>

#include "engine/base/immortal.h"
#include "engine/scene/object.h"

namespace vp {

class NavAgent;
class NavLink;
class NavObstacle;
class NavSurface;

namespace navigation {

/// The enabled navigation components, in the order in which they were enabled.
struct Registry {
  static Registry& Get() { return Immortal<Registry>(); }

  std::vector<Ref<NavSurface>> surfaces;
  std::vector<Ref<NavLink>> links;
  std::vector<Ref<NavObstacle>> obstacles;
  std::vector<Ref<NavAgent>> agents;
  /// Counts up with every change to the links.
  int linkVersion = 0;
};

/// For `VP_ORDER`: registered before game components wake.
inline constexpr int kNavigationOrder = -9000;

/// Throws unless it is the number of an area.
void CheckArea(int area);

}  // namespace navigation
}  // namespace vp
