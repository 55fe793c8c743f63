#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/scene/transform.h"

namespace vp {

/// A route through the children of its object, in their order.
class WaypointPath final : public Component {
 public:
  bool isLooping = false;
  std::vector<Ref<Transform>> points;  ///< Filled at waking.

 private:
  VP_DESCRIBED(WaypointPath);

  void WhenWoken() override;

  // For authoring tools.
  Color gizmoColor{1.0f, 0.0f, 1.0f};
  bool onlyDrawIfSelected = true;
};

}  // namespace vp
