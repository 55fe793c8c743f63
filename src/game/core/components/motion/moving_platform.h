#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// Travels to its target while it is switched on, and back to where it started while it is not.
class MovingPlatform final : public Component {
 public:
  bool _isMoving = false;

 private:
  VP_DESCRIBED(MovingPlatform);

  void WhenStarted() override;
  void EveryFrame() override;

  Ref<Transform> _targetTransform;
  float _speed = 0.0f;  // metres a second
  Vec3 _originalPosition;
};

}  // namespace vp
