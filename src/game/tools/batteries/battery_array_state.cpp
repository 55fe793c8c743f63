/*
 * Lists the layout's four fields for the engine's description macros.
 */
#include "game/tools/batteries/battery_array_state.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(BatteryArrayState) { VP_FIELDS(power, clipA, clipB, portStates); }

}  // namespace vp
