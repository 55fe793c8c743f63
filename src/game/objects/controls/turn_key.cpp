/*
 * Turns a key by the twist of the hand holding it, and flips an on/off state at most once a grab.
 * The grab fixes the hand's starting rotation and the angle at which the state changes; each fixed
 * update adds the twist since then to the starting angle. After a flip the key ignores the wrist
 * and settles at its new end. Letting go eases it to the rest pose of the current state, so a new
 * grab or a reset must first stop that return.
 */
#include "game/objects/controls/turn_key.h"

#include "engine/scene/prelude.h"
#include "game/core/math/interpolation.h"
#include "game/core/math/rotation_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/controls/driving_grabber.h"

namespace vp {
namespace {

constexpr float kFlipPulse = 0.5f;
constexpr float kSettleRate = 10.0f;
constexpr float kReturnSeconds = 0.2f;

}  // namespace

VP_DESCRIBE(TurnKeyObjBehavior, VPObjectBehavior) {
  VP_FIELDS(rotationVector, keyState, offAngle, onAngle, stateChangeAngleThreshold, OnTurnToLock,
            OnReset);
  VP_OPERATIONS(SetToOn, SetToOff, Reset);
}

void TurnKeyObjBehavior::OnAwake(VPObject& object) {
  VPObjectBehavior::OnAwake(object);
  object.useOwnMovementControls = true;
  startLocalRot = GetTransform()->GetLocalRotation();
  minAngle = Math::Min(offAngle, onAngle);
  maxAngle = Math::Max(offAngle, onAngle);
}

void TurnKeyObjBehavior::OnGrabInitialize(IGrabber& newGrabber) {
  returnToStateRotRoutine.StopIfActive();
  invStartGrabLocalRot = newGrabber.GetMb()->GetTransform()->GetLocalRotation().Inverse();
  startAngle = keyState ? onAngle : offAngle;
  targetAngle = keyState ? offAngle : onAngle;
  lockedToNewState = false;
  // The change comes short of the far end, on the side the key starts from. With ends 0 and 90 and
  // a threshold of 15, turning on happens at 75 and turning off at 15.
  stateChangeAngle = targetAngle + Math::Sign(startAngle - targetAngle) * stateChangeAngleThreshold;
}

float TurnKeyObjBehavior::GetWristTwist(const IGrabber& hand) const {
  const Quat turned = hand.GetMb()->GetTransform()->GetLocalRotation() * invStartGrabLocalRot;
  float degrees = 0.0f;
  Vec3 axis;
  // Only the part of the rotation about forward counts, so tilting the hand does not turn the key.
  // The axis may come out pointing backward, and the angle is then negated.
  ZoExtensions::AxisTwist(turned, Vec3::Forward()).ToAngleAxis(degrees, axis);
  // The short way round: a tracked rotation may change its sign, which would read as a full turn.
  return Math::DeltaAngle(0.0f, Dot(axis, Vec3::Forward()) < 0.0f ? -degrees : degrees);
}

void TurnKeyObjBehavior::OnGrabFixedUpdate() {
  const Ref<IGrabber> hand = GetDrivingGrabber(*baseObj);
  if (!hand) return;
  Transform& key = *GetTransform();
  if (lockedToNewState) {
    key.SetLocalRotation(Slerp(key.GetLocalRotation(),
                               GetTurnedRotation(keyState ? onAngle : offAngle),
                               kSettleRate * Time::Delta()));
    return;
  }
  const float angle = Math::Clamp(GetWristTwist(*hand) + startAngle, minAngle, maxAngle);
  key.SetLocalEuler(rotationVector * angle);
  // The present angle may equal the change angle: with a threshold of 0 the clamp lets it reach
  // that angle but not pass it.
  if ((startAngle < stateChangeAngle && stateChangeAngle <= angle) ||
      (startAngle > stateChangeAngle && stateChangeAngle >= angle)) {
    Flip();
  }
}

bool TurnKeyObjBehavior::WorkFromDesk() {
  if (!lockedToNewState) Flip();
  return true;
}

void TurnKeyObjBehavior::Flip() {
  for (Ref<IGrabber> hand : baseObj->grabbers) {
    VPInput::TriggerHaptic(kFlipPulse, hand->GetHandSide(), HapticsPriority::ToolAdd);
  }
  // Changed before the event, so that a listener asking IsOn gets the new state.
  keyState = !keyState;
  (keyState ? OnTurnToLock : OnReset).Raise();
  lockedToNewState = true;
}

void TurnKeyObjBehavior::OnGrabRelease(IGrabber& /*releasingGrabber*/) {
  returnToStateRotRoutine.StopIfActive();
  returnToStateRotRoutine = GlobalCoroutineContainer::AddThread(ReturnToStateRotation(), this);
}

Quat TurnKeyObjBehavior::GetTurnedRotation(float degrees) const {
  return startLocalRot * Quat::AngleAxis(degrees, rotationVector);
}

Quat TurnKeyObjBehavior::GetRestRotation() const {
  return keyState ? GetTurnedRotation(onAngle) : startLocalRot;
}

Routine TurnKeyObjBehavior::ReturnToStateRotation() {
  const Quat start = GetTransform()->GetLocalRotation();
  const Quat target = GetRestRotation();
  // Starting one frame below zero makes the first pass run at 0. With frames of 0.08 seconds the
  // passes are at 0, 0.08, 0.16 and 0.24.
  for (float elapsed = -Time::Delta(); elapsed < kReturnSeconds;) {
    elapsed += Time::Delta();
    const float eased =
        ZoUtil::EaseExp(elapsed / kReturnSeconds, ZoUtil::EasingFunctions::EaseOut, 2.0f);
    GetTransform()->SetLocalRotation(Slerp(start, target, eased));
    co_yield Wait::NextFrame();
  }
}

void TurnKeyObjBehavior::SetState(bool on) {
  returnToStateRotRoutine.StopIfActive();
  keyState = on;
  // A held key keeps its pose for now; letting go starts the return to the state set here.
  if (baseObj && baseObj->isGrabbed) return;
  if (GetSceneObject()->IsActiveInHierarchy()) {
    returnToStateRotRoutine = GlobalCoroutineContainer::AddThread(ReturnToStateRotation(), this);
  } else {
    GetTransform()->SetLocalRotation(GetRestRotation());
  }
}

void TurnKeyObjBehavior::Reset() {
  baseObj->DropMe();
  returnToStateRotRoutine.StopIfActive();  // the drop began a return to the old state
  keyState = false;
  lockedToNewState = false;
  GetTransform()->SetLocalRotation(startLocalRot);
}

}  // namespace vp
