/*
 * Swings two wings toward the poses picked by one flag, which trigger contacts set and clear.
 * Entering an unlocked door opens it with sounds, while a locked one only plays the refusal. The
 * lock is checked on contact and not each frame, so locking does not by itself close open wings.
 */
#include "game/objects/doors/turnstyle_door.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/npc/body/vp_npc.h"
#include "game/objects/doors/mech_contact.h"

namespace vp {

VP_DESCRIBE(TurnstyleDoor, Component) {
  VP_FIELDS(doorL, doorR, doorLClosed, doorLOpen, doorRClosed, doorROpen, doorIsLocked, speed,
            doorOpenSound, refusalSound, affirmativeSound, speaker, unlockedIndicator,
            lockedIndicator);
  VP_OPERATIONS(OpenDoorNow);
}

void TurnstyleDoor::WhenStarted() {
  shouldOpen = false;
  // The indicators show the lock as it stands at the start, and `SetLockedQuietly` leaves them
  // alone.
  unlockedIndicator->SetActive(!doorIsLocked);
  lockedIndicator->SetActive(doorIsLocked);
}

void TurnstyleDoor::EveryFrame() {
  const auto turn = [this](Transform& wing, const Transform& goal) {
    wing.SetRotation(Lerp(wing.GetRotation(), goal.GetRotation(), speed * Time::Delta()));
  };
  turn(*doorL, *(shouldOpen ? doorLOpen : doorLClosed));
  turn(*doorR, *(shouldOpen ? doorROpen : doorRClosed));
}

void TurnstyleDoor::OpenDoorNow() {
  shouldOpen = true;
  doorOpenSound->PlayOnSelf();
  affirmativeSound->PlayEvent(speaker->GetTransform());
}

void TurnstyleDoor::WhenTriggerEntered(Collider& other) {
  if (!IsWalkingMech(other) && !other.FindInParents<VPNpc>()) return;
  if (doorIsLocked) {
    refusalSound->PlayEvent(speaker->GetTransform());
  } else {
    OpenDoorNow();
  }
}

void TurnstyleDoor::WhenTriggerExited(Collider& other) {
  // While locked, an exit keeps the flag, so a door opened by `OpenDoorNow` does not close behind
  // the mech.
  if (doorIsLocked || !IsWalkingMech(other)) return;
  shouldOpen = false;
  doorOpenSound->PlayOnSelf();
}

}  // namespace vp
