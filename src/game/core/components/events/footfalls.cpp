/*
 * Reports the footfalls of a walker and drives the step of a foot. The listener raises its events
 * either directly from animation events or through the state setters, which filter out repeats.
 * The height driver turns its axis and probes the ground once per UpdateFoot call, so it moves
 * only as often as it is called.
 */
#include "game/core/components/events/footfalls.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(FootPlacementStateListener, Component) {
  VP_OPERATIONS(OnRightFootDown, OnRightFootUp, OnLeftFootDown, OnLeftFootUp, SetRightFootState,
                SetLeftFootState);
}

void FootPlacementStateListener::SetRightFootState(bool isDown) {
  if (isDown == _rightFootIsDown) return;
  (isDown ? _onRightFootDown : _onRightFootUp).Raise();
  _rightFootIsDown = isDown;
}

void FootPlacementStateListener::SetLeftFootState(bool isDown) {
  if (isDown == _leftFootIsDown) return;
  (isDown ? _onLeftFootDown : _onLeftFootUp).Raise();
  _leftFootIsDown = isDown;
}

VP_DESCRIBE(FootIkHeightDriver, Component) {
  VP_FIELDS(_partnerFoot, _stepAxis, _footGoal, _foot, _animationRoot, _controllerRoot,
            _groundStart, _groundEnd, _maxFootHeight, _stepCycle, _currentCycleTime);
  VP_OPERATIONS(UpdateFoot);
}

void FootIkHeightDriver::WhenWoken() { _layerMask = LayerMask::Named({"MechWalkable"}); }

void FootIkHeightDriver::UpdateFoot() {
  constexpr float kProbeLength = 2.0f;
  _currentCycleTime += Time::Delta();
  // Keeps the remainder so that the step does not drift: with a 1 s cycle, 1.03 becomes 0.03,
  // which is 10.8 degrees.
  if (_currentCycleTime >= _stepCycle) _currentCycleTime -= _stepCycle;
  _stepAxis->SetLocalRotation(
      Quat::AngleAxis(_currentCycleTime / _stepCycle * 360.0f, Vec3::Right()));

  const RayHit ground =
      Physics::Raycast({_footGoal->GetPosition(), Vec3::Down()}, kProbeLength, _layerMask);
  // Ground 0.3 m below the root gives -0.3, higher ground gives 0, and a drop of 1.5 m gives -1. A
  // miss keeps the last value.
  if (ground)
    groundOffset = Math::Clamp(ground.point.y - _controllerRoot->GetPosition().y, -1.0f, 0.0f);
}

}  // namespace vp
