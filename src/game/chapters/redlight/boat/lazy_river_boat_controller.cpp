/*
 * Moves the boat in two phases: C_JoinSpline sails it straight to the nearest point of the river's
 * spline, then EveryFrame eases it after the spline walker. Both phases take their pace from
 * Speed(), so a change made by ChangeBoatSpeed shows at once in either. A checkpoint holds the
 * walker's progress and the speed modifier, and the boat's pose is derived from the walker on
 * loading.
 */
#include "game/chapters/redlight/boat/lazy_river_boat_controller.h"

#include <algorithm>

#include "engine/math/quat.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/bezier_walkers.h"

namespace vp {

VP_DESCRIBE(LazyRiverBoatController::Checkpoint) { VP_FIELDS(WalkerT, MovementSpeedMod); }

VP_DESCRIBE(LazyRiverBoatController, Component) {
  VP_FIELDS(_riverSpline, _walker, _waterAudio, _baseMovementSpeed, _startingModifier,
            _movementSpeedModifier, _posLerpCatchup, _rotLerpCatchup);
  VP_OPERATIONS(JoinSpline, ChangeBoatSpeed, PlayWaterAudio, StopWaterAudio);
  VP_READOUT("hasJoinedSpline", self.HasJoinedSpline());
  VP_READOUT("movementSpeedModifier", self.GetMovementSpeedModifier());
}

VP_DESCRIBE(ChangeBoatSpeedAction, Component) {
  VP_FIELDS(_boat, _speedModifier, _changeDuration);
  VP_OPERATIONS(ChangeSpeed);
}

void LazyRiverBoatController::WhenWoken() {
  _boatRoot = GetTransform();
  // Replaces whatever modifier was set on the component, so a ride begins at the starting one.
  _movementSpeedModifier = _startingModifier;
}

void LazyRiverBoatController::WhenStarted() {
  // The walker stays inactive until C_JoinSpline places it on the spline.
  if (_walker) _walker->GetSceneObject()->SetActive(false);
}

void LazyRiverBoatController::JoinSpline() {
  GlobalCoroutineContainer::AddThread(C_JoinSpline(), this);
}

Routine LazyRiverBoatController::C_JoinSpline() {
  float joinT = 0.0f;
  // Found once, from where the boat is when the routine begins; joinT is the same point as the
  // walker's progress along the spline.
  const Vec3 joinAt =
      _riverSpline->FindNearestPointTo(_boatRoot->GetPosition(), &joinT, k_nearestPointAccuracy);
  while (true) {
    const Vec3 here = _boatRoot->GetPosition();
    if (Distance(here, joinAt) <= k_joinDistance) {
      _walker->GetSceneObject()->SetActive(true);
      // The walker takes over the boat's pose and the progress of the join point, at most
      // k_joinDistance away, so that the boat does not leap when it begins to follow.
      _walker->GetTransform()->SetPose(here, _boatRoot->GetRotation());
      _walker->SetNormalizedT(joinT);
      _walker->speed = Speed();
      _hasJoinedSpline = true;
      co_return;
    }
    // The speed is read anew each frame. At zero speed the boat stays put and the loop waits for
    // the modifier to rise.
    _boatRoot->SetPosition(MoveTowards(here, joinAt, Speed() * Time::Delta()));
    co_yield Wait::NextFrame();
  }
}

void LazyRiverBoatController::EveryFrame() {
  if (!_hasJoinedSpline) return;
  _walker->speed = Speed();
  const Ref<Transform> walker = _walker->GetTransform();
  // The share of the gap closed in this frame: with a catch-up of 5, a frame of 0.02 s closes a
  // tenth. The cap at 1 keeps a long frame, such as 0.25 s giving 1.25, from overshooting the
  // walker.
  const float posT = std::min(Time::Delta() * _posLerpCatchup, 1.0f);
  const float rotT = std::min(Time::Delta() * _rotLerpCatchup, 1.0f);
  _boatRoot->SetPosition(Lerp(_boatRoot->GetPosition(), walker->GetPosition(), posT));
  _boatRoot->SetRotation(Lerp(_boatRoot->GetRotation(), walker->GetRotation(), rotT));
}

void LazyRiverBoatController::ChangeBoatSpeed(float toValue, float changeDuration) {
  // Two changes at once would both write the modifier. The new one starts from the value that the
  // stopped one had reached.
  _speedChangeRoutine.StopIfActive();
  _speedChangeRoutine =
      GlobalCoroutineContainer::AddThread(C_ChangeSpeed(toValue, changeDuration), this);
}

Routine LazyRiverBoatController::C_ChangeSpeed(float toValue, float changeDuration) {
  const float start = _movementSpeedModifier;
  float timer = 0.0f;
  while (timer <= changeDuration) {
    timer += Time::Delta();
    // From 1 to 2 over two seconds, the modifier is 1.25 after half a second. A duration of zero
    // gives t = 1 in the first pass, so the target is reached at once.
    const float t = changeDuration > 0.0f ? std::min(timer / changeDuration, 1.0f) : 1.0f;
    _movementSpeedModifier = start + (toValue - start) * t;
    co_yield Wait::NextFrame();
  }
  // With a negative duration the loop never runs, and this line alone sets the value.
  _movementSpeedModifier = toValue;
}

void LazyRiverBoatController::PlayWaterAudio(float fadeInTime) {
  if (_waterAudio) _waterAudio->PlayOnSelf(fadeInTime);
}

void LazyRiverBoatController::StopWaterAudio(float fadeOutTime) {
  if (_waterAudio) _waterAudio->Stop(fadeOutTime);
}

LazyRiverBoatController::Checkpoint LazyRiverBoatController::GetCheckpoint() const {
  return {_walker ? _walker->GetNormalizedT() : 0.0f, _movementSpeedModifier};
}

void LazyRiverBoatController::LoadCheckpoint(const Checkpoint& checkpoint) {
  // A change still running would overwrite the restored modifier on its next frame.
  _speedChangeRoutine.StopIfActive();
  _speedChangeRoutine = {};
  _walker->SetProgressAndTransform(checkpoint.WalkerT);
  _movementSpeedModifier = checkpoint.MovementSpeedMod;
  const Ref<Transform> walker = _walker->GetTransform();
  // Puts the boat right on the walker instead of letting it ease there from its old place.
  _boatRoot->SetPose(walker->GetPosition(), walker->GetRotation());
}

void ChangeBoatSpeedAction::ChangeSpeed() {
  if (_boat) _boat->ChangeBoatSpeed(_speedModifier, _changeDuration);
}

}  // namespace vp
