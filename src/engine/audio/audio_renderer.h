#pragma once

// Private to the audio folder.

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <mutex>
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/biquad.h"
#include "engine/math/vector.h"

namespace vp {

/// How one voice is to sound until the next update.
struct VoiceMix {
  uint64_t id = 0;
  std::shared_ptr<const SampleData> sound;
  /// The voice is at `position` of its sound when the clock reads `sample`, which may lie ahead.
  double position = 0.0;
  int64_t sample = 0;
  /// Samples of the sound for each sample of the clock.
  double rate = 1.0;
  bool loops = false;

  /// The gains of what goes straight to the two ears, and of what is rendered binaurally.
  float left = 0.0f;
  float right = 0.0f;
  float binaural = 0.0f;
  /// From the listener, in its own axes.
  Vec3 direction;
  float spread = 0.0f;
};

/// Turns voices into stereo samples. OpenAL renders the binaural shares on a loopback device; the
/// flat shares and the low-pass are added here. A sound card and a test pull the very same samples.
/// `Render` may run on another thread than the rest.
class AudioRenderer {
 public:
  static constexpr size_t kMaxVoices = 48;

  /// Its clock starts at `sample`. Throws when OpenAL cannot render.
  explicit AudioRenderer(int64_t sample);
  ~AudioRenderer();

  /// The count of samples rendered.
  int64_t GetClock() const { return clock; }
  /// Sets all that sounds from now on: a voice no longer listed fades away within a block.
  void Update(std::span<const VoiceMix> voices, float lowpassCutoff);
  /// Fills `out` with left and right samples in turn.
  void Render(std::span<float> out);

 private:
  struct Channel {
    VoiceMix mix;
    double position = 0.0;
    int64_t startSample = 0;
    float left = 0.0f;  // the gains reached, from which the next block ramps
    float right = 0.0f;
    ALuint buffer = 0;  // set once it has a binaural share
    ALuint source = 0;
    bool isSourcePlaying = false;
    bool isReleased = false;
    bool isDone = false;
  };
  /// The mono copy of a sound that OpenAL holds.
  struct Buffer {
    std::shared_ptr<const SampleData> sound;
    ALuint name = 0;
  };

  ALuint GetBuffer(const std::shared_ptr<const SampleData>& sound);
  void DropUnusedBuffers();
  void DropDoneChannels();
  Channel& OpenChannel(const VoiceMix& voice);
  static void UpdateSource(const Channel& channel);
  static void Finish(Channel& channel);

  /// Up to the next sample at which a voice starts.
  size_t GetBlockLength(size_t wanted) const;
  void RenderBlock(std::span<float> out);
  static void MixFlat(Channel& channel, std::span<float> out);

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::vector<Buffer> buffers;

  std::mutex mutex;  // guards all below
  std::atomic<int64_t> clock;
  std::vector<Channel> channels;
  Biquad lowpass[2];
  float cutoff = AudioMixer::kOpenLowpass;
};

}  // namespace vp
