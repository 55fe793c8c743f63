/*
 * Moves a door between shut and open with one coroutine at a time, and passes its open amount to
 * the connected portal. Trigger events keep a list of occupants: an arrival opens an unlocked
 * door, and EveryFrame closes it once the list has stayed empty for a while. OpenIfNeeded and
 * CloseIfNeeded replace a movement that goes the other way, and the new one goes on from the
 * current amount.
 */
#include "game/objects/doors/vp_door.h"

#include "engine/navigation/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rooms/portals/vp_portal.h"

namespace vp {
namespace {

// A little below 1, so that a movement whose last value is slightly off still counts as fully
// open.
constexpr float kFullyOpen = 0.999f;
/// Seconds that it stands open, idle and empty before it closes.
constexpr float kCloseDelay = 0.8f;
/// Colliders that it has room for in its doorway before the list grows: the mech's or the body's,
/// and a few objects and characters.
constexpr size_t kOccupantsReserved = 8;

}  // namespace

VP_DESCRIBE(VPDoor, Component) {
  VP_FIELDS(ConnectedPortal);
  VP_FIELDS(StateChangeCurve, StateChangeDuration, TriggerControlsState, ClosingLockBlocker,
            LockedNavMeshObstacle, OpenAudio, CloseAudio, isLocked);
  VP_OPERATIONS(OpenIfNeeded, CloseIfNeeded, SetLocked, SetDoorStateImmediately, PlaySound);
  VP_READOUT("IsOpen", self.IsOpen());
  VP_READOUT("IsFullyOpen", self.IsFullyOpen());
}

void VPDoor::WhenWoken() {
  occupants.reserve(kOccupantsReserved);
  if (ConnectedPortal) ConnectedPortal->Open = false;
}

void VPDoor::WhenDisabled() { occupants.clear(); }

bool VPDoor::IsFullyOpen() const { return !IsChangingState() && openAmt > kFullyOpen; }

void VPDoor::SetOpenAmount(float amount) {
  openAmt = amount;
  if (ConnectedPortal) ConnectedPortal->SetOpenPercent(amount);
}

void VPDoor::SetLocked(bool locked) {
  if (locked == isLocked) return;
  // Set before CloseIfNeeded, because the movement reads isLocked to decide whether to show the
  // blocker.
  isLocked = locked;
  if (LockedNavMeshObstacle) LockedNavMeshObstacle->GetSceneObject()->SetActive(locked);
  if (locked) {
    CloseIfNeeded();
  } else if (TriggerControlsState && !occupants.empty()) {
    // Occupants are recorded even while the door is locked, so one that waits in the doorway need
    // not enter again.
    OpenIfNeeded();
  }
  OnLockedChanged();
}

void VPDoor::OpenIfNeeded() {
  if (IsChangingState() && stateChangeTargetOpen) return;
  // Stopped before the check below, since IsFullyOpen is false while a movement runs.
  currStateChangeRoutine.StopIfActive();
  if (IsFullyOpen()) return;
  currStateChangeRoutine = GlobalCoroutineContainer::AddThread(ChangeDoorState(true), this);
}

void VPDoor::CloseIfNeeded() {
  if (IsChangingState() && !stateChangeTargetOpen) return;
  currStateChangeRoutine.StopIfActive();
  if (!IsOpen()) return;
  currStateChangeRoutine = GlobalCoroutineContainer::AddThread(ChangeDoorState(false), this);
}

void VPDoor::SetDoorStateImmediately(bool open, bool withSound) {
  if (withSound) PlaySound(open);
  SetOpenAmount(open ? 1.0f : 0.0f);
}

void VPDoor::PlaySound(bool open) {
  if (const auto sound = open ? OpenAudio : CloseAudio) sound->PlayOnSelf();
}

void VPDoor::ShowBlocker(bool show) {
  if (ClosingLockBlocker) ClosingLockBlocker->GetSceneObject()->SetActive(show);
}

Routine VPDoor::ChangeDoorState(bool open) {
  OnStateChangeStart(open);
  PlaySound(open);
  // Also hides the blocker of a locked closing that was turned round, as that routine was stopped
  // before its own ShowBlocker(false).
  ShowBlocker(!open && isLocked);
  stateChangeTargetOpen = open;

  const float from = openAmt;
  const float target = open ? 1.0f : 0.0f;
  // Scaled by the distance left, so a door that turns round keeps its pace: from 0.25 to 1 with a
  // StateChangeDuration of 2 takes 1.5 seconds.
  const float duration = Math::Abs(from - target) * StateChangeDuration;
  for (float elapsed = 0.0f; elapsed < duration;) {
    elapsed += Time::Delta();
    const float progress = StateChangeCurve.Evaluate(Math::Clamp01(elapsed / duration));
    SetOpenAmount(Math::Lerp(from, target, progress));
    co_yield Wait::NextFrame();
  }
  ShowBlocker(false);
  OnStateChangeComplete(open);
}

void VPDoor::WhenTriggerEntered(Collider& other) {
  if (!TriggerControlsState || !OpensForCollider(other)) return;
  if (!std::ranges::count(occupants, Ref<Collider>(other))) occupants.push_back(other);
  if (!isLocked) OpenIfNeeded();
}

void VPDoor::WhenTriggerExited(Collider& other) {
  if (TriggerControlsState) std::erase(occupants, Ref<Collider>(other));
}

void VPDoor::EveryFrame() {
  // Drops colliders that were destroyed or switched off inside, so the door does not wait for
  // their exit.
  std::erase_if(occupants, [](Ref<Collider> occupant) {
    return !occupant || !occupant->GetSceneObject()->IsActiveInHierarchy();
  });
  // The delay must pass unbroken: an occupant, a movement or a shut door sets it back to 0.
  if (TriggerControlsState && occupants.empty() && IsOpen() && !IsChangingState()) {
    noOccupantTimer += Time::Delta();
    if (noOccupantTimer > kCloseDelay) CloseIfNeeded();
  } else {
    noOccupantTimer = 0.0f;
  }
}

}  // namespace vp
