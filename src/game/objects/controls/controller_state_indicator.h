#pragma once

#include <set>

#include "engine/math/curve.h"
#include "engine/scene/routine.h"
#include "game/objects/object/vp_object_behavior.h"
#include "game/shell/input/vp_input.h"

namespace vp {

class ObjectButtonReal;

/// A replica of the hand controller on a cockpit control, whose parts move with those of the
/// controller that holds it.
class ControllerStateIndicator final : public VPObjectBehavior {
 public:
  enum class Controls {
    Trigger = 0,
    Grip = 1,
    JoystickX = 2,
    JoystickY = 3,
    TopFaceButton = 4,
    BottomFaceButton = 5,
    MenuButton = 6,
  };

  struct IndicatorConfig {
    Controls IndicatorControl = Controls::Trigger;
    Ref<Transform> IndicatorTransform;   ///< Indicators that share one add up.
    Ref<ObjectButtonReal> LinkedButton;  ///< Optional: looks pressed above half input.
    float HeldRotDegrees = 0.0f;
    Vec3 RotAxis;
    float HeldDisplacement = 0.0f;
    Vec3 DisplacementAxis;
    float CurrentState = 0.0f;
    float LockState = 0.0f;
    Ref<ControllerStateIndicator> indicator;

    Vec3 GetPosOffset() const { return DisplacementAxis * HeldDisplacement * CurrentState; }
    Vec3 GetRotOffset() const { return RotAxis * HeldRotDegrees * CurrentState; }
    float GetTargetValue(VPInput::Hand hand) const;

    VP_DESCRIBED(IndicatorConfig);
  };

  float ReleaseDuration = 0.0f;
  Curve ReleaseAnimCurve;
  float EaseSpeed = 30.0f;
  std::vector<IndicatorConfig> Indicators;

  /// A locked control shows `lockState` in place of its input.
  void LockAllControls(float lockState);
  void UnlockAllControls() { lockedControls.clear(); }
  void LockControl(Controls control, float lockState);
  void UnlockControl(Controls control) { lockedControls.erase(control); }
  bool IsControlLocked(Controls control) const { return lockedControls.contains(control); }

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& newGrabber) override;
  void OnGrabRelease(IGrabber& releasingGrabber) override;
  void OnGrabFixedUpdate() override;

 private:
  VP_DESCRIBED(ControllerStateIndicator);

  /// A moving piece of the replica, and its local pose at rest.
  struct Piece {
    Ref<Transform> transform;
    Vec3 restPosition;
    Vec3 restEuler;
  };

  void PosePieces();
  Routine C_Release();

  std::set<Controls> lockedControls;
  std::vector<Piece> pieces;
  std::vector<float> releaseStates;
  RoutineHandle resetRoutine;
};
VP_ENUM(ControllerStateIndicator::Controls, Trigger, Grip, JoystickX, JoystickY, TopFaceButton,
        BottomFaceButton, MenuButton);

}  // namespace vp
