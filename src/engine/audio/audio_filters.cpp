/*
 * Rewrites a sound's interleaved samples in place, one `Process` for each kind of filter.
 * `GetSettingsKey` hashes the same settings that `Process` reads, so a setting added to one
 * belongs in the other too.
 */
#include "engine/audio/audio_filters.h"

#include "engine/audio/biquad.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

// Multiplying before each addition makes the order count, so swapping two settings gives another
// key.
size_t KeyOf(std::initializer_list<float> settings) {
  size_t key = 0;
  for (float setting : settings) key = key * 31 + std::hash<float>{}(setting);
  return key;
}

}  // namespace

VP_DESCRIBE(AudioFilter, Component) {}

VP_DESCRIBE(AudioHighPassFilter, AudioFilter) { VP_FIELDS(cutoff); }

void AudioHighPassFilter::Process(SampleData& sound) const {
  for (int channel = 0; channel < sound.channels; ++channel) {
    // A biquad remembers earlier samples, so each channel starts with its own.
    Biquad filter;
    filter.Tune(Biquad::Pass::High, cutoff, sound.sampleRate);
    for (size_t i = channel; i < sound.values.size(); i += sound.channels) {
      sound.values[i] = filter.Filter(sound.values[i]);
    }
  }
}

size_t AudioHighPassFilter::GetSettingsKey() const { return KeyOf({cutoff}); }

VP_DESCRIBE(AudioDistortionFilter, AudioFilter) { VP_FIELDS(level); }

void AudioDistortionFilter::Process(SampleData& sound) const {
  constexpr float kMaxLevel = 0.99f;
  const float clamped = Math::Clamp(level, 0.0f, kMaxLevel);
  const float drive = 2.0f * clamped / (1.0f - clamped);
  for (float& value : sound.values) {
    value = (1.0f + drive) * value / (1.0f + drive * Math::Abs(value));
  }
}

size_t AudioDistortionFilter::GetSettingsKey() const { return KeyOf({level}); }

VP_DESCRIBE(AudioChorusFilter, AudioFilter) { VP_FIELDS(wetMix, delay, rate, depth); }

void AudioChorusFilter::Process(SampleData& sound) const {
  // The delayed copy must come from the untouched sound, as earlier frames are already
  // overwritten.
  const std::vector<float> dry = sound.values;
  const int frames = sound.GetFrameCount();
  const double swayPerFrame = Math::kTwoPi * rate / sound.sampleRate;
  for (int frame = 0; frame < frames; ++frame) {
    // With the defaults at 48000 Hz the lag is 1920 frames, swaying between 1728 and 2112.
    const double lag = delay * sound.sampleRate * (1.0 + depth * std::sin(swayPerFrame * frame));
    const double from = frame - lag;
    // The last frame is left out because the interpolation also reads the one after.
    const bool isInside = from >= 0.0 && from < frames - 1;
    for (int channel = 0; channel < sound.channels; ++channel) {
      float copy = 0.0f;
      if (isInside) {
        const size_t index = static_cast<size_t>(from) * sound.channels + channel;
        copy = Math::Lerp(dry[index], dry[index + sound.channels], from - std::floor(from));
      }
      float& value = sound.values[static_cast<size_t>(frame) * sound.channels + channel];
      value = Math::Lerp(value, copy, wetMix);
    }
  }
}

size_t AudioChorusFilter::GetSettingsKey() const { return KeyOf({wetMix, delay, rate, depth}); }

}  // namespace vp
