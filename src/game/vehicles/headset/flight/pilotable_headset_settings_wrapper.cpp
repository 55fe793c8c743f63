/*
 * Lists the six flight factors for the engine's description system; no flight logic lives here.
 */
#include "game/vehicles/headset/flight/pilotable_headset_settings_wrapper.h"

#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(PilotableHeadsetSettingsWrapper) {
  VP_FIELDS(forwardSpeed, forwardRotationSpeed, upRotationSpeed, rightRotationSpeed,
            decelerationMod, canBoost);
}

}  // namespace vp
