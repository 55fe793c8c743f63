/*
 * Forwards a sonar switch to the headset that the player globals hold.
 */
#include "game/vehicles/headset/sonar/headset_sonar_switch.h"

#include "engine/scene/prelude.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(HeadsetSonarSwitch, Component) {
  VP_FIELDS(shaderFXHardDisabled);
  VP_OPERATIONS(ToggleSonar);
}

void HeadsetSonarSwitch::ToggleSonar(bool s) {
  // Looked up on every call, so the switch keeps no reference to a headset that may be replaced.
  // Without one, it logs a warning and changes nothing.
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  if (!headset) {
    Log::Warning("{}: no pilotable headset to switch the sonar of", GetSceneObject()->GetName());
    return;
  }
  headset->ToggleSonar(s, shaderFXHardDisabled);
}

}  // namespace vp
