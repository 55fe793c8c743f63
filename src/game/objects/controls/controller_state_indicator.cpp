/*
 * While a player holds the object, each grab update eases the indicators toward the input of the
 * first holding hand and poses the pieces from them. OnAwake has to run before that, as it records
 * the rest poses and gives each config the back reference that GetTargetValue needs. When the last
 * player hand lets go, a coroutine scales the states down along a curve. A new grab by a player
 * stops it, so that the two do not both write CurrentState.
 */
#include "game/objects/controls/controller_state_indicator.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/objects/grabbing/grabber.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(ControllerStateIndicator::IndicatorConfig) {
  VP_FIELDS(IndicatorControl, IndicatorTransform, LinkedButton, HeldRotDegrees, RotAxis,
            HeldDisplacement, DisplacementAxis, CurrentState, LockState);
}

VP_DESCRIBE(ControllerStateIndicator, VPObjectBehavior) {
  VP_FIELDS(ReleaseDuration, ReleaseAnimCurve, EaseSpeed, Indicators);
  VP_OPERATIONS(LockAllControls, UnlockAllControls, LockControl, UnlockControl);
}

float ControllerStateIndicator::IndicatorConfig::GetTargetValue(VPInput::Hand hand) const {
  // A lock wins over the live input, whichever hand holds the object.
  if (indicator->IsControlLocked(IndicatorControl)) return LockState;
  const auto held = [hand](VPInput::Intent intent) {
    return VPInput::GetButton(intent, hand) ? 1.0f : 0.0f;
  };
  switch (IndicatorControl) {
    case Controls::Trigger:
      return VPInput::GetTrigger(hand);
    case Controls::Grip:
      return VPInput::GetGripTrigger(hand);
    case Controls::JoystickX:
      return VPInput::GetTouchPos(hand).x;
    case Controls::JoystickY:
      return VPInput::GetTouchPos(hand).y;
    case Controls::TopFaceButton:
      return held(VPInput::Intent::SwapPerspective);
    case Controls::BottomFaceButton:
      return held(VPInput::Intent::DataBodyTeleport);
    case Controls::MenuButton:
      return hand == VPInput::Hand::left ? held(VPInput::Intent::MenuButton) : 0.0f;
  }
  return 0.0f;
}

void ControllerStateIndicator::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  for (IndicatorConfig& config : Indicators) {
    config.indicator = this;
    const Ref<Transform> moved = config.IndicatorTransform;
    // Indicators that share a transform get one piece between them, so PosePieces writes that
    // transform once, with their offsets summed. The rest pose has to be read here, before
    // anything moves it.
    if (std::ranges::count(pieces, moved, &Piece::transform) == 0) {
      pieces.push_back({moved, moved->GetLocalPosition(), moved->GetLocalEuler()});
    }
  }
}

void ControllerStateIndicator::LockAllControls(float lockState) {
  for (const IndicatorConfig& config : Indicators) LockControl(config.IndicatorControl, lockState);
}

void ControllerStateIndicator::LockControl(Controls control, float lockState) {
  for (IndicatorConfig& config : Indicators) {
    if (config.IndicatorControl == control) config.LockState = lockState;
  }
  // The set alone decides whether LockState is used, so unlocking can leave the old value in the
  // configs.
  lockedControls.insert(control);
}

void ControllerStateIndicator::OnGrabInitialize(IGrabber& /*newGrabber*/) {
  if (baseObj->IsGrabbedByPlayer()) resetRoutine.StopIfActive();
}

void ControllerStateIndicator::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  // Another player hand may still hold the object, and then the pieces go on following input.
  if (baseObj->IsGrabbedByPlayer()) return;
  resetRoutine.StopIfActive();
  resetRoutine = GlobalCoroutineContainer::AddThread(C_Release(), this);
}

void ControllerStateIndicator::OnGrabFixedUpdate() {
  if (!baseObj->IsGrabbedByPlayer()) return;
  const VPInput::Hand hand = baseObj->grabbingPlayerHands.front()->GetHandSide();
  for (IndicatorConfig& config : Indicators) {
    const float target = config.GetTargetValue(hand);
    // Closes a share of the gap at each step: at a speed of 30 and a step of 0.02 seconds the
    // share is 0.6, so a state of 0 heading for 1 goes to 0.6, then 0.84.
    config.CurrentState = Math::Lerp(config.CurrentState, target, Time::Delta() * EaseSpeed);
    // Tests the target and not the eased state, so the button does not lag behind the input. A
    // stick pushed to the negative side does not press it.
    if (config.LinkedButton) config.LinkedButton->IsForcingPressed = target > 0.5f;
  }
  PosePieces();
}

void ControllerStateIndicator::PosePieces() {
  for (const Piece& piece : pieces) {
    // Starts from the rest pose each time, so offsets do not pile up from step to step.
    Vec3 position = piece.restPosition;
    Vec3 euler = piece.restEuler;
    for (const IndicatorConfig& config : Indicators) {
      if (config.IndicatorTransform != piece.transform) continue;
      position += config.GetPosOffset();
      euler += config.GetRotOffset();
    }
    piece.transform->SetLocalPose(position, Quat::Euler(euler));
  }
}

Routine ControllerStateIndicator::C_Release() {
  releaseStates.clear();
  for (const IndicatorConfig& config : Indicators) {
    if (config.LinkedButton) config.LinkedButton->IsForcingPressed = false;
    // The fade scales these saved values; scaling CurrentState itself would compound from frame to
    // frame.
    releaseStates.push_back(config.CurrentState);
  }
  for (float timer = 0.0f; timer < 1.0f;) {
    timer += Time::Delta() / ReleaseDuration;
    // The timer can overshoot 1, and the clamp makes the last pass evaluate the curve at exactly
    // 1. The curve must be 1 there for the states to end at zero.
    const float left = 1.0f - ReleaseAnimCurve.Evaluate(Math::Clamp01(timer));
    for (size_t i = 0; i < Indicators.size(); ++i) {
      Indicators[i].CurrentState = releaseStates.at(i) * left;
    }
    PosePieces();
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
