/*
 * Watches an object each frame and, once it has rested away from its place for long enough, starts
 * a routine that flies it back. The routine changes the object's grab and physics states for the
 * flight, and CancelReset puts them back, whether the flight ends by itself or is cut short.
 */
#include "game/core/components/resetters/reset_obj_helper.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(ResetObjHelper, Component) {
  VP_FIELDS(_vpObject, _setActiveOnStart, _isStillThreshhold, _resetAfterTime, _resetDuration,
            _yCurve, _dontResetWhileGrabbed, _allowGrabWhileResetting);
  VP_OPERATIONS(SetResetPosition, SetResetActive, CancelReset);
}

void ResetObjHelper::WhenWoken() {
  _vpObject->onBecomeGrabbed.Add(*this, &ResetObjHelper::OnObjGrabbed);
  // A place set before waking is kept.
  if (!_isResetSet) SetResetPosition();
  if (_setActiveOnStart) _isActive = true;
}

void ResetObjHelper::SetResetPosition() {
  _resetPosition = _vpObject->GetTransform()->GetPosition();
  _resetRotation = _vpObject->GetTransform()->GetRotation();
  _isResetSet = true;
}

void ResetObjHelper::EveryFrame() {
  constexpr float kHomeRadius = 0.1f;
  if (!_isActive || _isResetting) return;
  const Vec3 position = _vpObject->GetTransform()->GetPosition();
  if (Distance(position, _resetPosition) < kHomeRadius) return;

  // The cached position starts infinitely far away, so the first comparison counts as movement.
  if (Distance(std::exchange(_cachedPos, position), position) > _isStillThreshhold) {
    _resetTimer = 0.0f;
    return;
  }
  // Holding the object still pauses the timer without clearing it.
  if (_dontResetWhileGrabbed && _vpObject->isGrabbed) return;
  _resetTimer += Time::Delta();
  if (_resetTimer <= _resetAfterTime) return;
  _resetTimer = 0.0f;
  if (_vpObject->isGrabbed) _vpObject->DropMe();
  _activeResetRoutine = GlobalCoroutineContainer::AddThread(C_ResetRoutine(), this);
}

Routine ResetObjHelper::C_ResetRoutine() {
  _isResetting = true;
  if (!_allowGrabWhileResetting)
    _originalGrabbableState = std::exchange(_vpObject->ungrabbable, true);
  if (_vpObject->rb) {
    _originalKinematicState = _vpObject->rb->IsKinematic();
    _vpObject->rb->SetKinematic(true);
  }

  const VPTransform start = *_vpObject->GetTransform();
  // A duration of 0 gives one pass with `t` = 1, avoiding a division by zero.
  for (float timer = 0.0f; timer <= _resetDuration;) {
    timer += Time::Delta();
    const float t = _resetDuration > 0.0f ? timer / _resetDuration : 1.0f;
    // Unclamped, so the curve can make an arc: from 0 to 2, a curve value of 1.5 gives height 3.
    const float height =
        Math::LerpUnclamped(start.position.y, _resetPosition.y, _yCurve.Evaluate(t));
    _vpObject->GetTransform()->SetPose(Lerp(start.position, _resetPosition, t).WithY(height),
                                       Lerp(start.rotation, _resetRotation, t));
    co_yield Wait::NextFrame();
  }
  CancelReset();
}

void ResetObjHelper::CancelReset() {
  // Grabs outside a flight also lead here; without this test they would write back stale saved
  // states.
  if (!_isResetting) return;
  _activeResetRoutine.StopIfActive();
  if (!_allowGrabWhileResetting) _vpObject->ungrabbable = _originalGrabbableState;
  if (_vpObject->rb) _vpObject->rb->SetKinematic(_originalKinematicState);
  _isResetting = false;
}

void ResetObjHelper::OnObjGrabbed() {
  if (_allowGrabWhileResetting) CancelReset();
}

}  // namespace vp
