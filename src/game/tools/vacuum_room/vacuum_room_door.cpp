/*
 * Slides a door down to open and up to close, along its local Y. ToggleDoor flips the goal and
 * replaces the running C_Move, which feeds eased amounts to SetDoorOpenAmount; _openAmt keeps the
 * last amount, so a new move starts from there.
 */
#include "game/tools/vacuum_room/vacuum_room_door.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(VacuumRoomDoor, Component) {
  VP_FIELDS(doorSFX, StateChangeCurve, StateChangeDuration, animationYDispalcement);
  VP_OPERATIONS(ToggleDoor, SetDoorOpenAmount);
}

void VacuumRoomDoor::WhenWoken() { _doorClosedY = GetTransform()->GetLocalPosition().y; }

void VacuumRoomDoor::ToggleDoor() {
  _doorOpen = !_doorOpen;
  currStateRoutine.StopIfActive();
  currStateRoutine = GlobalCoroutineContainer::AddThread(C_Move(), this);
  doorSFX->PlayOnSelf();
}

void VacuumRoomDoor::SetDoorOpenAmount(float amount) {
  _openAmt = amount;
  Transform& door = *GetTransform();
  door.SetLocalPosition(
      door.GetLocalPosition().WithY(_doorClosedY - animationYDispalcement * amount));
}

Routine VacuumRoomDoor::C_Move() {
  constexpr float kArrived = 0.001f;
  const float start = _openAmt;
  const float target = _doorOpen ? 1.0f : 0.0f;
  if (Math::Abs(target - start) <= kArrived) co_return;

  // A partial way takes its share of the time: closing from 0.25 with a StateChangeDuration of 2 s
  // takes 0.5 s.
  const float duration = Math::Abs(target - start) * StateChangeDuration;
  for (float elapsed = 0.0f; elapsed < duration;) {
    elapsed += Time::Delta();
    SetDoorOpenAmount(
        Math::Lerp(start, target, StateChangeCurve.Evaluate(Math::Clamp01(elapsed / duration))));
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
