#pragma once

#include "game/enemies/robots/turret/owl_eye_base.h"

namespace vp {

/// The owl turret's face: the eye with two ears that ease to each look's angles. Looks expire on
/// the pause-friendly clock.
class OwlFace final : public OwlEyeBase {
 private:
  VP_DESCRIBED(OwlFace);

  float Now() const override;
  void SetEarTargets(EarAngles angles, bool atOnce) override;
  void EaseEars(float t) override;

  Ref<Transform> leftEar;
  Ref<Transform> rightEar;
  Quat leftEarTargetRot;
  Quat rightEarTargetRot;
};

}  // namespace vp
