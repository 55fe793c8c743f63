#pragma once

#include <vector>

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class Collider;

/// Carries the glitch strengths that the flashback timelines animate to the timeline controllers.
class ZozivoGlitchFxTimelineRouter final : public Component {
 public:
  float EffectStrengthFlashback1 = 0.0f;
  float EffectStrengthFlashback2 = 0.0f;
  float EffectStrengthFlashback3 = 0.0f;
  float EffectStrengthFlashback4 = 0.0f;

 private:
  VP_DESCRIBED(ZozivoGlitchFxTimelineRouter);

  void EveryFrame() override;
};

/// Glitches the flashback as the player's head comes near its collider.
class ZozivoGlitchFxProximityController final : public Component {
 public:
  /// Every live one that found its collider.
  static inline std::vector<Ref<ZozivoGlitchFxProximityController>> Instances;

  /// The strongest of them all; 0 without any.
  static float ProximityEffectStrength();
  float EffectStrength() const { return _effectStrength; }

 private:
  VP_DESCRIBED(ZozivoGlitchFxProximityController);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;

  float _effectStrength = 0.0f;
  /// Metres within which the effect begins.
  float _effectDistance = 2.0f;
  /// Over the share of that distance, 0 at the collider.
  Curve _effectCurve = Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  Ref<Collider> _collider;
};

}  // namespace vp
