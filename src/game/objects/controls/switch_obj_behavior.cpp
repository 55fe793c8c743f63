/*
 * Throws a two-sided switch once the hand's angle about its right axis passes a threshold. The
 * blade does not follow the hand: `OnGrabFixedUpdate` only measures and marks the state as
 * snapping, and `SnapRoutine` then turns the blade, raises the event and settles the state.
 * `HardSet` poses it at once, with neither sound nor event.
 */
#include "game/objects/controls/switch_obj_behavior.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/tweens.h"
#include "game/objects/controls/driving_grabber.h"

namespace vp {
namespace {

constexpr float kQuarterTurn = 90.0f;

}  // namespace

VP_DESCRIBE(SwitchObjBehavior, VPObjectBehavior) {
  VP_FIELDS(state, switchTransform, pullThresh, totalSnapTime, snapAnimationCurve, switchSFX,
            startAngle, endAngle, SwitchOn, SwitchOff);
  VP_OPERATIONS(HardSetUp, HardSetDown, ForceToPosition, Reset);
}

void SwitchObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  object.useOwnMovementControls = true;
}

void SwitchObjBehavior::OnGrabFixedUpdate() {
  const Ref<IGrabber> hand = GetDrivingGrabber(*baseObj);
  if (!hand) return;
  if (state == SwitchState::Snapping) {
    // The snap starts in the step after the threshold is passed; the handle keeps further steps
    // from starting a second one.
    if (!snapRoutine.IsActive()) {
      snapRoutine = GlobalCoroutineContainer::AddThread(SnapRoutine(down), this);
    }
    return;
  }

  const Vec3 axis = GetTransform()->GetRight();
  const Vec3 toHand = hand->GetGrabAnchor().position - switchTransform->GetPosition();
  curAngle =
      SignedAngle(GetTransform()->GetForward(), ProjectOnPlane(toHand, axis).Normalized(), axis);
  // Both sides test for a greater angle; levers are placed and tuned for that.
  const bool isUp = state == SwitchState::Up;
  // With a `pullThresh` of 30, a switch that is up goes beyond 30 degrees and one that is down
  // beyond -60.
  if (curAngle > (isUp ? pullThresh : pullThresh - kQuarterTurn)) {
    state = SwitchState::Snapping;
    down = isUp;
  }
}

Routine SwitchObjBehavior::SnapRoutine(bool position) {
  switchSFX->PlayOnSelf();
  down = position;
  // The hand's last angle is taken off the turn: going down with a `startAngle` of 45 and a
  // `curAngle` of 30 leaves 15 degrees, added to the present rotation.
  const float turn = (position ? kQuarterTurn - startAngle : endAngle - kQuarterTurn) - curAngle;
  const Quat start = switchTransform->GetLocalRotation();
  const auto step = [this, turn, start](float t) {
    const float turned = snapAnimationCurve.Evaluate(t) * turn;
    switchTransform->SetLocalRotation(Quat::AngleAxis(turned, Vec3::Right()) * start);
  };
  co_yield ZoExtensions::zoTween(this, step, totalSnapTime);

  (down ? SwitchOff : SwitchOn).Raise();
  // Follows the event, so listeners to a throw by hand still find the state `Snapping`.
  snapRoutine = nullptr;
  state = down ? SwitchState::Down : SwitchState::Up;
  co_yield Wait::NextFrame();
}

void SwitchObjBehavior::HardSet(bool isDown) {
  state = isDown ? SwitchState::Down : SwitchState::Up;
  switchTransform->SetLocalEuler({isDown ? endAngle : startAngle, 0.0f, 0.0f});
  down = isDown;
}

void SwitchObjBehavior::ForceToPosition(bool isDown) {
  GlobalCoroutineContainer::AddThread(SnapRoutine(isDown), this);
}

void SwitchObjBehavior::Reset() { baseObj->DropMe(); }

}  // namespace vp
