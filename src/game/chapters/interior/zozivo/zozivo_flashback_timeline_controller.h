#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "game/chapters/interior/zozivo/base_zozivo_flashback_enabler.h"
#include "game/render/materials/vp_shader_variant_requester.h"

namespace vp {

class EnvironmentProperties;
class MaterialGroup;
class Renderer;
class TimelinePlayer;
class VPDialogueSource;
class VPHeadset;

/// Plays a flashback scene's timeline by hand while that scene's headset is the top one worn, and
/// pauses it otherwise. At the finish time it either ends the flashback's headset activities or
/// rewinds and plays again. It also drives the glitch on chosen parts of the scene and turns the
/// world black and white while rewinding.
class ZozivoFlashbackTimelineController final : public BaseZozivoFlashbackEnabler,
                                                public IVPShaderVariantRequesterBase {
 public:
  /// Seconds of timeline rewound per second.
  static constexpr float kRewindSpeed = 10.0f;
  /// Seconds for a full change to and from black and white.
  static constexpr float kBlackAndWhiteSeconds = 0.66f;

  /// Every live controller, in order of start.
  static inline std::vector<Ref<ZozivoFlashbackTimelineController>> Instances;

  // Each takes the value only while its flashback is the enabled one.
  float GetGlitchFxTimelineValueFlashback1() const { return _glitchFxTimelineValue; }
  float GetGlitchFxTimelineValueFlashback2() const { return _glitchFxTimelineValue; }
  float GetGlitchFxTimelineValueFlashback3() const { return _glitchFxTimelineValue; }
  float GetGlitchFxTimelineValueFlashback4() const { return _glitchFxTimelineValue; }
  void SetGlitchFxTimelineValueFlashback1(float value) { SetTimelineValueFor(1, value); }
  void SetGlitchFxTimelineValueFlashback2(float value) { SetTimelineValueFor(2, value); }
  void SetGlitchFxTimelineValueFlashback3(float value) { SetTimelineValueFor(3, value); }
  void SetGlitchFxTimelineValueFlashback4(float value) { SetTimelineValueFor(4, value); }

  /// 0..1: the largest of the timeline's, the kick-out's and the proximity's.
  float glitchFxOverallValue() const;
  void SetGlitchValue(float value);
  void LoopSequence();
  void CleanUp();

  std::vector<Ref<Renderer>> GetRenderers(int group) override;
  std::vector<VPFeatureCombination> GetFeatureCombinations(int group) override;

  float TimeWhenFinishedSequence1Seconds() const { return _timeWhenFinishedSequence1Seconds; }
  float TimeWhenFinishedSequence2Seconds() const { return _timeWhenFinishedSequence2Seconds; }
  float TimeWhenFinishedSequence3Seconds() const { return _timeWhenFinishedSequence3Seconds; }
  float TimeWhenFinishedSequence4Seconds() const { return _timeWhenFinishedSequence4Seconds; }

  bool IsTopHeadset() const { return _isTopHeadset; }
  bool IsRewinding() const { return _isRewinding; }
  float GetCurrentTimelineTime() const { return _currentTimelineTime; }
  float GetKickOutValue() const { return _glitchFxKickOutValue; }
  float GetBlackAndWhiteWeight() const { return _rewindBandWT; }
  const std::string& GetCurrentSequence() const { return _currentSequence; }

 private:
  VP_DESCRIBED(ZozivoFlashbackTimelineController);

  /// The fields of one flashback.
  struct PerFlashback {
    bool completes = false;
    bool loops = false;
    float finishTime = 0.0f;
    const std::vector<Ref<SceneObject>>* glitchRoots = nullptr;
    const std::vector<Ref<VPDialogueSource>>* loopDisabledSources = nullptr;
  };

  void WhenStarted() override;
  void WhenEnabled() override;
  void WhenDisabled() override;
  void EveryFrame() override;
  void AfterFrame() override;
  void WhenDestroyed() override;

  PerFlashback Current() const;
  void SetTimelineValueFor(int flashback, float value);
  void InitializeMaterialGroup();
  void OnTopHeadsetChanged(Ref<VPHeadset> newTop);
  void Activate();
  void Deactivate();
  void PopAllHeadsetsOrTryMarkHeadsetActivitiesCompleted();
  void BlendBlackAndWhite(EnvironmentProperties& inside, EnvironmentProperties& outside);
  Routine C_Rewind();

  Ref<TimelinePlayer> _playableDirector;
  /// Seconds of the kick-out ramp before the finish time.
  float _glitchOutDuration = 3.0f;
  bool _completesSequence1 = false;
  bool _loopsSequence1 = false;
  float _timeWhenFinishedSequence1Seconds = 0.0f;
  std::vector<Ref<SceneObject>> GlitchRootsFlashback1;
  std::vector<Ref<VPDialogueSource>> dgSourcesDisabledOnLoopSeq1;
  bool _completesSequence2 = false;
  bool _loopsSequence2 = false;
  float _timeWhenFinishedSequence2Seconds = 0.0f;
  std::vector<Ref<SceneObject>> GlitchRootsFlashback2;
  std::vector<Ref<VPDialogueSource>> dgSourcesDisabledOnLoopSeq2;
  bool _completesSequence3 = false;
  bool _loopsSequence3 = false;
  float _timeWhenFinishedSequence3Seconds = 0.0f;
  std::vector<Ref<SceneObject>> GlitchRootsFlashback3;
  std::vector<Ref<VPDialogueSource>> dgSourcesDisabledOnLoopSeq3;
  bool _completesSequence4 = false;
  bool _loopsSequence4 = false;
  float _timeWhenFinishedSequence4Seconds = 0.0f;
  std::vector<Ref<SceneObject>> GlitchRootsFlashback4;
  std::vector<Ref<VPDialogueSource>> dgSourcesDisabledOnLoopSeq4;

  std::shared_ptr<MaterialGroup> glitchMatGroup;
  std::vector<Ref<Renderer>> rootRs;
  bool _hasStarted = false;
  bool _isTopHeadset = false;
  bool _isRewinding = false;
  bool _isSubscribed = false;
  float _currentTimelineTime = 0.0f;
  std::string _currentSequence;
  std::string _originalSceneName;
  float _glitchFxTimelineValue = 0.0f;
  float _glitchFxKickOutValue = 0.0f;
  float _glitchFxProximityValue = 0.0f;
  float _rewindBandWT = 0.0f;
};

}  // namespace vp
