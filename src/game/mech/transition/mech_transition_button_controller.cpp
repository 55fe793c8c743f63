/*
 * Registers the component's configuration fields by name with the scene system; the public runtime
 * state is not among them, and no method is defined here.
 */
#include "game/mech/transition/mech_transition_button_controller.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(MechTransitionButtonController, VPObjectBehavior) {
  VP_FIELDS(TransitionControl, OtherArmObject, OtherArmLeftShutter, OtherArmRightShutter,
            OpenDisplacement, StateChangeDuration, StateChangeAnimCurve, ShutterCloseAudio,
            ShutterOpenAudio, ButtonPressedAudio, ButtonReleasedAudio);
}

}  // namespace vp
