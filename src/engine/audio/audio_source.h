#pragma once

#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/rolloff_mode.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class AudioMixer;
class SpatialAudioSource;

/// Plays its clip and any number of one-shots on the audio clock. The public fields may change at
/// any time and apply to all that it plays. A source that is not active and enabled plays nothing,
/// and disabling one stops it.
class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  Ref<AudioClip> GetClip() const { return main.clip; }
  /// Another clip than the present one stops that one and rewinds. One-shots play on.
  void SetClip(Ref<AudioClip> newClip);

  /// Starts the clip: where it was paused or just sought to, and otherwise from its beginning.
  void Play();
  /// `Play`, at a time on the audio clock and to the sample. A time that has passed means now.
  void PlayScheduled(double clockTime);
  /// Moves a start that has not sounded yet, to the sample: the clip then begins at `clockTime`, or
  /// now at the point it would have reached by now when that time has passed. A clip that has begun
  /// to sound, or does not play, is left alone. True when the start moved.
  bool Reschedule(double clockTime);
  /// Plays `oneShot` once, over whatever else sounds, at `volumeScale` times the live volume.
  void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale = 1.0f);
  /// Ends the clip and the one-shots, and rewinds unless a seek was the last thing to happen.
  void Stop();
  void Pause();
  /// Never starts a stopped source.
  void UnPause();
  /// The clip plays or is scheduled, or a one-shot sounds; false while paused.
  bool IsPlaying() const { return !isPaused && HasVoices(); }

  /// The position in the clip, in seconds or samples. A seek is clamped to the clip.
  float GetTime() const;
  void SetTime(float seconds);
  int GetTimeSamples() const { return static_cast<int>(main.position); }

  /// The latest samples that it put out, after volume and before placement and filters.
  void ReadOutput(std::span<float> out, int channel = 0) const;
  /// The share of the volume that the roll-off leaves at a distance.
  float GetRolloff(float distance) const;

  bool playOnEnable = false;
  bool loop = false;
  /// A muted source still advances.
  bool mute = false;
  /// Counts as 0..1.
  float volume = 1.0f;
  /// Scales the rate of play; at 0 and below the sound stands still.
  float pitch = 1.0f;
  /// When too much sounds at once, the lowest numbers are heard.
  int priority = 128;
  /// Of the flat share: -1 left to 1 right.
  float stereoPan = 0.0f;
  /// 0 is flat, 1 wholly placed at the object.
  float spatialBlend = 0.0f;
  /// The placed share is rendered binaurally, and not just panned.
  bool spatialize = false;

  RolloffMode rolloffMode = RolloffMode::Logarithmic;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  Curve customRolloff;
  /// Doppler shift colours what is heard and leaves the timing alone.
  float dopplerLevel = 1.0f;
  /// How wide the placed share sounds, in degrees.
  float spread = 0.0f;

  /// Skips the filters on its object.
  bool bypassEffects = false;
  /// These four change nothing that is heard: filters always come before placement, and there are
  /// neither listener effects nor reverb zones.
  bool spatializePostEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  float reverbZoneMix = 1.0f;

  Ref<AudioMixer> mixer;
  std::string mixerGroup = "Master";

 private:
  VP_DESCRIBED(AudioSource);
  friend class AudioSystem;
  friend class SpatialAudioSource;

  /// One sounding of a clip.
  struct Voice {
    Ref<AudioClip> clip;
    double position = 0.0;  // in samples of the clip
    float volumeScale = 1.0f;
    int64_t startSample = 0;  // on the audio clock
    uint64_t id = 0;          // new at every jump, so that the output starts afresh
    bool isScheduled = false;
    bool isKnownToOutput = false;
    bool hasSounded = false;  // some of it has gone by on the clock since it was started
    std::shared_ptr<const SampleData> filtered;
    size_t filterKey = 0;
  };

  void WhenEnabled() override;
  void WhenDisabled() override;

  bool HasVoices() const { return isClipPlaying || !oneShots.empty(); }
  float GetOwnGain() const { return mute ? 0.0f : Math::Clamp01(volume); }
  /// Samples of the clip for each sample of the clock.
  double GetRate(const AudioClip& played) const;
  void Seek(double samples);
  static void Restart(Voice& voice);
  /// Moves every voice over this stretch of the clock, and ends those that run out.
  void Advance(int64_t fromSample, int64_t toSample);
  void AddOutput(const Voice& voice, bool loops, std::span<float> out, int channel) const;

  Voice main;
  std::vector<Voice> oneShots;
  Ref<SpatialAudioSource> spatial;
  Vec3 lastPosition;
  bool hasLastPosition = false;
  bool isClipPlaying = false;
  bool isPaused = false;
  bool wasJustSought = false;
  bool isListed = false;
};

}  // namespace vp
