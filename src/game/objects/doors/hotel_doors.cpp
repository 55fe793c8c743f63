#include "game/objects/doors/hotel_doors.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

/// Degrees from the goal at which a swing jumps to it.
constexpr float kArrivalAngle = 1.0f;

}  // namespace

VP_DESCRIBE(LobbyDoorController, Component) {
  VP_FIELDS(_doorRoot, _doorOpenGoal, _doorClosedGoal, _doorSwingSpeed, _blockingCollider,
            _changeAreaRoot);
  VP_OPERATIONS(SetDoorState);
}

void LobbyDoorController::SetDoorState(bool isLocked) {
  _isLocked = isLocked;
  _blockingCollider->SetActive(isLocked);
  _changeAreaRoot->SetActive(!isLocked);
  if (_doorSwingRoutine.IsRunning()) return;
  _doorSwingRoutine = GlobalCoroutineContainer::AddThread(C_Swing(), this);
}

Quat LobbyDoorController::GetGoal() const {
  return (_isLocked ? _doorClosedGoal : _doorOpenGoal)->GetLocalRotation();
}

Routine LobbyDoorController::C_Swing() {
  // The goal is read anew after each wait, so a change of the lock is never missed.
  do {
    _doorRoot->SetLocalRotation(
        Lerp(_doorRoot->GetLocalRotation(), GetGoal(), Time::Delta() * _doorSwingSpeed));
    co_yield Wait::NextFrame();
  } while (Angle(_doorRoot->GetLocalRotation(), GetGoal()) > kArrivalAngle);
  _doorRoot->SetLocalRotation(GetGoal());
}

VP_DESCRIBE(RLDMergeHotelDoor, Component) {
  VP_FIELDS(_loadMergeHotelTrigger, _hotelClosedDoorObj, _hotelOpenDoorObj);
  VP_OPERATIONS(SetState);
}

void RLDMergeHotelDoor::SetState(bool isOpen) {
  _loadMergeHotelTrigger->SetActive(isOpen);
  _hotelOpenDoorObj->SetActive(isOpen);
  _hotelClosedDoorObj->SetActive(!isOpen);
}

}  // namespace vp
