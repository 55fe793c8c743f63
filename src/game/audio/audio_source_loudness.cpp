/*
 * Picks the source to measure each frame, takes a short window of its samples once every
 * `updateStep`, and eases `lerpLoudness` toward their mean amplitude. Readings land in
 * `targetLoudness`, which the smoothing follows each frame, so the value moves between readings
 * too. The filter curve is applied only when the loudness is asked for.
 */
#include "game/audio/audio_source_loudness.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

constexpr float kSmoothingRate = 13.0f;
// Keeps the division in `ReadOutput` finite: a source at volume 0 counts as 0.01, so a reading
// grows at most a hundredfold.
constexpr float kLeastVolume = 0.01f;

// Takes absolute values, since the two halves of a wave would cancel out. No samples give 0/0,
// which `EveryFrame` turns into 0.
float MeanAmplitude(std::span<const float> samples) {
  float sum = 0.0f;
  for (float sample : samples) sum += Math::Abs(sample);
  return sum / static_cast<float>(samples.size());
}

float VolumeOf(const AudioSource& source) { return Math::Clamp(source.volume, kLeastVolume, 1.0f); }

}  // namespace

VP_DESCRIBE(AudioSourceLoudness, Component) {
  VP_FIELDS(audioSource, dialogueSource, audioEvent, Mode, clipModeSampleDataLength,
            clipModeSampleOffset, sourceModeSampleDataLength, updateStep, AccountForSourceVolume,
            loudnessFilter, InterpolationSpeed);
  VP_READOUT("loudness", self.GetFilteredLoudness());
}

void AudioSourceLoudness::WhenWoken() {
  if (!dialogueSource && !audioSource) audioSource = FindInChildren<AudioSource>();
  clipSampleData.resize(Math::Max(clipModeSampleDataLength, 0));
  sourceSampleData.resize(Math::Max(sourceModeSampleDataLength, 0));
}

void AudioSourceLoudness::EveryFrame() {
  ChooseSource();
  if (!audioSource || !audioSource->IsPlaying()) {
    targetLoudness = 0.0f;
  } else if ((currentUpdateTime += Time::Delta()) >= updateStep) {
    currentUpdateTime = 0.0f;
    const float reading =
        Mode == SampleMode::SourceOutput ? ReadOutput(*audioSource) : ReadClip(*audioSource);
    // A NaN let through here would stay in `lerpLoudness` for good, as each lerp starts from the
    // last result.
    targetLoudness = std::isfinite(reading) ? reading : 0.0f;
  }
  targetLoudness = OverrideLoudness.value_or(targetLoudness);
  lerpLoudness = Math::Lerp(lerpLoudness, targetLoudness, kSmoothingRate * Time::Delta());
}

void AudioSourceLoudness::ChooseSource() {
  if (dialogueSource) {
    const DialogueInstancePtr head = dialogueSource->GetCurrentPlayBackInstance();
    audioSource = head && head->GetEmitter() ? head->GetEmitter()->GetActiveSource() : nullptr;
    return;
  }
  if (!audioEvent) return;
  // Cleared first, so that an event that has stopped leaves no old source to be measured.
  audioSource = nullptr;
  if (!audioEvent->IsPlaying()) return;
  const VPAudio::VPAudioEmitter& emitter = *audioEvent->GetLastAttachedEmitter();
  audioSource = audioEvent->GetData().spatialized ? emitter.spatialAudioSource : emitter.flatSource;
}

float AudioSourceLoudness::ReadOutput(const AudioSource& source) {
  sourceSampleData.resize(Math::Max(sourceModeSampleDataLength, 0));
  source.ReadOutput(sourceSampleData);
  return MeanAmplitude(sourceSampleData) / (AccountForSourceVolume ? 1.0f : VolumeOf(source));
}

float AudioSourceLoudness::ReadClip(const AudioSource& source) {
  const Ref<AudioClip> clip = source.GetClip();
  if (!clip) return 0.0f;
  clipSampleData.resize(Math::Max(clipModeSampleDataLength, 0));
  // Keeps the window inside the clip: at sample 45000 of 48000, 52000 becomes 47872 for a window
  // of 128. A clip shorter than the window starts at 0.
  const int offset = Math::Min(source.GetTimeSamples() + clipModeSampleOffset,
                               clip->GetSampleCount() - clipModeSampleDataLength);
  clip->ReadSamples(clipSampleData, Math::Max(offset, 0));
  return MeanAmplitude(clipSampleData) * (AccountForSourceVolume ? VolumeOf(source) : 1.0f);
}

}  // namespace vp
