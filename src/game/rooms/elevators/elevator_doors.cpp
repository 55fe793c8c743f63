/*
 * Slides door leaves between marker poses and lets a landing work its own door. VPDoor calls the
 * controller's two overrides, one with the opening amount and one when a change is complete.
 */
#include "game/rooms/elevators/elevator_doors.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(ElevatorDoorController::Door) { VP_FIELDS(_door, _closedPos, _openPos); }

VP_DESCRIBE(ElevatorDoorController, VPDoor) { VP_FIELDS(_doors, _doorCenter, _closedCollider); }

void ElevatorDoorController::OnStateChangeComplete(bool open) {
  // Switched only on completion, so the collider stays as it was while the leaves are still
  // sliding.
  _closedCollider->SetActive(!open);
  VPDoor::OnStateChangeComplete(open);
}

void ElevatorDoorController::SetOpenAmount(float amount) {
  VPDoor::SetOpenAmount(amount);
  // An amount of 0 gives the closed pose and 1 the open one; 0.25 puts a leaf a quarter of the
  // way.
  for (const auto& [leaf, closed, open] : _doors) {
    leaf->SetPose(Lerp(closed->GetPosition(), open->GetPosition(), amount),
                  Lerp(closed->GetRotation(), open->GetRotation(), amount));
  }
}

VP_DESCRIBE(ElevatorPort, Component) {
  VP_FIELDS(_portDoor, doorPos);
  VP_OPERATIONS(OpenDoors, CloseDoors);
}

void ElevatorPort::OpenDoors() { GlobalCoroutineContainer::AddThread(C_MoveDoor(true), this); }

void ElevatorPort::CloseDoors() { GlobalCoroutineContainer::AddThread(C_MoveDoor(false), this); }

Routine ElevatorPort::C_MoveDoor(bool open) {
  if (open) {
    _portDoor->OpenIfNeeded();
  } else {
    _portDoor->CloseIfNeeded();
  }
  while (_portDoor->IsOpen()) co_yield Wait::NextFrame();
}

}  // namespace vp
