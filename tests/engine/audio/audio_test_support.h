/*
 * Gives audio tests a synthetic clip of known length and a spawned source that holds it, so that
 * no sound file is needed.
 */
#pragma once

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth_clip.h"
#include "support/world_test.h"

namespace vp {

class AudioTest : public WorldTest {
 protected:
  static Ref<AudioClip> Tone(float length, float frequency = 1000.0f,
                             SynthClip::Wave wave = SynthClip::Wave::Sine) {
    const Ref<SynthClip> clip = Create<SynthClip>();
    clip->length = length;
    clip->frequency = frequency;
    clip->wave = wave;
    return clip;
  }

  // The clip may be null, for tests that play one-shots or need no sound. The source is not
  // started here.
  static Ref<AudioSource> SourceOf(Ref<AudioClip> clip) {
    const Ref<AudioSource> source = Spawn<AudioSource>();
    source->SetClip(clip);
    return source;
  }
};

}  // namespace vp
