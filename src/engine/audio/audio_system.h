#pragma once

// Private to the audio folder.

#include "engine/audio/audio_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/math/quat.h"

namespace vp {

/// Runs the audio clock and the sources on it, and tells the renderer, if there is one, what they
/// sound like. Nothing that the game can ask of a source comes back from the renderer.
class AudioSystem {
 public:
  static AudioSystem& Get();

  /// In samples, as of the start of the frame.
  int64_t GetClock() const { return clock; }
  uint64_t NewVoiceId() { return ++lastVoiceId; }
  /// It stays listed until it has nothing more to play.
  void Add(AudioSource& source);
  /// Each source counts itself as it is made and unmade, so that the list of those that play has
  /// room for all of them, and playing takes nothing from the heap.
  void CountSource(int change);

  void BeginFrame();
  void UpdateOutput();
  void CloseOutput();
  void StartCapture();
  std::vector<float> TakeCapture() { return std::exchange(capture, {}); }

 private:
  struct Ears {
    Vec3 position;
    Quat rotation;
    Vec3 velocity;
  };
  struct Candidate {
    int priority = 0;
    float loudness = 0.0f;
    VoiceMix mix;
  };

  void OpenDevice();
  int64_t TakeElapsedSamples();
  void MoveEars();
  /// The part of a mix that all voices of a source share; `rate` is its Doppler factor.
  VoiceMix Place(AudioSource& source) const;
  void Offer(const AudioSource& source, AudioSource::Voice& voice, VoiceMix mix, bool loops);
  std::shared_ptr<const SampleData> GetSound(const AudioSource& source, AudioSource::Voice& voice);

  int64_t clock = 0;
  double fraction = 0.0;  // of a sample, carried from frame to frame
  uint64_t lastVoiceId = 0;
  std::vector<Ref<AudioSource>> sources;
  size_t sourceCount = 0;

  std::unique_ptr<AudioRenderer> renderer;
  uint32_t soundDevice = 0;
  bool hasChosenOutput = false;
  std::vector<float> capture;

  Ears ears;
  std::vector<Candidate> candidates;
  std::vector<VoiceMix> heard;
};

}  // namespace vp
