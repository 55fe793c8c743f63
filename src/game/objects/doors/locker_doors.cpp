/*
 * Swings the two leaves of a locker with timed tweens and reports each leaf that has opened.
 * Toggling one leaf, opening both and closing both all lead to the same swing coroutine, which
 * records the new open state at its start and marks its leaf as moving until the tween ends. Only
 * the toggle consults that mark and the lock. A separate rattle turns the whole locker, and a
 * detach behaviour tells the locker that its door is gone.
 */
#include "game/objects/doors/locker_doors.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/lockers/locker_behaviour.h"
#include "game/core/math/easing.h"
#include "game/core/routines/tweens.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kSwingSeconds = 0.5f;
constexpr float kRattleSeconds = 1.0f;
constexpr float kRattleAngle = 20.0f;

}  // namespace

VP_DESCRIBE(LockerDoubleDoorBehaviour, Component) {
  VP_FIELDS(lockerDoor, openSFX, openAngle, lockDoors, isLeftOpen, isRightOpen, leftDoor, rightDoor,
            rattleAnim, OnOpenLocker);
  VP_OPERATIONS(TryOpenDoor, CloseLocker);
}

void LockerDoubleDoorBehaviour::TryOpenDoor(bool right) {
  if (lockDoors || (right ? isRightAnim : isLeftAnim)) return;
  lockerDoor = (right ? rightDoor : leftDoor)->GetTransform();
  Swing(right, !(right ? isRightOpen : isLeftOpen));
}

Routine LockerDoubleDoorBehaviour::OpenLocker() {
  Swing(/*right=*/true, /*open=*/true);
  // Only the left swing is awaited, as the right one was begun just before and lasts equally long.
  co_yield Swing(/*right=*/false, /*open=*/true);
}

void LockerDoubleDoorBehaviour::CloseLocker() {
  if (isRightOpen) Swing(/*right=*/true, /*open=*/false);
  if (isLeftOpen) Swing(/*right=*/false, /*open=*/false);
}

RoutineHandle LockerDoubleDoorBehaviour::Swing(bool right, bool open) {
  return GlobalCoroutineContainer::AddThread(C_Swing(right, open), this);
}

Routine LockerDoubleDoorBehaviour::C_Swing(bool right, bool open) {
  // A reference to the member, so that the same leaf's flag is cleared after the wait.
  bool& isMoving = right ? isRightAnim : isLeftAnim;
  (right ? isRightOpen : isLeftOpen) = open;
  isMoving = true;
  openSFX->PlayOnSelf();

  const Ref<Transform> leaf = (right ? rightDoor : leftDoor)->GetTransform();
  // The leaves mirror each other whatever the sign of `openAngle`: 110 and -110 both send the
  // right leaf to 110 and the left one to -110.
  const float angle = right ? Math::Abs(openAngle) : -Math::Abs(openAngle);
  const auto step = [leaf, from = open ? 0.0f : angle, to = open ? angle : 0.0f](float t) {
    leaf->SetLocalEuler({0.0f, 0.0f, Easing::easeOutBounce(from, to, t)});
  };
  co_yield ZoExtensions::zoTween(this, step, kSwingSeconds);

  isMoving = false;
  if (open) OnOpenLocker.Raise();
}

Routine LockerDoubleDoorBehaviour::RattleLocker() {
  // The rest pose is captured once, so the steps do not add up. A curve value of 0.5 turns the
  // locker 10 degrees from it.
  const auto step = [this, rest = GetTransform()->GetRotation()](float t) {
    GetTransform()->SetRotation(rest *
                                Quat::Euler(0.0f, 0.0f, kRattleAngle * rattleAnim.Evaluate(t)));
  };
  co_yield ZoExtensions::zoTween(this, step, kRattleSeconds);
}

VP_DESCRIBE(LockerDoorDetachBehaviour, VPObjectBehavior) {
  VP_FIELDS(locker);
  VP_OPERATIONS(OnUproot);
}

bool LockerDoorDetachBehaviour::OnDetach() {
  OnUproot();
  return VPObjectBehavior::OnDetach();
}

void LockerDoorDetachBehaviour::OnUproot() { locker->DoorDetached(); }

}  // namespace vp
