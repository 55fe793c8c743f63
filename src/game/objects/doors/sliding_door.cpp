/*
 * Turns two leaves toward their open or closed goals each frame, as told by a flag that the mech
 * trigger's events set and clear. The lock is weighed at the time of turning and does not clear
 * the flag, so locking shuts an open door and unlocking can open it again. The events are heard
 * only while the component is enabled.
 */
#include "game/objects/doors/sliding_door.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/triggers/mech_collision_trigger.h"

namespace vp {

VP_DESCRIBE(SlidingDoor, Component) {
  VP_FIELDS(mechTrigger, doorL, doorR, doorLClosed, doorLOpen, doorRClosed, doorROpen, doorIsLocked,
            speed, doorOpenSound, refusalSound, affirmativeSound, speaker, shouldUpdate);
  VP_OPERATIONS(SetLocked);
  VP_READOUT("shouldOpen", self.shouldOpen);
}

void SlidingDoor::WhenEnabled() {
  mechTrigger->OnPlayerEnter.Add(*this, &SlidingDoor::OnMechEntered);
  mechTrigger->OnPlayerExit.Add(*this, &SlidingDoor::OnMechLeft);
}

void SlidingDoor::WhenDisabled() {
  if (!mechTrigger) return;
  mechTrigger->OnPlayerEnter.RemoveAll(*this);
  mechTrigger->OnPlayerExit.RemoveAll(*this);
}

void SlidingDoor::EveryFrame() {
  if (!shouldUpdate) return;
  const auto turn = [this](Ref<Transform> leaf, Ref<Transform> goal) {
    // Each frame covers a share of what remains, a fifth at speed 10 and 0.02 seconds, so the
    // leaves slow down near the goal.
    if (leaf)
      leaf->SetRotation(Lerp(leaf->GetRotation(), goal->GetRotation(), Time::Delta() * speed));
  };
  const bool open = shouldOpen && !doorIsLocked;
  turn(doorL, open ? doorLOpen : doorLClosed);
  turn(doorR, open ? doorROpen : doorRClosed);
}

void SlidingDoor::SetLocked(bool locked) {
  doorIsLocked = locked;
  // A mech that entered while the door was locked was refused without setting the flag, so its
  // presence is checked here.
  if (!locked && mechTrigger->IsMechInside()) shouldOpen = true;
}

void SlidingDoor::OnMechEntered() {
  if (doorIsLocked) {
    if (refusalSound) refusalSound->PlayEvent(speaker->GetTransform());
    return;
  }
  shouldOpen = true;
  OnDoorOpened.Raise();
  if (doorOpenSound) doorOpenSound->PlayOnSelf();
  if (affirmativeSound) affirmativeSound->PlayEvent(speaker->GetTransform());
}

void SlidingDoor::OnMechLeft() {
  shouldOpen = false;
  if (!doorIsLocked && doorOpenSound) doorOpenSound->PlayOnSelf();
}

}  // namespace vp
