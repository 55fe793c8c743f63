/*
 * Tracks what a source plays: a main voice for its clip and a list of one-shots. Positions count
 * samples of the clip, start times samples of the output clock. Starting, seeking, rescheduling
 * and unpausing pass through `Restart`, which gives the voice a new id, while `Advance` moves
 * voices along and retires those that end. `wasJustSought` carries a seek over to the next `Play`.
 */
#include "engine/audio/audio_source.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kMaxPitch = 16.0f;
/// In seconds: never reached, yet safe to count in samples.
constexpr double kLatestStart = 1e12;
/// One-shots that overlap on a source before its list grows.
constexpr size_t kOneShotsReserved = 4;

}  // namespace

VP_DESCRIBE(AudioSource, Component) {
  VP_FIELD_AS("clip", main.clip);
  VP_FIELDS(playOnEnable, loop, mute, volume, pitch, priority, stereoPan, spatialBlend, spatialize,
            rolloffMode, minDistance, maxDistance, customRolloff, dopplerLevel, spread,
            bypassEffects, spatializePostEffects, bypassListenerEffects, bypassReverbZones,
            reverbZoneMix, mixer, mixerGroup);
  VP_OPERATIONS(Play, Stop, Pause, UnPause);
  VP_OPERATION_AS("PlayOneShot",
                  [](AudioSource& source, Ref<AudioClip> clip) { source.PlayOneShot(clip); });
  VP_READOUT("isPlaying", self.IsPlaying());
}

AudioSource::AudioSource() {
  oneShots.reserve(kOneShotsReserved);
  AudioSystem::Get().CountSource(+1);
}

AudioSource::~AudioSource() { AudioSystem::Get().CountSource(-1); }

void AudioSource::WhenEnabled() {
  if (playOnEnable) Play();
}

void AudioSource::WhenDisabled() { Stop(); }

// Setting the same clip again leaves it playing. A new one drops the old position and any pending
// seek, but one-shots go on.
void AudioSource::SetClip(Ref<AudioClip> newClip) {
  if (newClip == main.clip) return;
  main = Voice{newClip};
  isClipPlaying = false;
  wasJustSought = false;
  isPaused = isPaused && HasVoices();
}

void AudioSource::Play() {
  if (!main.clip || !IsActiveAndEnabled()) return;
  // Play starts at the beginning unless a seek has just chosen the place or a paused clip resumes.
  // After `SetTime(2)` the first call starts at 2 seconds, a second one at 0.
  if (!wasJustSought && !(isPaused && isClipPlaying)) main.position = 0.0;
  wasJustSought = false;
  isPaused = false;
  isClipPlaying = true;
  // Cleared before `Restart`, which would otherwise keep an earlier start that still lies ahead.
  main.isScheduled = false;
  main.hasSounded = false;
  Restart(main);
  AudioSystem::Get().Add(*this);
}

void AudioSource::PlayScheduled(double clockTime) {
  Play();
  // `Play` may have refused. A time that has passed, or NaN, leaves the clip playing from now.
  if (!isClipPlaying || !(clockTime > Audio::Now())) return;
  // The cap keeps the product within 64 bits: 1e12 seconds are 4.8e16 samples.
  main.startSample = std::llround(std::min(clockTime, kLatestStart) * Audio::kSampleRate);
  main.isScheduled = true;
}

// Moves a start that has not been heard yet. If the new time has passed, the clip joins where it
// would have been: 4800 samples late at rate 0.5 puts it at 2400.
bool AudioSource::Reschedule(double clockTime) {
  if (!isClipPlaying || main.hasSounded) return false;
  const int64_t clock = AudioSystem::Get().GetClock();
  const int64_t start = std::llround(std::min(clockTime, kLatestStart) * Audio::kSampleRate);
  if (start > clock) {
    main.startSample = start;
    main.isScheduled = true;
  } else {
    main.position = static_cast<double>(clock - start) * GetRate(*main.clip);
    main.isScheduled = false;
  }
  Restart(main);
  return true;
}

void AudioSource::PlayOneShot(Ref<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !IsActiveAndEnabled()) return;
  Restart(oneShots.emplace_back(Voice{.clip = oneShot, .volumeScale = volumeScale}));
  AudioSystem::Get().Add(*this);
}

void AudioSource::Stop() {
  isClipPlaying = false;
  isPaused = false;
  hasLastPosition = false;
  oneShots.clear();
  // A fresh seek outlives the stop, so the next `Play` still starts there.
  if (!wasJustSought) main.position = 0.0;
}

void AudioSource::Pause() { isPaused = HasVoices(); }

void AudioSource::UnPause() {
  // Without a pause there is nothing to do, and restarting would disturb voices that are playing.
  if (!std::exchange(isPaused, false)) return;
  // Moves the start to now, so that `Advance` does not count the paused time. A scheduled start
  // still ahead is kept.
  Restart(main);
  for (Voice& voice : oneShots) Restart(voice);
}

float AudioSource::GetTime() const {
  return main.clip ? static_cast<float>(main.position / main.clip->GetSampleRate()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (main.clip) Seek(double{seconds} * main.clip->GetSampleRate());
}

// Needs a clip. `fmax` comes first and turns NaN into 0.
void AudioSource::Seek(double samples) {
  main.position = std::fmin(std::fmax(samples, 0.0), main.clip->GetSampleCount());
  wasJustSought = true;
  Restart(main);
}

// Callers set the position and any schedule first. A scheduled start that is no longer ahead
// becomes now.
void AudioSource::Restart(Voice& voice) {
  AudioSystem& system = AudioSystem::Get();
  voice.isScheduled = voice.isScheduled && voice.startSample > system.GetClock();
  if (!voice.isScheduled) voice.startSample = system.GetClock();
  voice.id = system.NewVoiceId();
  voice.isKnownToOutput = false;
}

// Clip samples for each output sample: 44100 Hz at pitch 1 gives 0.91875. A negative or NaN pitch
// counts as 0 and holds the voice in place.
double AudioSource::GetRate(const AudioClip& played) const {
  const double speed = std::fmin(std::fmax(pitch, 0.0f), kMaxPitch);
  return speed * played.GetSampleRate() / Audio::kSampleRate;
}

void AudioSource::Advance(int64_t fromSample, int64_t toSample) {
  if (isPaused) return;
  // Answers whether the voice goes on.
  const auto advance = [&](Voice& voice, bool loops) {
    if (!voice.clip) return false;
    // Only the time since the voice's start counts: from 1000 to 1800 with a start at 1500 is 300.
    // A voice that starts later waits unchanged.
    const int64_t elapsed = toSample - std::max(fromSample, voice.startSample);
    if (elapsed <= 0) return true;
    voice.hasSounded = true;
    const int count = voice.clip->GetSampleCount();
    voice.position += static_cast<double>(elapsed) * GetRate(*voice.clip);
    if (loops && count > 0) voice.position = std::fmod(voice.position, count);
    // An empty clip ends here even when it loops.
    return voice.position < count;
  };

  if (isClipPlaying) {
    wasJustSought = false;
    isClipPlaying = advance(main, loop);
    if (!isClipPlaying) main.position = 0.0;
  }
  for (Voice& voice : oneShots) {
    // A null clip marks the voice for the erase below, which has to wait until the walk is over.
    if (!advance(voice, false)) voice.clip = nullptr;
  }
  std::erase_if(oneShots, [](const Voice& voice) { return !voice.clip; });
}

void AudioSource::ReadOutput(std::span<float> out, int channel) const {
  // `AddOutput` adds to what is there, so it needs silence to start from.
  std::ranges::fill(out, 0.0f);
  if (!IsPlaying()) return;
  if (isClipPlaying) AddOutput(main, loop, out, channel);
  for (const Voice& voice : oneShots) AddOutput(voice, false, out, channel);
}

void AudioSource::AddOutput(const Voice& voice, bool loops, std::span<float> out,
                            int channel) const {
  if (!voice.clip || (voice.isScheduled && voice.startSample > AudioSystem::Get().GetClock()))
    return;
  const SampleData& data = *voice.clip->GetSamples();
  const int64_t count = data.GetFrameCount();
  if (count == 0) return;
  // Asking a mono clip for channel 1 reads channel 0.
  channel = Math::Clamp(channel, 0, data.channels - 1);
  const double rate = GetRate(*voice.clip);
  const float gain = GetOwnGain() * voice.volumeScale;
  // The window ends at the current position: 1024 values at rate 0.5 and position 600 start at 88.
  // What lies before the clip's start stays silent, unless it loops.
  double position = voice.position - rate * static_cast<double>(out.size());
  for (float& value : out) {
    auto frame = static_cast<int64_t>(std::floor(position));
    // The remainder of a negative number is negative, hence the second step: with 100 frames, -3
    // becomes 97.
    if (loops) frame = (frame % count + count) % count;
    if (frame >= 0 && frame < count) value += gain * data.values[frame * data.channels + channel];
    position += rate;
  }
}

float AudioSource::GetRolloff(float distance) const {
  // The curve spans 0 to `maxDistance` and ignores `minDistance`. Without keys the mode falls
  // through to the inverse formula at the end.
  if (rolloffMode == RolloffMode::Custom && !customRolloff.IsEmpty()) {
    return Math::Clamp01(customRolloff.Evaluate(Math::InverseLerp(0.0f, maxDistance, distance)));
  }
  if (distance <= minDistance) return 1.0f;
  if (rolloffMode == RolloffMode::Linear) {
    // From 1 to 5, a distance of 2 gives 0.75.
    return distance < maxDistance ? Math::InverseLerp(maxDistance, minDistance, distance) : 0.0f;
  }
  // Falls with the inverse of the distance and stops falling at `maxDistance`: with 1 and 500, a
  // distance of 10 gives 0.1 and anything past 500 stays at 0.002.
  return maxDistance > minDistance ? minDistance / Math::Min(distance, maxDistance) : 1.0f;
}

}  // namespace vp
