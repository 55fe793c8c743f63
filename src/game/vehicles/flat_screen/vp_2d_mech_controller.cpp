#include "game/vehicles/flat_screen/vp_2d_mech_controller.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VP2DMechController, Component) {}

}  // namespace vp
