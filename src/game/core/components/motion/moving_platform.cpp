/*
 * Chooses its goal afresh each frame, so a change of `_isMoving` midway turns the platform round
 * from where it stands. The way back leads to the world position recorded at the start.
 */
#include "game/core/components/motion/moving_platform.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(MovingPlatform, Component) { VP_FIELDS(_targetTransform, _speed, _isMoving); }

void MovingPlatform::WhenStarted() { _originalPosition = GetTransform()->GetPosition(); }

void MovingPlatform::EveryFrame() {
  const Vec3 goal = _isMoving ? _targetTransform->GetPosition() : _originalPosition;
  GetTransform()->SetPosition(
      MoveTowards(GetTransform()->GetPosition(), goal, _speed * Time::Delta()));
}

}  // namespace vp
