#pragma once

#include <vector>

#include "game/rhythm/game/vp_rhythm_game_effects_controller.h"

namespace vp {

class EnvironmentProperties;
class ParticleSystem;

/// What the three stages' effects share: wind streaks that follow the scroll speed, environment
/// colours that cycle through hues or blend toward the active biome, the biomes and debris fields
/// with their colour sets, and roommates that dance to the beat. Each stage picks what it uses.
class RhythmStageEffectsController : public VPRhythmGameEffectsController {
 public:
  static constexpr float HueJumpFraction = 0.333f;

  /// Runs the wind for the song's length, in seconds.
  void InitializeWindParticles(float duration);
  /// Metres a second along the lane.
  void SetWindParticleSpeed(float newSpeed);
  /// Takes the hue of the far apex colour and starts cycling from it.
  void StartCycleColors();
  /// The colours then blend toward the biome's set.
  void StopCycleColors();
  void JumpColors();
  /// Steps each of the biome, debris and colour-set lists on by one, wrapping round.
  void CycleBiome();
  void SetActiveBiome();
  /// A copy of the set on a new object under the controller, named after the source with "_obj".
  Ref<EnvironmentProperties> DeepCopyEnvironmentProperties(const EnvironmentProperties& source);

  /// In [0, 1): a value outside is stored modulo 1.
  float Hue() const { return _hue; }
  void SetHue(float hue);
  float HueShift() const { return _hueShift; }
  void SetHueShift(float hueShift);

 protected:
  /// One frame of the hue cycle on the set.
  void CycleColors(EnvironmentProperties& properties);
  /// Cycles while cycling is on, and otherwise approaches the biome's set.
  void UpdateColors(Ref<EnvironmentProperties> properties);
  void Dance();

  float _timeToIncreaseSatAndValueSeconds = 60.0f;
  float _huePeriodSeconds = 60.0f;
  float _hueShiftPeriodSeconds = 19.098593f;
  Ref<ParticleSystem> _windParticles;
  Ref<EnvironmentProperties> _startingRoomProperties;
  Ref<EnvironmentProperties> _effectiveRoomProperties;
  std::vector<Ref<Transform>> _biomesList;
  std::vector<Ref<Transform>> _debrisFields;
  std::vector<Ref<EnvironmentProperties>> _biomesProperties;
  int _activeBiomeIndex = 0;
  int _activeDebrisIndex = 0;
  int _activeEPIndex = 0;
  Ref<EnvironmentProperties> targetEP;
  std::vector<Ref<Transform>> _dancingRoommates;
  float _hue = 0.0f;
  float _hueShift = 0.0f;
  bool _colorCycleOn = false;

 private:
  VP_DESCRIBED(RhythmStageEffectsController);
};

}  // namespace vp
