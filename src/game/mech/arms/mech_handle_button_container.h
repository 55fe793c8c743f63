#pragma once

#include "engine/math/curve.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class VPAudioEvent;

/// The buttons in an arm lever's grip, under two shutters that open while it is held. One cycles
/// the arm's tool and the other possesses the mech.
class MechHandleButtonContainer final : public VPObjectBehavior {
 public:
  void OnStart() override;
  void OnGrabInitialize(IGrabber& /*newGrabber*/) override { MoveShutters(true); }
  void OnGrabRelease(IGrabber& /*releasingGrabber*/) override { MoveShutters(false); }
  void OnGrabUpdate() override;
  bool CanHoldingHandTeleport() override { return false; }

 private:
  VP_DESCRIBED(MechHandleButtonContainer);

  void MoveShutters(bool open);
  void SetShutterAmount(float amount);
  Routine C_ChangeState(bool open);

  Ref<Transform> LeftShutter;
  Ref<Transform> RightShutter;
  float OpenDisplacement = 0.0f;     // of each shutter, sideways
  float StateChangeDuration = 0.0f;  // seconds for the whole way
  Curve StateChangeAnimCurve;
  Ref<VPAudioEvent> ShutterCloseAudio;
  Ref<VPAudioEvent> ShutterOpenAudio;

  float shutterInterp = 0.0f;  // from 0, closed, to 1, open
  float defLeftShutterX = 0.0f;
  float defRightShutterX = 0.0f;
  VPInput::Hand armSide = VPInput::Hand::left;
  RoutineHandle changeStateRoutine;
};

}  // namespace vp
