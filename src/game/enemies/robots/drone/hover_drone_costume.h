#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// Puts one of the drone's hats on.
class HoverDroneCostume final : public Component {
 public:
  enum class Style { None, SharkFin, Tarantula, Husky, HealthGoth };

  /// Shows the root of `style` alone; a list too short for it shows none.
  void SetCostume(Style style);

 private:
  VP_DESCRIBED(HoverDroneCostume);

  std::vector<Ref<SceneObject>> _costumeRoots;  ///< By style.
};
VP_ENUM(HoverDroneCostume::Style, None, SharkFin, Tarantula, Husky, HealthGoth);

}  // namespace vp
