/*
 * Turns an object from its current angles to a goal over several frames, then sets the open flag
 * and raises the matching event.
 */
#include "game/objects/doors/basic_door_movement.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(BasicDoorMovement, Component) {
  VP_FIELDS(relativeTo, rotateTo, speed, _isOpen, DoorIsOpen, DoorHasClosed);
  VP_OPERATIONS(OpenDoor, CloseDoor);
}

void BasicDoorMovement::WhenStarted() { ogRotation = GetTransform()->GetEuler(); }

void BasicDoorMovement::OpenDoor() { GlobalCoroutineContainer::AddThread(C_Turn(true), this); }

void BasicDoorMovement::CloseDoor() { GlobalCoroutineContainer::AddThread(C_Turn(false), this); }

Routine BasicDoorMovement::C_Turn(bool open) {
  for (float progress = 0.0f; progress < 1.0f;) {
    progress += Time::Delta() * speed;
    // The blend starts from the world angles even where it ends on local ones.
    const Vec3 angles = Lerp(GetTransform()->GetEuler(), open ? rotateTo : ogRotation, progress);
    // Closing works in world angles whatever relativeTo says, because the angles kept at the start
    // are world ones.
    if (open && relativeTo == RelativeTo::Self) {
      GetTransform()->SetLocalEuler(angles);
    } else {
      GetTransform()->SetEuler(angles);
    }
    co_yield Wait::EndOfFrame();
  }
  // Set before the event, so that a listener asking IsOpen gets the new state.
  _isOpen = open;
  (open ? DoorIsOpen : DoorHasClosed).Raise();
}

}  // namespace vp
