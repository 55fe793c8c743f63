#pragma once

#include "engine/scene/transform.h"

namespace vp {

/// A mechanical head: one root turns and another tilts toward a transform, each within limits.
class MechAttentionController final : public Component {
 public:
  /// Without one it returns to rest.
  void SetTarget(Ref<Transform> target) { _target = target; }
  void UpdateAttention();
  void SetRotationGoals();

 private:
  VP_DESCRIBED(MechAttentionController);

  void EveryFrame() override { UpdateAttention(); }

  Ref<Transform> _turnRoot;
  Ref<Transform> _tiltRoot;
  float _baseTurnSpeed = 10.0f;
  float _baseTiltSpeed = 10.0f;
  float _maxTurn = 30.0f;  // degrees to either side
  float _maxTilt = 15.0f;
  Ref<Transform> _target;

  Quat _goalTiltRotation;
  Quat _goalTurnRotation;
};

}  // namespace vp
