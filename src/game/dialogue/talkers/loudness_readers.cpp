/*
 * Turns the samples around a sound's play position into one loudness number that other components
 * can poll. The readers differ in where they find the emitter, but share the same step timer and
 * the same measurement. Each passes its last loudness back in, so a measurement without a clip
 * returns it unchanged.
 */
#include "game/dialogue/talkers/loudness_readers.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/vp_dialogue_source.h"

namespace vp {
namespace {

bool IsStepFull(float& timer, float step) {
  timer += Time::Delta();
  if (timer < step) return false;
  // Time beyond the step is dropped: with frames of 0.04 s, a step of 0.1 s fills on the third
  // frame, at 0.12, and counting restarts from 0.
  timer = 0.0f;
  return true;
}

/// The previous value counts as one more sample.
float Measure(const VPAudio::VPAudioEmitter& emitter, bool isSpatialized, std::span<float> samples,
              float previous) {
  const AudioSource& source = *(isSpatialized ? emitter.spatialAudioSource : emitter.flatSource);
  // An empty buffer has to leave here, or the division below would be by zero.
  if (!source.GetClip() || samples.empty()) return previous;
  source.GetClip()->ReadSamples(samples, source.GetTimeSamples());
  float sum = previous;
  for (const float sample : samples) sum += std::abs(sample);
  return sum / static_cast<float>(samples.size());
}

}  // namespace

VP_DESCRIBE(VPDialogueLoudness, Component) {
  VP_FIELDS(source);
  VP_READOUT("loudness", self.GetLoudness());
}

void VPDialogueLoudness::WhenStarted() { clipSampleData.resize(kSampleCount); }

void VPDialogueLoudness::EveryFrame() {
  const DialogueInstancePtr head = source->GetCurrentPlayBackInstance();
  if (head && head->GetEmitter())
    SetLoudness(*head->GetEmitter(), head->data->backingAudioData->spatialized);
}

void VPDialogueLoudness::SetLoudness(const VPAudio::VPAudioEmitter& emitter, bool isSpatialized) {
  if (IsStepFull(timer, step)) loudness = Measure(emitter, isSpatialized, clipSampleData, loudness);
}

VP_DESCRIBE(ReadDialogueLoudness, Component) { VP_FIELDS(audio, step, sampleDataLength); }

// A negative length would convert to a huge size, so it becomes 0, and `Measure` then hands back
// the old loudness.
void ReadDialogueLoudness::WhenStarted() { clipSampleData.resize(std::max(sampleDataLength, 0)); }

void ReadDialogueLoudness::SetLoudness() {
  if (!IsStepFull(timer, step)) return;
  loudness = Measure(*source, audio->GetData().spatialized, clipSampleData, loudness);
}

VP_DESCRIBE(ReadLoudness, ReadDialogueLoudness) {}

void ReadLoudness::EveryFrame() {
  if (!audio->GetLastAttachedEmitter()) return;
  source = audio->GetLastAttachedEmitter();
  SetLoudness();
}

}  // namespace vp
