#pragma once

#include <array>

#include "engine/math/curve.h"
#include "engine/scene/component.h"
#include "game/shell/input/haptics.h"

namespace vp {

/// A trigger volume that plays a train of pulses, once, on each hand that enters it.
class HapticsRegion final : public Component {
 public:
  /// All but `Standard` ask for full strength in two requests, to try out how requests add up.
  enum class BehaviorTestMode { Standard, LowFirst, HighFirst, DoubleMedium };

  static constexpr int MAX_ENTRANTS = 2;

  /// Starts the pattern in the first free slot, if there is one.
  void AddEntrant(IHapticsHandler& handler);
  void RemoveEntrant(IHapticsHandler& handler);

  /// The strength at a fraction of the pattern: silent in the first interval, felt in the second,
  /// and so on.
  float SampleAtFrac(float fraction) const;

 private:
  VP_DESCRIBED(HapticsRegion);

  void WhenTriggerEntered(Collider& other) override;
  void WhenTriggerExited(Collider& other) override;
  void EveryFrame() override;
  void Play(IHapticsHandler& handler, float fraction) const;

  Curve _highLevelCurve;
  float _hapticDuration = 0.0f;  // seconds
  Curve _spacingCurve;           // times the amplitude: an interval's width, as a fraction
  float _spacingAmplitude = 0.0f;
  bool _useSpacingNoise = false;
  float _xNoiseScale = 0.0f;
  float _yNoiseScale = 0.0f;
  BehaviorTestMode _behaviorTestMode = BehaviorTestMode::Standard;

  std::array<IHapticsHandler*, MAX_ENTRANTS> _hapticsHandlers{};
  std::array<float, MAX_ENTRANTS> _timers{};
};
VP_ENUM(HapticsRegion::BehaviorTestMode, Standard, LowFirst, HighFirst, DoubleMedium);

}  // namespace vp
