#pragma once

// Components that old scenes still hold. New content uses `VPAudioEvent`.

#include "engine/input/key.h"
#include "engine/scene/component.h"

namespace vp {

class AudioClip;
class AudioSource;
class SpatialAudioSource;

/// A clip, split between a spatial and a flat source.
struct AudioEventData {
  VP_DESCRIBED(AudioEventData);

  std::string label;
  Ref<AudioClip> clip;
  float volume = 1.0f;
  bool delaySwitch = false;
  /// In seconds, while `delaySwitch` is set.
  float delay = 0.0f;
  /// The spatial source's share.
  float spatial = 1.0f;
};

/// Silenced: only `playTracks` still makes a sound.
class DeprecatedAudioEvent final : public Component {
 public:
  float Play() { return -1.0f; }
  void PlayOneShot() {}
  void Init() {}
  void playTracks(const std::vector<AudioEventData>& tracks);

  static float FlatVolumeScale(float volume, float spatial) { return (1.0f - spatial) * volume; }
  static float spatialVolumeScale(float volume, float spatial) { return volume * spatial; }

 private:
  VP_DESCRIBED(DeprecatedAudioEvent);

  Routine C_PlayTrack(AudioEventData track);

  Ref<SpatialAudioSource> spatializedSource;
  Ref<AudioSource> flatSource;
  Key key{};
  std::vector<AudioEventData> alwaysPlay;
  float randVolume = 1.0f;
  std::vector<AudioEventData> randPlay;
  float returnLength = 0.0f;
};

/// Loops one clip on sources of its own.
class DeprecatedAudioLoop final : public Component {
 public:
  bool IsPlaying() const { return isPlaying; }
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  /// Both pause the sources at a value of all but zero, and unpause them at any other.
  void SetSourceVolume(float input);
  void SetSourcePitch(float input);

  static float SpatialVolumeScale(float volume, float spatial) { return volume * spatial; }
  static float FlatVolumeScale(float volume, float spatial) { return (1.0f - spatial) * volume; }

 private:
  VP_DESCRIBED(DeprecatedAudioLoop);

  void WhenStarted() override;
  void EveryFrame() override;

  void ForEachSource(FunctionRef<void(AudioSource&)> visit);
  void SetVolumes(float scale);
  void SetSourcesPaused(bool isPaused);

  Ref<SpatialAudioSource> spatializedSource;
  Ref<AudioSource> flatSource;
  Key key{};
  AudioEventData loop;
  float initialSpatialVolume = 0.0f;
  float initialFlatVolume = 0.0f;
  bool isPlaying = false;
};

}  // namespace vp
