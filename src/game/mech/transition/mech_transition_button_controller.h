#pragma once

#include "game/objects/controls/controller_state_indicator.h"

namespace vp {

class VPAudioEvent;

/// The swap button of older arm levers, kept so that their content loads. It does nothing, and
/// nothing raises its events.
class MechTransitionButtonController final : public VPObjectBehavior {
 public:
  using PressEventHandler = Event<>;

  PressEventHandler OnControlReady;
  PressEventHandler OnControlNotReady;

  // The state of its retired behaviour; nothing reads or writes it.
  bool otherArmButtonState = false;
  RoutineHandle changeStateRoutine;
  float shutterInterp = 0.0f;
  float defLeftShutterX = 0.0f;
  float defRightShutterX = 0.0f;
  VPInput::Hand otherSideHand = VPInput::Hand::left;
  VPInput::Hand myHand = VPInput::Hand::left;
  bool inputLocked = true;
  bool unlockOnRelease = false;
  bool pReady = false;
  bool ready = false;

 private:
  VP_DESCRIBED(MechTransitionButtonController);

  ControllerStateIndicator::Controls TransitionControl =
      ControllerStateIndicator::Controls::TopFaceButton;
  Ref<VPObject> OtherArmObject;
  Ref<Transform> OtherArmLeftShutter;
  Ref<Transform> OtherArmRightShutter;
  float OpenDisplacement = 0.0f;
  float StateChangeDuration = 0.0f;
  Curve StateChangeAnimCurve;
  Ref<VPAudioEvent> ShutterCloseAudio;
  Ref<VPAudioEvent> ShutterOpenAudio;
  Ref<VPAudioEvent> ButtonPressedAudio;
  Ref<VPAudioEvent> ButtonReleasedAudio;
};

}  // namespace vp
