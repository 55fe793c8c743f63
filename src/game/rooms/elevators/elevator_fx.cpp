/*
 * Makes a cab seem to travel by crossfading an idle and a moving sound and running lights past it.
 * The controller keeps one flag for its state and passes changes on to its cyclers, each of which
 * owns a looping routine that has to be stopped from outside.
 */
#include "game/rooms/elevators/elevator_fx.h"

#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(ElevatorLightCycler, Component) {
  VP_FIELDS(_lightRoot, _topGoal, _bottomGoal, _cycleDuration);
  VP_OPERATIONS(SetMoving, SetStopped);
}

void ElevatorLightCycler::SetMoving(bool isMovingUp) {
  // Without this, an earlier cycle would go on and two routines would move the same light.
  _activeRoutine.StopIfActive();
  _lightRoot->GetSceneObject()->SetActive(true);
  _activeRoutine = GlobalCoroutineContainer::AddThread(
      isMovingUp ? C_Cycle(_topGoal, _bottomGoal) : C_Cycle(_bottomGoal, _topGoal), this);
}

void ElevatorLightCycler::SetStopped() {
  _activeRoutine.StopIfActive();
  _lightRoot->GetSceneObject()->SetActive(false);
}

Routine ElevatorLightCycler::C_Cycle(Ref<Transform> from, Ref<Transform> to) {
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    // Starts over at 0 and drops the remainder: with a cycle of 2 s, an elapsed 2.01 s puts the
    // light back exactly at its start.
    if (elapsed >= _cycleDuration) elapsed = 0.0f;
    const float share = Math::InverseLerp(0.0f, _cycleDuration, elapsed);
    _lightRoot->SetPosition(Lerp(from->GetPosition(), to->GetPosition(), share));
    co_yield Wait::NextFrame();
  }
}

VP_DESCRIBE(ElevatorFxController, Component) {
  VP_FIELDS(_idleAudio, _movingAudio, _settlingAudio, _doorsOpening, _doorsClosing, _doorOpenDing,
            _cyclers, _fadeDuration);
  VP_OPERATIONS(PlayDoorsOpening, PlayDoorsClosing, SetMoving, SetIdle, SettleRoutine);
}

// Disabling stops both sounds but keeps the flag, so enabling can resume the one that fits.
void ElevatorFxController::WhenEnabled() { (_isMoving ? _movingAudio : _idleAudio)->PlayOnSelf(); }

void ElevatorFxController::WhenDisabled() {
  _idleAudio->Stop();
  _movingAudio->Stop();
}

void ElevatorFxController::PlayDoorsOpening() {
  _doorsOpening->PlayOnSelf();
  _doorOpenDing->PlayOnSelf();
}

void ElevatorFxController::PlayDoorsClosing() { _doorsClosing->PlayOnSelf(); }

void ElevatorFxController::SetMoving(bool isGoingUp) {
  // The exchange returns the old state. A second call while moving ends here, so a new direction
  // takes effect only after SetIdle.
  if (std::exchange(_isMoving, true)) return;
  _idleAudio->Stop(_fadeDuration);
  _movingAudio->PlayOnSelf(_fadeDuration);
  for (Ref<ElevatorLightCycler> cycler : _cyclers) cycler->SetMoving(isGoingUp);
}

void ElevatorFxController::SetIdle() {
  if (!std::exchange(_isMoving, false)) return;
  for (Ref<ElevatorLightCycler> cycler : _cyclers) cycler->SetStopped();
  _idleAudio->PlayOnSelf(_fadeDuration);
  _movingAudio->Stop(_fadeDuration);
}

RoutineHandle ElevatorFxController::SettleRoutine() {
  return GlobalCoroutineContainer::AddThread(C_Settle(), this);
}

Routine ElevatorFxController::C_Settle() {
  SetIdle();
  _settlingAudio->PlayOnSelf();
  co_return;
}

VP_DESCRIBE(ElevatorMovementFx, Component) {
  VP_FIELDS(_isInMotion, _isGoingUp);
  VP_OPERATIONS(SetDirection, SetIsInMotion);
}

}  // namespace vp
