#include "game/vehicles/headset/pilotable_headset.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PilotableHeadset, Component) { VP_FIELDS(forwardTransform, playerInside, isHeadsetOn); }

}  // namespace vp
