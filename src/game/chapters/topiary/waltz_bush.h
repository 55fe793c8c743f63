#pragma once

#include "engine/base/enum.h"
#include "engine/scene/component.h"

namespace vp {

/// A hedge bush of the topiary's waltz: it dances, turns on the player, burns, dies and regrows.
class WaltzBush final : public Component {
 public:
  enum class State {
    Inactive = 0,
    DancingKinematic = 1,
    AttackingPlayer = 2,
    Regrowing = 3,
    Dead = 4
  };

  State GetState() const { return bushState; }
  /// Enters the state.
  void SetState(State state);

 private:
  VP_DESCRIBED(WaltzBush);

  // TODO(topiary): the dance and attack ticks, burning, death, regrowth and the reset of the bush.
  State bushState = State::Inactive;
};
VP_ENUM(WaltzBush::State, Inactive, DancingKinematic, AttackingPlayer, Regrowing, Dead);

}  // namespace vp
