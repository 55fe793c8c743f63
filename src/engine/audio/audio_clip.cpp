/*
 * Holds decoded samples behind a shared pointer, filled by the constructor or on first need by
 * `MakeSamples`.
 */
#include "engine/audio/audio_clip.h"

#include "engine/audio/audio.h"
#include "engine/content/describe.h"

namespace vp {

VP_DESCRIBE(AudioClip, Asset) {}

// The check protects later divisions by both numbers.
AudioClip::AudioClip(SampleData decoded) {
  if (decoded.channels < 1 || decoded.sampleRate < 1) {
    Fail("A clip needs at least one channel and a sample rate above zero");
  }
  samples = std::make_shared<const SampleData>(std::move(decoded));
}

float AudioClip::GetLength() const {
  return static_cast<float>(static_cast<double>(GetSampleCount()) / GetSampleRate());
}

int AudioClip::GetSampleRate() const { return samples ? samples->sampleRate : Audio::kSampleRate; }

// An `offset` of -2 in stereo starts at index -4, so four zeros come first. The 64-bit index keeps
// a large offset from overflowing.
void AudioClip::ReadSamples(std::span<float> out, int offset) const {
  const SampleData& data = *GetSamples();
  int64_t index = int64_t{offset} * data.channels;
  for (float& value : out) {
    value = index >= 0 && index < std::ssize(data.values) ? data.values[index] : 0.0f;
    ++index;
  }
}

// `samples` is mutable so that this const getter can fill it.
const std::shared_ptr<const SampleData>& AudioClip::GetSamples() const {
  if (!samples) samples = std::make_shared<const SampleData>(MakeSamples());
  return samples;
}

}  // namespace vp
