/*
 * Animates a locker by setting rotations frame by frame. `OpenLocker` runs `OpenDoor` on its own
 * thread and waits for it; `OpenDoor` turns the door between its two events, with `isAnim` true
 * for the length of the swing and `isOpen` true from its start. `RattleLocker` turns the locker's
 * own transform and leaves those flags alone.
 */
#include "game/chapters/spa/locker_behaviour.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"

namespace vp {
namespace {

constexpr float kSwingTime = 0.5f;    // seconds
constexpr float kRattleTime = 1.0f;   // seconds
constexpr float kRattleUnit = 20.0f;  // degrees per unit of the curve

}  // namespace

VP_DESCRIBE(LockerBehaviour, Component) {
  VP_FIELDS(door, openAngle, openSFX, rattleAnim, detachableDoor, doorDetached, OnOpenLocker,
            OnDoorOpen);
}

Ref<Transform> LockerBehaviour::GetLockerDoor() const { return door->GetTransform(); }

Routine LockerBehaviour::OpenLocker() {
  animationRoutine = GlobalCoroutineContainer::AddThread(OpenDoor(), this);
  co_yield animationRoutine;
}

Routine LockerBehaviour::OpenDoor() {
  OnOpenLocker.Raise();
  openSFX->PlayOnSelf();
  isOpen = true;
  isAnim = true;
  const Ref<Transform> hinge = GetLockerDoor();
  for (float elapsed = 0.0f; elapsed < kSwingTime; elapsed += Time::Delta()) {
    hinge->SetLocalEuler(
        {0.0f, Easing::easeOutBounce(0.0f, openAngle, elapsed / kSwingTime), 0.0f});
    co_yield Wait::NextFrame();
  }
  // The loop's last step falls short of the full swing time, so the door is set to its exact final
  // angle here.
  hinge->SetLocalEuler({0.0f, openAngle, 0.0f});
  isAnim = false;
  OnDoorOpen.Raise();
}

Routine LockerBehaviour::RattleLocker() {
  const Ref<Transform> body = GetTransform();
  const Quat start = body->GetRotation();
  for (float elapsed = 0.0f; elapsed < kRattleTime; elapsed += Time::Delta()) {
    const float angle = rattleAnim.Evaluate(elapsed / kRattleTime) * kRattleUnit;
    // Each frame is built from `start`, so the shakes do not add up. A curve value of 0.5 gives 10
    // degrees.
    body->SetRotation(start * Quat::Euler({0.0f, 0.0f, angle}));
    co_yield Wait::NextFrame();
  }
  body->SetRotation(start * Quat::Euler({0.0f, 0.0f, rattleAnim.Evaluate(1.0f) * kRattleUnit}));
}

}  // namespace vp
