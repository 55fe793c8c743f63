#include "game/shell/input/flat_screen/mech_2d_input_pauser.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(Mech2DInputPauser, Component) {
  VP_FIELDS(_isPaused);
  VP_OPERATIONS(SetMechInputPause);
}

void Mech2DInputPauser::SetMechInputPause() {
  // TODO(vehicles): call SetInputPaused(_isPaused) on the scenes' VP2DMechController, if any.
}

}  // namespace vp
