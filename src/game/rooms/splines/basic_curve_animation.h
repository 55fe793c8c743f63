#pragma once

#include <functional>

#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// Flies its object to a target along a straight line that a curve bends.
class BasicCurveAnimation final : public Component {
 public:
  using TaskFinished = std::function<void(bool)>;

  /// A zero `from` means where the object is. The target may move during the `lerpTime` seconds.
  void StartCurveAnimation(Ref<Transform> target, Vec3 from, TaskFinished taskFinished,
                           float lerpTime);

 private:
  VP_DESCRIBED(BasicCurveAnimation);

  Routine C_Fly(Ref<Transform> target, Vec3 from, TaskFinished taskFinished, float lerpTime);

  Curve lerpCurve;  // the weight of the offset over the flight
  float elapsedTime = 0.0f;
  Vec3 _offSetMovement;
};

}  // namespace vp
