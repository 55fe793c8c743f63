#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

/// The flying headset's sonar: a sweep over what lies in front of its emitter. It only writes
/// global shader values and a keyword.
class SonarFXManager final : public Component {
 public:
  static constexpr char SonarShaderKeyword[] = "SONAR";
  /// The reach of the manager that woke last.
  static inline float SonarMaxDistance = 0.0f;

  float sonarMaxDistance = 5.0f;
  float sonarSectionWidth = 0.25f;
  float sonarSpeed = 0.5f;  ///< Progress per second.

  /// Starts afresh from where the target is now. The sweep does not follow it.
  void BeginPulse(Ref<Transform> pulseTarget);
  /// The seconds from the start of the last sweep until it passes the point. False, with 0, for a
  /// point that is out of reach or not in front of the emitter as that faces now.
  bool GetDelayForPosition(Vec3 position, float& delay) const;
  void ResetGlobalVars();

 private:
  VP_DESCRIBED(SonarFXManager);

  void WhenWoken() override { SonarMaxDistance = sonarMaxDistance; }
  void WhenDisabled() override { ResetGlobalVars(); }
  void WhenDestroyed() override { ResetGlobalVars(); }
  void AfterFrame() override;

  Vec4 _sonarSource;
  float _currentSonarT = 0.0f;  // 0..1
  bool _isSonarActive = false;
  Ref<Transform> transformToFollow;
};

}  // namespace vp
