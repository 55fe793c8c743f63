#include "game/chapters/topiary/waltz_bush.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(WaltzBush, Component) { VP_READOUT("bushState", self.GetState()); }

void WaltzBush::SetState(State state) {
  bushState = state;
  // TODO(topiary): put the death root back under its parent and enter the state's behaviour.
}

}  // namespace vp
