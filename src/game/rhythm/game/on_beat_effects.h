#pragma once

#include <vector>

#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class VPRhythmGameManager;

/// Scenery that moves with the music: it follows chosen beat events of the rhythm game's effects,
/// within a range of chapters, and runs one short animation for each, cutting the last one short.
class AbstractOnBeatEffect : public Component {
 public:
  /// Remembers the rest pose.
  void Initialize();
  void CalibrateStartingPropertiesInternal();
  void TriggerEffect();
  void RegisterToEffectsController();

  bool TriggerOnLeftEffect = false;
  bool TriggerOnRightEffect = false;
  bool TriggerOnGameplayAudioStarted = false;
  bool TriggerOnPhraseIn = false;
  bool TriggerOnPhraseOut = false;
  bool TriggerOnOneBarIn = false;
  bool TriggerOnOneBarOut = false;
  bool TriggerOnHalfBarIn = false;
  bool TriggerOnHalfBarOut = false;
  bool TriggerOnQuarterBarIn = false;
  bool TriggerOnQuarterBarOut = false;
  bool TriggerOnEighthBarIn = false;
  bool TriggerOnEighthBarOut = false;
  bool TriggerOnSixteenthBarIn = false;
  bool TriggerOnSixteenthBarOut = false;
  int MinimumChapterToStart = 0;
  /// -1 for no upper limit.
  int MaximumChapterToEnd = -1;

  Ref<VPRhythmGameManager> Manager;
  bool IsRegisteredToEffectsController = false;
  bool IsCalibrated = false;

 protected:
  /// The base length of every animation, in seconds.
  static constexpr float kEffectSeconds = 0.46875f;

  virtual void CalibrateStartingProperties() = 0;
  virtual void ResetToStartingProperties() = 0;
  virtual Routine EffectCoroutine() = 0;

 private:
  VP_DESCRIBED(AbstractOnBeatEffect);

  void WhenStarted() override;
  void EveryFrame() override;
  void WhenDestroyed() override;
  Routine C_RunEffect();

  RoutineHandle effect;
  std::vector<Event<>*> subscribedEvents;
};

/// A pop of scale and place that settles back to rest.
class TransformOnBeatEffect final : public AbstractOnBeatEffect {
 protected:
  void CalibrateStartingProperties() override;
  void ResetToStartingProperties() override;
  Routine EffectCoroutine() override;

 private:
  VP_DESCRIBED(TransformOnBeatEffect);

  Vec3 _onPopLocalScaleMultiplier = Vec3::One();
  Vec3 _onPopLocalPositionDelta;
  Vec3 _startingLocalScale = Vec3::One();
  Vec3 _startingLocalPosition;
};

/// A turn by a fixed angle; the turns add up.
class RotateOnBeatEffect final : public AbstractOnBeatEffect {
 protected:
  void CalibrateStartingProperties() override;
  void ResetToStartingProperties() override {}
  Routine EffectCoroutine() override;

 private:
  VP_DESCRIBED(RotateOnBeatEffect);

  /// Euler degrees.
  Vec3 _angleToRotateEuler;
  bool bouncesBack = false;
  Quat _startingLocalRotation;
};

/// A toaster that squashes and throws its bread up.
class ToasterOnBeatEffect final : public AbstractOnBeatEffect {
 protected:
  void CalibrateStartingProperties() override;
  void ResetToStartingProperties() override;
  Routine EffectCoroutine() override;

 private:
  VP_DESCRIBED(ToasterOnBeatEffect);

  float _beatDuration = 1.0f;
  Vec3 _onPopToasterLocalScaleMultiplier = Vec3::One();
  Vec3 _onPopToasterLocalPositionDelta;
  float _onPopBreadLaunchHeight = 2.0f;
  Ref<Transform> _toasterTransform;
  Ref<Transform> _breadTransform;
  Vec3 _startingToasterLocalScale = Vec3::One();
  Vec3 _startingToasterLocalPosition;
  Vec3 _startingBreadLocalPosition;
};

}  // namespace vp
