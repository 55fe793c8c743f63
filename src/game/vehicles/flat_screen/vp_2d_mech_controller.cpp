#include "game/vehicles/flat_screen/vp_2d_mech_controller.h"

#include "engine/scene/prelude.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/locomotion/mech_motion_controllers.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/input/flat_screen/vp_2d_input.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/vehicles/flat_screen/vp_2d_mech_arm_controller.h"

namespace vp {

using Hand = VPInput::Hand;

VP_DESCRIBE(VP2DMechController, Component) {
  VP_FIELDS(_motionController, _animationController, _cameraTransform, _runModifier, _turboModifier,
            _armController);
  VP_OPERATIONS(OnReset, SetInputPaused);
  VP_READOUT("isInRunMode", self._isInRunMode);
  VP_READOUT("isJumping", self._animationArgs.IsJumping);
  VP_READOUT("speed", self._animationArgs.Velocity.WithY(0.0f).Length());
}

void VP2DMechController::WhenStarted() {
  _2dInput = VPInput::instance.As<IVP2DInput>();
  if (!_2dInput) Log::Error("Trying to Use VP2DMechController w/o 2D Input Implementation!");
}

void VP2DMechController::OnReset() {
  _motionController->OnReset();
  _animationController->OnReset();
  _lastPosition = GetTransform()->GetPosition();
}

Vec3 VP2DMechController::GetMotionInput() const {
  const Vec2 stick = VPInput::GetTouchPos(Hand::left);
  return {stick.x, 0.0f, stick.y};
}

float VP2DMechController::GetTurnInput() const {
  return VPInput::GetTrigger(Hand::right) - VPInput::GetTrigger(Hand::left);
}

void VP2DMechController::WhenDisabled() { LendBoost(false, false); }

float VP2DMechController::GetMotionMod() {
  if (!_2dInput) return 1.0f;
  if (_2dInput->Get2DButtonDown(Intent2D::ToggleRunAndWalk)) _isInRunMode = !_isInRunMode;
  if (!_isInRunMode) return 1.0f;
  return _2dInput->Get2DButton(Intent2D::BoostButton) ? _turboModifier : _runModifier;
}

void VP2DMechController::EveryFrame() {
  const VPMech& mech = *VPGlobals::GetMech();
  if (mech.transitioner->IsPlayingTransition()) return;

  const Vec3 view = _cameraTransform->GetForward();
  const Vec3 heading = view.WithY(0.0f);
  const float speedMod = GetMotionMod();
  UpdateArms();
  // What the story forbids the cockpit's controls it forbids here: the throttle the walk, the
  // plunger the jump and the pulleys the turn. A drawn sling holds the stick, and so the walk.
  VPAbilityPermission& abilities = VPAbilityPermission::Instance();
  const bool mayWalk =
      abilities.Permitted(VPRestrictableAbility::MechThrottle) && !IsSlingDrawn(mech);
  Vec3 motion = mayWalk ? GetMotionInput() : Vec3::Zero();
  // A song holds the mech before its lanes, as it holds the view: it steps aside, out of a wall
  // that comes down a lane, but neither walks on nor turns, where a key still held from the walk
  // before carried it off the stage and the notes flew by unseen. So it does from the moment its
  // stage brings the mech there, where a player who walked while the stage made ready left the
  // lanes' display behind.
  const bool isInSong =
      VP2DMechArmController::IsReachingForNotes() || VP2DMechArmController::IsAwaitingASong();
  if (isInSong) motion = Vec3(motion.x, 0.0f, 0.0f);
  const bool isRunning =
      _isInRunMode && !isInSong && !_isInputPaused && motion.LengthSquared() > 0.0f;
  LendBoost(isRunning, isRunning && _2dInput->Get2DButton(Intent2D::BoostButton));

  if (mech.locomotion->IsUnderExteriorControl()) {
    RideAlong(heading);
    return;
  }
  if (_isInputPaused) {
    _motionController->UpdateMotion(Vec3::Zero(), view, /*isJumping=*/false);
  } else {
    const bool jump = _2dInput && _2dInput->Get2DButton(Intent2D::Jump) &&
                      abilities.Permitted(VPRestrictableAbility::MechJump);
    const bool mayTurn = !isInSong && abilities.Permitted(VPRestrictableAbility::MechTurnPulleys);
    _motionController->TurnMech(mayTurn ? GetTurnInput() : 0.0f);
    _motionController->UpdateMotion(Quat::LookRotation(heading) * motion, view, jump,
                                    isInSong ? 1.0f : speedMod);
  }
  _animationArgs = {_motionController->GetVelocity(), heading, _motionController->IsJumping()};
  _lastPosition = GetTransform()->GetPosition();
}

/// The body switch carries this mech with the real one, which the story moves; the legs walk at the
/// speed of that move.
void VP2DMechController::RideAlong(Vec3 heading) {
  const Vec3 position = GetTransform()->GetPosition();
  const float delta = Time::Delta();
  const Vec3 velocity = delta > 0.0f ? (position - _lastPosition) / delta : Vec3::Zero();
  _animationArgs = {velocity, heading, /*IsJumping=*/false};
  _lastPosition = position;
}

bool VP2DMechController::IsSlingDrawn(const VPMech& mech) {
  const Ref<ClawManipulator> claw = mech.clawManipulatorTool;
  return claw && claw->scrunchBud &&
         claw->scrunchBud->GetState() == ScrunchBud::ScrunchBudState::Aiming;
}

void VP2DMechController::LendBoost(bool isRunning, bool isBoostHeld) {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  const Ref<MechControlCenter> controls = mech ? mech->controlCenter : nullptr;
  if (controls && controls->Throttle) controls->Throttle->DriveBoost(isRunning, isBoostHeld);
}

void VP2DMechController::UpdateArms() {
  if (_2dInput) {
    if (_2dInput->Get2DButtonDown(Intent2D::ChangeToolLeft))
      _armController->IterateTool(Hand::left);
    if (_2dInput->Get2DButtonDown(Intent2D::ChangeToolRight)) {
      _armController->IterateTool(Hand::right);
    }
    const auto held = [this](Intent2D intent) {
      return _2dInput->Get2DButton(intent) ? 1.0f : 0.0f;
    };
    _armController->TipHands(held(Intent2D::TipRight) - held(Intent2D::TipLeft));
  }
  _armController->UpdateArms();
}

void VP2DMechController::AfterFrame() { _animationController->UpdateAnimation(_animationArgs); }

}  // namespace vp
