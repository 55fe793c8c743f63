/*
 * Slides two leaves between their goals each frame and moves a blast shield by coroutine,
 * independently of the leaves. Visitors who enter or leave set and clear `shouldOpen`, subject to
 * the lock, and the two force flags are weighed on top of it each frame. The lock matters only on
 * contact, so setting it does not shut a door that is already open.
 */
#include "game/objects/doors/vertical_sliding_door.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/vuzi/vp_bush_npc.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/doors/mech_contact.h"

namespace vp {
namespace {

bool IsVuzi(const Collider& collider) { return collider.FindInParents<VPBushNPC>() != nullptr; }

bool IsVisitor(const Collider& collider) { return IsWalkingMech(collider) || IsVuzi(collider); }

}  // namespace

VP_DESCRIBE(VerticalSlidingDoor, Component) {
  VP_FIELDS(doorL, doorR, doorLClosed, doorLOpen, doorRClosed, doorROpen, forceOpen, doorIsLocked,
            bushOverride, speed, onlyPlaySoundOnce, blastDoor, gateDown, doorOpenSound,
            refusalSound, affirmativeSound, blastShieldLoop, speaker, forceClose);
  VP_OPERATIONS(UnlockAndOpen, ForceClose, SetBushOverride, LowerBlastShield, RaiseBlastShield);
}

void VerticalSlidingDoor::WhenStarted() {
  shouldOpen = false;
  // The shield has to stand raised at this moment, because both of its movements take this
  // position as their upper end.
  if (blastDoor) gateUpPos = blastDoor->GetPosition();
}

void VerticalSlidingDoor::EveryFrame() {
  const auto slide = [this](Ref<Transform> leaf, Ref<Transform> goal) {
    // A leaf that is not set is skipped, so a door may have just one.
    if (leaf)
      leaf->SetPosition(Lerp(leaf->GetPosition(), goal->GetPosition(), Time::Delta() * speed));
  };
  // `forceOpen` keeps the door open even after a visitor's exit has cleared `shouldOpen`.
  const bool open = !forceClose && (shouldOpen || forceOpen);
  slide(doorL, open ? doorLOpen : doorLClosed);
  slide(doorR, open ? doorROpen : doorRClosed);
}

bool VerticalSlidingDoor::IsLockedFor(const Collider& visitor) const {
  // The override lets only Vuzi through. The mech is held by the lock either way.
  return doorIsLocked && !(bushOverride && IsVuzi(visitor));
}

void VerticalSlidingDoor::WhenTriggerEntered(Collider& other) {
  if (!IsVisitor(other)) return;
  if (IsLockedFor(other)) {
    refusalSound->PlayEvent(speaker->GetTransform());
    return;
  }
  shouldOpen = true;
  // The flag is touched only when the option is on. The first entry then sets it and plays the
  // sounds, and later ones open the door silently.
  if (onlyPlaySoundOnce && std::exchange(hasPlayedSound, true)) return;
  PlayOpenSounds();
}

void VerticalSlidingDoor::WhenTriggerExited(Collider& other) {
  if (!IsVisitor(other) || IsLockedFor(other)) return;
  // This shows the shield's object without moving it.
  if (bushOverride && blastDoor) blastDoor->GetSceneObject()->SetActive(true);
  shouldOpen = false;
  if (doorOpenSound) doorOpenSound->PlayOnSelf();
}

void VerticalSlidingDoor::PlayOpenSounds() {
  doorOpenSound->PlayOnSelf();
  affirmativeSound->PlayEvent(speaker->GetTransform());
}

void VerticalSlidingDoor::UnlockAndOpen() {
  doorIsLocked = false;
  shouldOpen = true;
  forceOpen = true;
  PlayOpenSounds();
}

RoutineHandle VerticalSlidingDoor::LowerBlastShield() {
  // Raising the shield does not clear this flag, so a later call starts nothing.
  if (std::exchange(blastShieldLowered, true)) return nullptr;
  blastDoor->GetSceneObject()->SetActive(true);
  return GlobalCoroutineContainer::AddThread(
      C_MoveBlastShield(gateUpPos, gateDown->GetPosition(), /*hideAfter=*/false), this);
}

// Unlike lowering, this has no guard, and each call starts a movement from the lower end.
RoutineHandle VerticalSlidingDoor::RaiseBlastShield() {
  return GlobalCoroutineContainer::AddThread(
      C_MoveBlastShield(gateDown->GetPosition(), gateUpPos, /*hideAfter=*/true), this);
}

Routine VerticalSlidingDoor::C_MoveBlastShield(Vec3 from, Vec3 to, bool hideAfter) {
  blastShieldLoop->PlayEvent(blastDoor);
  // A frame of 0.02 seconds adds 0.004. The loop runs until progress is above 1, so the last
  // position is computed with the whole way covered.
  for (float progress = 0.0f; progress <= 1.0f;) {
    progress += Time::Delta() / blastDoorSpeed;
    blastDoor->SetPosition(Lerp(from, to, progress));
    co_yield Wait::NextFrame();
  }
  blastShieldLoop->Stop();
  // Hiding comes last, so the shield is seen all the way up.
  if (hideAfter) blastDoor->GetSceneObject()->SetActive(false);
}

}  // namespace vp
