/*
 * Mixes voices into interleaved stereo. `Update` matches the listed voices to channels by id,
 * gives the binaural ones an OpenAL source and releases the rest. `Render` cuts its request into
 * blocks: OpenAL writes each block first, then the flat shares are added, then come low-pass and
 * clamp. Both hold the mutex while they touch the channels. A finished channel is only marked, and
 * stays in the list until `Update` or the destructor drops it.
 */
#include "engine/audio/audio_renderer.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>

#include "engine/audio/audio.h"

namespace vp {
namespace {

// Gains ramp over one block, so this also bounds a fade: 256 samples at 48000 Hz are about 5 ms.
constexpr size_t kMaxBlockLength = 256;
// A voice's rate may be 0, but OpenAL's pitch has to be above it.
constexpr double kLowestAlPitch = 0.001;

// Averages the channels, so 1.0 and 0.5 give 0.75. Counting by whole frames ignores an incomplete
// one at the end.
std::vector<float> MixDown(const SampleData& sound) {
  std::vector<float> mono(sound.GetFrameCount());
  for (size_t i = 0; i < mono.size() * sound.channels; ++i) {
    mono[i / sound.channels] += sound.values[i] / sound.channels;
  }
  return mono;
}

}  // namespace

AudioRenderer::AudioRenderer(int64_t sample) : clock(sample) {
  // clang-format off
  const ALCint attributes[] = {
      ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
      ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
      ALC_FREQUENCY, Audio::kSampleRate,
      ALC_HRTF_SOFT, ALC_TRUE,
      ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE,
      0};
  // clang-format on
  device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (device) context = alcCreateContext(device, attributes);
  if (!context) {
    // A constructor that throws gets no destructor call, so the device is closed here.
    if (device) alcCloseDevice(device);
    Fail("OpenAL has no loopback device");
  }
  alcMakeContextCurrent(context);
  // The gains in `VoiceMix` are final; OpenAL must not weaken them again by distance.
  alDistanceModel(AL_NONE);
}

// The order matters: OpenAL refuses to delete a buffer that a source still uses, or to close a
// device that still has a context.
AudioRenderer::~AudioRenderer() {
  for (Channel& channel : channels) Finish(channel);
  DropDoneChannels();
  for (const Buffer& buffer : buffers) alDeleteBuffers(1, &buffer.name);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
}

void AudioRenderer::Update(std::span<const VoiceMix> voices, float lowpassCutoff) {
  // An upload is slow, so it comes before the lock.
  for (const VoiceMix& voice : voices) {
    if (voice.binaural > 0.0f) GetBuffer(voice.sound);
  }

  const std::scoped_lock lock(mutex);
  // Every channel counts as released until a listed voice claims it below.
  for (Channel& channel : channels) channel.isReleased = true;
  for (const VoiceMix& voice : voices) {
    const auto found = std::ranges::find(channels, voice.id, [](auto& c) { return c.mix.id; });
    Channel& channel = found != channels.end() ? *found : OpenChannel(voice);
    channel.mix = voice;
    channel.isReleased = false;
    if (voice.binaural > 0.0f && !channel.buffer) {
      // Found at once, since the loop before the lock has uploaded it.
      channel.buffer = GetBuffer(voice.sound);
      alGenSources(1, &channel.source);
      alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(channel.buffer));
      // By default OpenAL caps a source's gain at 1.
      alSourcef(channel.source, AL_MAX_GAIN, 16.0f);
    }
  }
  for (Channel& channel : channels) {
    if (channel.isReleased) {
      // Zero gains let the next block ramp down to silence. A channel that has not begun has
      // nothing to fade and ends at once.
      channel.mix.left = channel.mix.right = channel.mix.binaural = 0.0f;
      if (channel.startSample >= clock) Finish(channel);
    }
    UpdateSource(channel);
  }
  // Channels go first: they share ownership of their sounds, and their sources hold the buffers.
  DropDoneChannels();
  DropUnusedBuffers();

  cutoff = lowpassCutoff;
  for (Biquad& filter : lowpass) filter.Tune(Biquad::Pass::Low, cutoff, Audio::kSampleRate);
}

// A voice that comes late skips what it missed. Due at sample 1000 with rate 0.5 and opened at
// 1100, it starts 50 samples into its sound.
AudioRenderer::Channel& AudioRenderer::OpenChannel(const VoiceMix& voice) {
  Channel& channel = channels.emplace_back();
  channel.startSample = std::max<int64_t>(voice.sample, clock);
  const auto lateness = static_cast<double>(channel.startSample - voice.sample);
  channel.position = voice.position + lateness * voice.rate;
  // A sound keeps its own attack; one that is joined in the middle fades in.
  if (voice.position == 0.0) {
    channel.left = voice.left;
    channel.right = voice.right;
  }
  return channel;
}

void AudioRenderer::UpdateSource(const Channel& channel) {
  if (!channel.source) return;
  const VoiceMix& mix = channel.mix;
  // OpenAL converts the sample rate itself, so that part is taken out of the rate: a 44100 Hz
  // sound at rate 0.91875 has pitch 1.
  const double pitch = mix.rate * Audio::kSampleRate / mix.sound->sampleRate;
  alSourcef(channel.source, AL_GAIN, mix.binaural);
  alSourcef(channel.source, AL_PITCH, static_cast<float>(std::max(pitch, kLowestAlPitch)));
  alSourcei(channel.source, AL_LOOPING, mix.loops);
  // OpenAL's listener looks along -z.
  alSource3f(channel.source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
  // The sine is the radius of a sphere that fills the spread as seen from a distance of 1: 60
  // degrees give 0.5.
  const float halfAngle = Math::Clamp(mix.spread, 0.0f, 180.0f) * 0.5f * Math::kDegToRad;
  alSourcef(channel.source, AL_SOURCE_RADIUS, Math::Sin(halfAngle));
}

// Only marks the channel, because `RenderBlock` calls this while walking the list.
void AudioRenderer::Finish(Channel& channel) {
  if (channel.isSourcePlaying) alSourceStop(channel.source);
  channel.isSourcePlaying = false;
  channel.isDone = true;
}

void AudioRenderer::DropDoneChannels() {
  for (const Channel& channel : channels) {
    if (channel.isDone && channel.source) alDeleteSources(1, &channel.source);
  }
  std::erase_if(channels, [](const Channel& channel) { return channel.isDone; });
}

// Sounds are matched by pointer, not content. The copy is mono because OpenAL places only mono
// sounds in space.
ALuint AudioRenderer::GetBuffer(const std::shared_ptr<const SampleData>& sound) {
  const auto found = std::ranges::find(buffers, sound, &Buffer::sound);
  if (found != buffers.end()) return found->name;
  const std::vector<float> mono = MixDown(*sound);
  ALuint name = 0;
  alGenBuffers(1, &name);
  alBufferData(name, AL_FORMAT_MONO_FLOAT32, mono.data(),
               static_cast<ALsizei>(mono.size() * sizeof(float)), sound->sampleRate);
  buffers.push_back({sound, name});
  return name;
}

void AudioRenderer::DropUnusedBuffers() {
  std::erase_if(buffers, [](const Buffer& buffer) {
    // One owner left means that only this list still holds the sound.
    const bool isUnused = buffer.sound.use_count() == 1;
    if (isUnused) alDeleteBuffers(1, &buffer.name);
    return isUnused;
  });
}

void AudioRenderer::Render(std::span<float> out) {
  const std::scoped_lock lock(mutex);
  while (out.size() >= 2) {
    const size_t length = GetBlockLength(out.size() / 2);
    RenderBlock(out.first(length * 2));
    clock += static_cast<int64_t>(length);
    out = out.subspan(length * 2);
  }
}

// Ends a block where the next voice starts, so that starts are exact to the sample. At clock 1000
// with a start at 1100, a request for 512 becomes 100, 256 and 156.
size_t AudioRenderer::GetBlockLength(size_t wanted) const {
  size_t length = std::min(wanted, kMaxBlockLength);
  for (const Channel& channel : channels) {
    if (channel.startSample > clock) length = std::min<size_t>(length, channel.startSample - clock);
  }
  return length;
}

void AudioRenderer::RenderBlock(std::span<float> out) {
  const auto isDue = [this](const Channel& c) { return !c.isDone && c.startSample <= clock; };
  for (Channel& channel : channels) {
    if (!isDue(channel)) continue;
    const int count = channel.mix.sound->GetFrameCount();
    // `MixFlat` moves the position on without wrapping it, and the offset set below must lie
    // within the buffer.
    if (channel.mix.loops) channel.position = std::fmod(channel.position, count);
    if (channel.source && !channel.isSourcePlaying && channel.position < count) {
      alSourcei(channel.source, AL_SAMPLE_OFFSET, static_cast<ALint>(channel.position));
      alSourcePlay(channel.source);
      channel.isSourcePlaying = true;
    }
  }

  // This overwrites `out`, so the flat shares can only be added afterwards.
  alcRenderSamplesSOFT(device, out.data(), static_cast<ALCsizei>(out.size() / 2));
  for (Channel& channel : channels) {
    if (!isDue(channel)) continue;
    MixFlat(channel, out);
    // The block just mixed has taken its flat gains down to zero.
    if (channel.isReleased) Finish(channel);
  }

  const bool isMuffled = cutoff < AudioMixer::kOpenLowpass;
  for (size_t i = 0; i < out.size(); ++i) {
    // The filter runs also while it is open, so that closing it does not click.
    const float muffled = lowpass[i % 2].Filter(out[i]);
    out[i] = Math::Clamp(isMuffled ? muffled : out[i], -1.0f, 1.0f);
  }
}

void AudioRenderer::MixFlat(Channel& channel, std::span<float> out) {
  const VoiceMix& mix = channel.mix;
  const size_t length = out.size() / 2;
  double position = channel.position;
  // Moves on even when the voice is silent here, so that a flat share that comes back later is in
  // step.
  channel.position += mix.rate * static_cast<double>(length);
  const float fromLeft = std::exchange(channel.left, mix.left);
  const float fromRight = std::exchange(channel.right, mix.right);
  if (fromLeft + fromRight + mix.left + mix.right == 0.0f) return;

  const float* values = mix.sound->values.data();
  const size_t count = mix.sound->GetFrameCount();
  const size_t stride = mix.sound->channels;
  for (size_t i = 0; i < length; ++i, position += mix.rate) {
    if (position >= static_cast<double>(count)) {
      if (!mix.loops) return;
      position = std::fmod(position, static_cast<double>(count));
    }
    const auto frame = static_cast<size_t>(position);
    // Past the last frame a loop blends into its first one, while other sounds hold the last.
    const size_t next = frame + 1 < count ? frame + 1 : (mix.loops ? 0 : frame);
    const auto between = static_cast<float>(position - static_cast<double>(frame));
    const auto read = [&](size_t side) {
      return Math::LerpUnclamped(values[frame * stride + side], values[next * stride + side],
                                 between);
    };
    // Reaches 1 on the last sample, where the next block's ramp takes over.
    const float ramp = static_cast<float>(i + 1) / static_cast<float>(length);
    out[2 * i] += read(0) * Math::LerpUnclamped(fromLeft, mix.left, ramp);
    // The last channel feeds the right ear, which for mono is the same as the left.
    out[2 * i + 1] += read(stride - 1) * Math::LerpUnclamped(fromRight, mix.right, ramp);
  }
}

}  // namespace vp
