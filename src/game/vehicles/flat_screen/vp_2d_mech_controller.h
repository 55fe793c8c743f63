#pragma once

#include "game/mech/body/mech_animation_controller.h"

namespace vp {

class BaseMechMotionController;
class IVP2DInput;
class VP2DMechArmController;
class VPMech;

/// Drives the third-person mech of the flat screen. While the story drives the real mech (under
/// exterior control), this one stands still and is carried along with it.
class VP2DMechController final : public Component {
 public:
  void OnReset();
  /// While paused the mech stands still, but its arms still aim and change tools.
  void SetInputPaused(bool isPaused) { _isInputPaused = isPaused; }

  /// The left stick, laid on the ground.
  Vec3 GetMotionInput() const;
  /// The right trigger less the left.
  float GetTurnInput() const;
  /// The factor on the walking speed. It takes this frame's press of the run toggle, so ask once.
  float GetMotionMod();
  /// The run toggle is on: only then does the boost key speed the mech up.
  bool IsInRunMode() const { return _isInRunMode; }

 private:
  VP_DESCRIBED(VP2DMechController);

  void WhenStarted() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void WhenDisabled() override;
  void UpdateArms();
  void RideAlong(Vec3 heading);
  /// The scrunch's bud drawn back in the claw's sling, on the left stick, the walk's keys.
  static bool IsSlingDrawn(const VPMech& mech);
  /// The real mech's throttle boosts while this mech does, and counts its run as the lever pushed
  /// all the way, so that what waits for a boosting mech hears a boost from here too.
  void LendBoost(bool isRunning, bool isBoostHeld);

  Ref<BaseMechMotionController> _motionController;
  Ref<MechAnimationController> _animationController;
  Ref<Transform> _cameraTransform;  // forward on the stick is where this looks
  float _runModifier = 3.0f;
  float _turboModifier = 5.0f;
  Ref<VP2DMechArmController> _armController;

  MechAnimationController::MechAnimationArgs _animationArgs{.LookDirection = Vec3::Forward()};
  bool _isInRunMode = false;
  bool _isInputPaused = false;
  Ref<IVP2DInput> _2dInput;
  Vec3 _lastPosition;  // at the end of the last frame, for the speed of a ride
};

}  // namespace vp
