#pragma once

#include "engine/scene/component.h"

namespace vp {

/// Drives Vuzi's game of hide-and-seek through the topiary garden.
class BushBrainAI final : public Component {
 public:
  /// Raised when Vuzi, found in the sculpture-fight zone, sets the sculptures on the attack.
  Event<> sculptAttackEvent;

  // TODO(topiary): the hide-and-seek game, its zones and shapes, which raise sculptAttackEvent.

 private:
  VP_DESCRIBED(BushBrainAI);
};

}  // namespace vp
