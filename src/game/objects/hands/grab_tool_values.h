#pragma once

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

/// Publishes, when it starts, the curves and durations (seconds) that both mind hands share.
class GrabToolValues final : public Component {
 public:
  /// The scale of a beam's ring, and its place along the beam, over its phase.
  static inline Curve fxCurve;
  static inline Curve ringPosCurve;

  static inline float strongSnapFinishDur = 0.0f;
  static inline Curve strongSnapFinishCurve;
  static inline float weakSnapFinishDur = 0.0f;
  static inline Curve weakSnapFinishCurve;
  static inline Curve resnapFinishCurve;
  static inline float quickResnapDur = 0.0f;
  static inline float slowResnapDur = 0.0f;
  static inline float postSnapHoldDur = 0.0f;

 private:
  VP_DESCRIBED(GrabToolValues);

  void WhenStarted() override;

  Curve ringCurve;
  Curve ringPositionCurve;
  float StrongSnapFinishDur = 0.0f;
  Curve StrongSnapFinishCurve;
  float WeakSnapFinishDur = 0.0f;
  Curve WeakSnapFinishCurve;
  Curve ResnapFinishCurve;
  float QuickResnapDur = 0.0f;
  float SlowResnapDur = 0.0f;
  float PostSnapHoldDur = 0.0f;
};

}  // namespace vp
