/*
 * Hands the described flag `_isPaused` to the mech controller found in the scenes, each time the
 * scene operation runs; nothing here changes the flag.
 */
#include "game/shell/input/flat_screen/mech_2d_input_pauser.h"

#include "engine/scene/prelude.h"
#include "game/vehicles/flat_screen/vp_2d_mech_controller.h"

namespace vp {

VP_DESCRIBE(Mech2DInputPauser, Component) {
  VP_FIELDS(_isPaused);
  VP_OPERATIONS(SetMechInputPause);
}

void Mech2DInputPauser::SetMechInputPause() {
  if (const auto mech = FindInScenes<VP2DMechController>()) mech->SetInputPaused(_isPaused);
}

}  // namespace vp
