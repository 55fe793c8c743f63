/*
 * Shows a spinning hologram that grows when turned on, shrinks when turned off, and drifts towards
 * a place and size supplied by the goo-stealing sequence. Two routines handle the fades and move
 * the status along, while `EveryFrame` does the spinning and following whenever the status is not
 * `FullyOff`. They share the scale factor and spin fraction, and a single routine handle keeps the
 * fades from overlapping.
 */
#include "game/chapters/interior/zozivo_hologram_object.h"

#include "engine/math/quat.h"
#include "engine/scene/prelude.h"
#include "game/chapters/interior/zozivo/zozivo_goo_stealing_sequence.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

using Runner = GlobalCoroutineContainer;

}  // namespace

VP_DESCRIBE(ZozivoHologramObject, Component) {
  VP_FIELDS(_turnOnDuration, _turnOffDuration, _visualsParent,
            _rotationNormalizedSpeedDegreesPerSecond, _rotationMaxSpeed);
  VP_READOUT("status", self.GetStatus());
}

void ZozivoHologramObject::WhenStarted() {
  if (!_visualsParent) {
    Log::Error("_visualsParent is null for the ZozivoHologramObject");
    return;
  }
  _visualsParent->SetLocalScale(Vec3::Zero());
  _visualsParent->GetSceneObject()->SetActive(false);
}

// The sequence is stored before the fade starts, since `EveryFrame` asks it for the target size
// and position.
void ZozivoHologramObject::TurnOn(Ref<ZozivoGooStealingSequence> gooStealingSequence) {
  _zozivoGooStealingSequence = gooStealingSequence;
  turnRoutine.StopIfActive();
  turnRoutine = Runner::AddThread(C_TurnOn(), this);
}

void ZozivoHologramObject::TurnOff() {
  turnRoutine.StopIfActive();
  turnRoutine = Runner::AddThread(C_TurnOff(), this);
}

Routine ZozivoHologramObject::C_TurnOn() {
  _currentStatus = Status::TurningOn;
  _visualsParent->GetSceneObject()->SetActive(true);
  for (float elapsed = 0.0f; elapsed < _turnOnDuration; elapsed += Time::Delta()) {
    const float t = elapsed / _turnOnDuration;
    _rotationNormalizedSpeedDegreesPerSecond = t;
    // Scales by the followed size, so the hologram grows towards the right size even if the player
    // moves meanwhile. Halfway through, with a factor of 0.4, the scale is 0.2.
    _visualsParent->SetLocalScale(Vec3::Splat(t * _currentScaleFactor));
    co_yield Wait::NextFrame();
  }
  _currentStatus = Status::FullyOn;
  turnRoutine = nullptr;
}

Routine ZozivoHologramObject::C_TurnOff() {
  _currentStatus = Status::TurningOff;
  for (float elapsed = 0.0f; elapsed < _turnOffDuration; elapsed += Time::Delta()) {
    const float t = elapsed / _turnOffDuration;
    _rotationNormalizedSpeedDegreesPerSecond = 1.0f - t;
    _visualsParent->SetLocalScale(Vec3::Splat((1.0f - t) * _currentScaleFactor));
    co_yield Wait::NextFrame();
  }
  // Hidden only after shrinking, so the fade stays visible to its end.
  _visualsParent->GetSceneObject()->SetActive(false);
  _currentStatus = Status::FullyOff;
  turnRoutine = nullptr;
}

void ZozivoHologramObject::EveryFrame() {
  if (_currentStatus == Status::FullyOff || !_visualsParent) return;
  // The fraction eases the spin in and out with the fade: at 0.5, with a maximum of 90 and a 0.02
  // s frame, this frame turns 0.9 degrees.
  const float degrees =
      _rotationNormalizedSpeedDegreesPerSecond * Time::Delta() * _rotationMaxSpeed;
  _visualsParent->SetLocalRotation(_visualsParent->GetLocalRotation() *
                                   Quat::AngleAxis(degrees, Vec3::Up()));
  if (_zozivoGooStealingSequence) {
    _targetScaleFactor = _zozivoGooStealingSequence->GetSizeOfHologramFromDistance();
    _targetPosition = _zozivoGooStealingSequence->GetPositionBetweenZozivoEyeAndPlayerHead();
  } else {
    Log::Error("_zozivoGooStealingSequence is null");
  }
  // Each frame closes this share of the remaining gap, so movement is quick at first and then
  // settles.
  const float step = Time::Delta() * kFollowRate;
  _currentScaleFactor = Math::Lerp(_currentScaleFactor, _targetScaleFactor, step);
  _visualsParent->SetPosition(Lerp(_visualsParent->GetPosition(), _targetPosition, step));
  // During a fade the routines set the scale themselves; writing it here too would undo their
  // growing or shrinking.
  if (_currentStatus == Status::FullyOn) {
    _visualsParent->SetLocalScale(Vec3::Splat(_currentScaleFactor));
  }
}

}  // namespace vp
