/*
 * Runs a locker's door and its shaking, and prepares the pieces for its shattering. `TryOpenDoor`
 * is the guarded toggle; `OpenLocker` and `CloseLocker` start their swing without those checks.
 * Both directions share `C_Swing`, and `isAnim` stays true around it so that the toggle refuses to
 * start a second swing on the same hinge. `WhenStarted` registers the locker for resets, and
 * `DoReset` returns the door and the flags to the closed state.
 */
#include "game/chapters/spa/lockers/locker_behaviour.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/breakables/smash_object.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

constexpr float kSwingTime = 0.5f;    // seconds
constexpr float kRattleTime = 1.0f;   // seconds
constexpr float kRattleUnit = 20.0f;  // degrees per unit of the curve

}  // namespace

VP_DESCRIBE(LockerBehaviour, Component) {
  VP_FIELDS(door, openAngle, openSFX, rattleAnim, lockDoors, detachableDoor, shatteredDoorVariants,
            smashScript, doorDetached, OnOpenLocker, OnDoorOpen);
  VP_OPERATIONS(TryOpenDoor, CloseLocker, DoorDetached, DoReset);
  VP_OPERATION_AS("OpenLocker", [](LockerBehaviour& locker) {
    GlobalCoroutineContainer::AddThread(locker.OpenLocker(), locker);
  });
  VP_READOUT("isOpen", self.IsOpen());
  VP_READOUT("isAnim", self.IsAnimating());
}

Ref<Transform> LockerBehaviour::GetLockerDoor() const { return door->GetTransform(); }

void LockerBehaviour::WhenStarted() {
  VPSceneManager::AddResettable(Ref<IResettable>(this));
  if (detachableDoor && door) door->isDetachable = true;
  if (!smashScript || shatteredDoorVariants.empty()) return;
  const size_t chosen =
      static_cast<size_t>(Random::Range(0, static_cast<int>(shatteredDoorVariants.size())));
  std::vector<Ref<VPObject>> pieces;
  // A null variant leaves the list empty, and the empty list is still handed to `smashScript`.
  if (const Ref<SceneObject> variant = shatteredDoorVariants[chosen]) {
    for (const Ref<VPObject>& piece :
         variant->FindAllInChildren<VPObject>(Search::IncludeInactive)) {
      // The search can also return an object on the variant's own root; that one is left out, so
      // the pieces are the parts below it.
      if (piece->GetSceneObject() != variant) pieces.push_back(piece);
    }
  }
  smashScript->SetSmashPieces(std::move(pieces));
}

void LockerBehaviour::TryOpenDoor() {
  if (lockDoors || doorDetached || isAnim) return;
  animationRoutine = GlobalCoroutineContainer::AddThread(isOpen ? CloseDoor() : OpenDoor(), this);
}

Routine LockerBehaviour::OpenLocker() {
  animationRoutine = GlobalCoroutineContainer::AddThread(OpenDoor(), this);
  co_yield animationRoutine;
}

void LockerBehaviour::CloseLocker() {
  animationRoutine = GlobalCoroutineContainer::AddThread(CloseDoor(), this);
}

Routine LockerBehaviour::C_Swing(float from, float to) {
  const Ref<Transform> hinge = GetLockerDoor();
  for (float elapsed = 0.0f; elapsed < kSwingTime; elapsed += Time::Delta()) {
    // Closing is the same curve with the ends exchanged: with an `openAngle` of 90, opening eases
    // from 0 to 90 and closing from 90 to 0, each over half a second.
    hinge->SetLocalEuler({0.0f, Easing::easeOutBounce(from, to, elapsed / kSwingTime), 0.0f});
    co_yield Wait::NextFrame();
  }
  // Lands on the exact angle, which the loop's last step does not reach.
  hinge->SetLocalEuler({0.0f, to, 0.0f});
}

Routine LockerBehaviour::OpenDoor() {
  OnOpenLocker.Raise();
  if (openSFX) openSFX->PlayOnSelf();
  // Set before the swing, while `CloseDoor` clears it after its own; `IsOpen` is therefore true
  // during movement in either direction, and `IsAnimating` tells a moving door from a resting one.
  isOpen = true;
  isAnim = true;
  co_yield GlobalCoroutineContainer::AddThread(C_Swing(0.0f, openAngle), this);
  isAnim = false;
  OnDoorOpen.Raise();
}

Routine LockerBehaviour::CloseDoor() {
  isAnim = true;
  if (openSFX) openSFX->PlayOnSelf();
  co_yield GlobalCoroutineContainer::AddThread(C_Swing(openAngle, 0.0f), this);
  isOpen = false;
  door->DropMe();
  isAnim = false;
}

Routine LockerBehaviour::RattleLocker() {
  const Ref<Transform> body = GetTransform();
  const Quat start = body->GetRotation();
  for (float elapsed = 0.0f; elapsed < kRattleTime; elapsed += Time::Delta()) {
    const float angle = rattleAnim.Evaluate(elapsed / kRattleTime) * kRattleUnit;
    // Turned from `start` each frame, so that the angles do not accumulate.
    body->SetRotation(start * Quat::Euler({0.0f, 0.0f, angle}));
    co_yield Wait::NextFrame();
  }
  body->SetRotation(start * Quat::Euler({0.0f, 0.0f, rattleAnim.Evaluate(1.0f) * kRattleUnit}));
}

void LockerBehaviour::DoorDetached() {
  // A torn-off door raises `OnOpenLocker` but not `OnDoorOpen`, and `isOpen` keeps its value. From
  // here `TryOpenDoor` does nothing until `DoReset` clears `doorDetached`.
  if (!detachableDoor) return;
  doorDetached = true;
  OnOpenLocker.Raise();
}

void LockerBehaviour::DoReset() {
  doorDetached = false;
  if (door) door->DoReset();
  isOpen = false;
  isAnim = false;
  animationRoutine.StopIfActive();
}

}  // namespace vp
