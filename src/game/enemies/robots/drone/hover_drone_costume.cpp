/*
 * Walks the root list once, activating only the slot whose index equals the style's value: Husky,
 * 3, shows slot 3.
 */
#include "game/enemies/robots/drone/hover_drone_costume.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(HoverDroneCostume, Component) {
  VP_FIELDS(_costumeRoots);
  VP_OPERATIONS(SetCostume);
}

void HoverDroneCostume::SetCostume(Style style) {
  for (size_t i = 0; i < _costumeRoots.size(); ++i) {
    if (_costumeRoots[i])
      _costumeRoots[i]->SetActive(static_cast<int>(i) == static_cast<int>(style));
  }
}

}  // namespace vp
