/*
 * Makes a mono clip from a list of notes, played one after another in equal shares of its length
 * by a single oscillator. WhenLoaded checks the settings, and MakeSamples shapes each note with
 * its own glide, attack, release and tremolo.
 */
#include "engine/audio/synth_clip.h"

#include "engine/audio/audio.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/scene/application.h"

namespace vp {
namespace {

constexpr float kMaxLength = 600.0f;
// Half the sample rate is the highest pitch that samples can carry. The cap also keeps each phase
// step to 0.5, so that subtracting 1 once is enough to wrap it.
constexpr double kHighestFrequency = Audio::kSampleRate / 2;

/// Keeps the phase across notes, so that they join without a click.
class Oscillator {
 public:
  float Next(SynthClip::Wave wave, double frequency) {
    const float value = ValueOf(wave);
    phase += std::fmin(frequency, kHighestFrequency) / Audio::kSampleRate;
    if (phase >= 1.0) {
      phase -= 1.0;
      // Noise slides to a new random level once a period, so the frequency sets how fast it
      // changes. The fixed seed makes it the same each time.
      noiseFrom = std::exchange(noiseTo, random.Range(-1.0f, 1.0f));
    }
    return value;
  }

 private:
  float ValueOf(SynthClip::Wave wave) const {
    const float t = static_cast<float>(phase);
    switch (wave) {
      case SynthClip::Wave::Sine:
        return Math::Sin(t * Math::kTwoPi);
      case SynthClip::Wave::Triangle:
        // Starts at 0 like the sine: t = 0.25 gives 1 and t = 0.75 gives -1.
        return Math::PingPong(4.0f * t + 1.0f, 2.0f) - 1.0f;
      case SynthClip::Wave::Square:
        return t < 0.5f ? 1.0f : -1.0f;
      case SynthClip::Wave::Saw:
        return t < 0.5f ? 2.0f * t : 2.0f * t - 2.0f;
      case SynthClip::Wave::Noise:
        return Math::Lerp(noiseFrom, noiseTo, t);
    }
    return 0.0f;
  }

  double phase = 0.0;
  RandomStream random{1};
  float noiseFrom = 0.0f;
  float noiseTo = 1.0f;
};

float Ramp(float time, float duration) {
  return duration > 0.0f ? Math::Clamp01(time / duration) : 1.0f;
}

}  // namespace

VP_DESCRIBE(SynthClip, AudioClip) {
  VP_FIELDS(wave, length, frequency, glide, notes, volume, attack, release, tremolo);
}

int SynthClip::GetSampleCount() const {
  return Math::RoundToInt(Math::Clamp(length, 0.0f, kMaxLength) * Audio::kSampleRate);
}

int SynthClip::GetSampleRate() const { return Audio::kSampleRate; }

void SynthClip::WhenLoaded() {
  // Written as a negated range so that NaN fails too.
  if (!(length > 0.0f && length <= kMaxLength)) {
    Fail("\"length\" must be above 0 and at most {} seconds", kMaxLength);
  }
  if (!(frequency > 0.0f)) Fail("\"frequency\" must be above 0");
  if (!(volume >= 0.0f && volume <= 1.0f)) Fail("\"volume\" must be from 0 to 1");
  // A headless run hears nothing, and pays only for the clips whose samples it reads.
  if (!Application::GetSetup().isHeadless) GetSamples();
}

SampleData SynthClip::MakeSamples() const {
  SampleData data{1, Audio::kSampleRate, std::vector<float>(GetSampleCount())};
  const size_t noteCount = Math::Max(notes.size(), size_t{1});
  Oscillator oscillator;
  for (size_t note = 0; note < noteCount; ++note) {
    // Multiplying before dividing leaves no gaps: 10 samples in 3 notes split at 0, 3, 6 and 10.
    const size_t begin = data.values.size() * note / noteCount;
    const size_t end = data.values.size() * (note + 1) / noteCount;
    const float duration = static_cast<float>(end - begin) / Audio::kSampleRate;
    // Notes and glide are in semitones. A glide of 12 doubles the pitch over the note, in equal
    // ratios per sample.
    const double glideStep = std::exp2(glide / 12.0 / static_cast<double>(end - begin));
    double hertz = frequency * std::exp2((notes.empty() ? 0.0f : notes[note]) / 12.0);
    for (size_t i = begin; i < end; ++i, hertz *= glideStep) {
      const float time = static_cast<float>(i - begin) / Audio::kSampleRate;
      float level = volume * Ramp(time, attack) * Ramp(duration - time, release);
      // Swings between half and full level, starting at full, so it never exceeds `volume`.
      if (tremolo > 0.0f) level *= 0.75f + 0.25f * Math::Cos(Math::kTwoPi * tremolo * time);
      data.values[i] = level * oscillator.Next(wave, hertz);
    }
  }
  return data;
}

}  // namespace vp
