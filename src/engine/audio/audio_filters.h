#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace vp {

/// While enabled, colours what the sources on its object play, in the order of the components.
/// The whole clip is filtered anew whenever a setting changes, so do not animate one.
class AudioFilter : public Component {
 public:
  virtual void Process(SampleData& sound) const = 0;
  /// Differs whenever the settings do.
  virtual size_t GetSettingsKey() const = 0;

 private:
  VP_DESCRIBED(AudioFilter);
};

class AudioHighPassFilter final : public AudioFilter {
 public:
  void Process(SampleData& sound) const override;
  size_t GetSettingsKey() const override;

  /// In Hz.
  float cutoff = 5000.0f;

 private:
  VP_DESCRIBED(AudioHighPassFilter);
};

class AudioDistortionFilter final : public AudioFilter {
 public:
  void Process(SampleData& sound) const override;
  size_t GetSettingsKey() const override;

  /// 0 is clean and 1 all but square.
  float level = 0.5f;

 private:
  VP_DESCRIBED(AudioDistortionFilter);
};

/// Mixes in a copy of the sound whose delay sways.
class AudioChorusFilter final : public AudioFilter {
 public:
  void Process(SampleData& sound) const override;
  size_t GetSettingsKey() const override;

  /// The copy's share, 0..1.
  float wetMix = 0.5f;
  /// In seconds.
  float delay = 0.04f;
  /// Sways a second, and the share of the delay that they span.
  float rate = 0.8f;
  float depth = 0.1f;

 private:
  VP_DESCRIBED(AudioChorusFilter);
};

}  // namespace vp
