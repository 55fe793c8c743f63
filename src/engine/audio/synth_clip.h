#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/base/enum.h"

namespace vp {

/// A mono clip that content describes as a tone or a noise. Set the fields before its first use.
class SynthClip final : public AudioClip {
 public:
  enum class Wave { Sine, Triangle, Square, Saw, Noise };

  int GetSampleCount() const override;
  int GetSampleRate() const override;
  void WhenLoaded() override;

  Wave wave = Wave::Sine;
  /// In seconds.
  float length = 0.25f;
  /// In Hz. Of a noise, how often it takes a new value: low rumbles, high hisses.
  float frequency = 440.0f;
  /// Semitones by which each note glides.
  float glide = 0.0f;
  /// Semitones above `frequency`. The notes share the length evenly; none means one note.
  std::vector<float> notes;
  float volume = 0.5f;
  /// Seconds over which each note rises and falls.
  float attack = 0.0f;
  float release = 0.0f;
  /// How many times a second the volume dips to half; 0 for a steady sound.
  float tremolo = 0.0f;

 private:
  VP_DESCRIBED(SynthClip);

  SampleData MakeSamples() const override;
};
VP_ENUM(SynthClip::Wave, Sine, Triangle, Square, Saw, Noise);

}  // namespace vp
