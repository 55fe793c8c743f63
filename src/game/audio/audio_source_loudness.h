#pragma once

#include <optional>

#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace vp {

class AudioSource;
class VPAudioEvent;
class VPDialogueSource;

/// Measures how loud a speaker's line, a sound event or a plain source is, as a smoothed mean
/// amplitude, for things that move with a sound.
class AudioSourceLoudness final : public Component {
 public:
  enum class SampleMode {
    ClipData,      ///< The clip's samples, a little ahead of the play position.
    SourceOutput,  ///< What the source has just put out.
  };

  float GetFilteredLoudness() const { return loudnessFilter.Evaluate(lerpLoudness); }

  /// Replaced every frame while there is a dialogue source or a sound event to measure.
  Ref<AudioSource> audioSource;
  Ref<VPDialogueSource> dialogueSource;
  Ref<VPAudioEvent> audioEvent;
  SampleMode Mode = SampleMode::SourceOutput;
  // In samples.
  int clipModeSampleDataLength = 128;
  int clipModeSampleOffset = 7000;
  int sourceModeSampleDataLength = 128;
  /// Scaled seconds between readings.
  float updateStep = 0.06f;
  /// Otherwise a quiet source reads as it would at full volume.
  bool AccountForSourceVolume = false;
  Curve loudnessFilter = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  /// Has no effect: the smoothing has a fixed rate.
  float InterpolationSpeed = 13.0f;
  /// While set, replaces the readings.
  std::optional<float> OverrideLoudness;
  /// The smoothed value, before the filter.
  float lerpLoudness = 0.0f;

 private:
  VP_DESCRIBED(AudioSourceLoudness);

  void WhenWoken() override;
  void EveryFrame() override;

  void ChooseSource();
  float ReadOutput(const AudioSource& source);
  float ReadClip(const AudioSource& source);

  float currentUpdateTime = 0.0f;
  std::vector<float> clipSampleData;
  std::vector<float> sourceSampleData;
  float targetLoudness = 0.0f;
};
VP_ENUM(AudioSourceLoudness::SampleMode, ClipData, SourceOutput);

}  // namespace vp
