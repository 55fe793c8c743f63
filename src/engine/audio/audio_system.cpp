/*
 * Runs the audio clock and turns the sources that play into voices for the renderer. Each frame
 * BeginFrame moves the clock and the listed sources by the elapsed samples. UpdateOutput then
 * works out what is heard: Place mixes what a source's voices share, Offer finishes each voice,
 * and GetSound filters its samples. A renderer without a device means capture, and no renderer
 * means silence, in which sources still advance by the frame time.
 */
#include "engine/audio/audio_system.h"

#include <SDL.h>
#include <dlfcn.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_filters.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/base/immortal.h"
#include "engine/scene/application.h"
#include "engine/scene/frame.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr Uint16 kDeviceBlockLength = 512;
constexpr float kSpeedOfSound = 343.0f;  // metres a second
/// Anything faster is taken for a teleport, which has no Doppler shift.
constexpr float kFastestMotion = kSpeedOfSound / 2.0f;
constexpr float kMaxGain = 16.0f;

const FrameTask kBegin(FramePhase::Input, [] { AudioSystem::Get().BeginFrame(); });
const FrameTask kUpdate(FramePhase::Late, [] { AudioSystem::Get().UpdateOutput(); });
const FrameTask kClose(FramePhase::Quit, [] { AudioSystem::Get().CloseOutput(); });

// A speed that comes out infinite or NaN, as over a frame of no length, fails the comparison and
// counts as no motion.
Vec3 VelocityOver(Vec3 move) {
  const Vec3 velocity = move / Time::UnscaledDelta();
  return velocity.Length() < kFastestMotion ? velocity : Vec3();
}

/// A gain that is not a number would spoil the whole output.
float SafeGain(float gain) { return gain > 0.0f ? Math::Min(gain, kMaxGain) : 0.0f; }

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// ALSA writes each step of a failed search for a card to the terminal by itself; the game says
/// once that there is no sound. Its handler is set before SDL loads the library, which then finds
/// it already loaded. A machine without ALSA has nothing to quiet.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
  if (!alsa) return;
  using SetHandler = int (*)(decltype(&IgnoreAlsaError));
  const auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler) setHandler(&IgnoreAlsaError);
}

// SDL calls this on its own audio thread. `size` is in bytes: 512 stereo samples are 4096 bytes,
// or 1024 floats.
void FillDeviceBuffer(void* renderer, Uint8* bytes, int size) {
  static_cast<AudioRenderer*>(renderer)->Render(
      {reinterpret_cast<float*>(bytes), size / sizeof(float)});
}

}  // namespace

double Audio::Now() { return static_cast<double>(AudioSystem::Get().GetClock()) / kSampleRate; }

void Audio::StartCapture() { AudioSystem::Get().StartCapture(); }

std::vector<float> Audio::TakeCapture() { return AudioSystem::Get().TakeCapture(); }

AudioSystem& AudioSystem::Get() { return Immortal<AudioSystem>(); }

void AudioSystem::Add(AudioSource& source) {
  if (!std::exchange(source.isListed, true)) sources.emplace_back(source);
}

// Room is made here and not in Add. With room for 8, a ninth source reserves max(9, 16) = 16
// places.
void AudioSystem::CountSource(int change) {
  sourceCount = static_cast<size_t>(static_cast<ptrdiff_t>(sourceCount) + change);
  if (sourceCount > sources.capacity()) {
    sources.reserve(std::max(sourceCount, 2 * sources.capacity()));
  }
}

void AudioSystem::OpenDevice() {
  // Set before anything can fail, so that a machine without sound is tried once and not every
  // frame.
  hasChosenOutput = true;
  try {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) Fail("{}", SDL_GetError());
    // Made before the device, whose callback holds the bare pointer, and started at the present
    // clock, which TakeElapsedSamples subtracts from the renderer's.
    renderer = std::make_unique<AudioRenderer>(clock);
    const SDL_AudioSpec format{.freq = Audio::kSampleRate,
                               .format = AUDIO_F32SYS,
                               .channels = 2,
                               .samples = kDeviceBlockLength,
                               .callback = &FillDeviceBuffer,
                               .userdata = renderer.get()};
    soundDevice = SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0);
    if (!soundDevice) Fail("{}", SDL_GetError());
    SDL_PauseAudioDevice(soundDevice, 0);
  } catch (const Error& error) {
    // A renderer left here without a device would be taken for a capture.
    renderer.reset();
    Log::Warning("No sound device ({}): playing on in silence.", error.what());
  }
}

void AudioSystem::CloseOutput() {
  if (soundDevice) {
    // The device goes first: closing it waits for a running callback to end, and only then may the
    // renderer that the callback uses be destroyed.
    SDL_CloseAudioDevice(std::exchange(soundDevice, 0));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  renderer.reset();
}

void AudioSystem::StartCapture() {
  CloseOutput();
  hasChosenOutput = true;
  renderer = std::make_unique<AudioRenderer>(clock);
}

int64_t AudioSystem::TakeElapsedSamples() {
  if (soundDevice) return renderer->GetClock() - clock;
  // The part of a sample left over is carried, or the clock would fall behind. At 800.4 samples a
  // frame, three calls return 800, 800 and 801.
  fraction += double{Time::UnscaledDelta()} * Audio::kSampleRate;
  const auto whole = static_cast<int64_t>(fraction);
  fraction -= static_cast<double>(whole);
  return whole;
}

void AudioSystem::BeginFrame() {
  if (!hasChosenOutput && !Application::GetSetup().isHeadless) OpenDevice();
  const int64_t elapsed = TakeElapsedSamples();
  // Captured before the sources advance, while their positions still match the clock at the start
  // of this stretch.
  if (renderer && !soundDevice) {
    UpdateOutput();  // for what was played between two frames
    capture.resize(capture.size() + 2 * elapsed);
    renderer->Render(std::span(capture).last(2 * elapsed));
  }

  // Drops sources that are gone or have run out. A paused one with voices stays listed but forgets
  // its last position, so that moving while paused causes no Doppler shift on resuming.
  std::erase_if(sources, [&](Ref<AudioSource> source) {
    if (!source) return true;
    source->Advance(clock, clock + elapsed);
    source->isListed = source->HasVoices();
    source->hasLastPosition = source->hasLastPosition && source->IsPlaying();
    return !source->isListed;
  });
  clock += elapsed;
}

void AudioSystem::UpdateOutput() {
  if (!renderer) return;
  MoveEars();
  float cutoff = AudioMixer::kOpenLowpass;
  for (const Ref<AudioSource> source : sources) {
    if (!source || !source->IsPlaying()) continue;
    const VoiceMix placed = Place(*source);
    if (source->isClipPlaying) Offer(*source, source->main, placed, source->loop);
    for (AudioSource::Voice& voice : source->oneShots) Offer(*source, voice, placed, false);
    if (source->mixer) cutoff = std::fmin(cutoff, source->mixer->GetLowpass());
  }

  // The lowest priority number wins, then the loudest: priority 10 at loudness 0.2 beats 128 at
  // 0.9. The id settles ties, so that equal voices keep their order.
  std::ranges::sort(candidates, {}, [](const Candidate& candidate) {
    return std::tuple(candidate.priority, -candidate.loudness, candidate.mix.id);
  });
  for (size_t i = 0; i < std::min(candidates.size(), AudioRenderer::kMaxVoices); ++i) {
    heard.push_back(std::move(candidates[i].mix));
  }
  renderer->Update(heard, cutoff);
  candidates.clear();
  heard.clear();
}

void AudioSystem::MoveEars() {
  const Ref<AudioListener> listener = AudioListener::GetActive();
  const Vec3 position = listener ? listener->GetTransform()->GetPosition() : Vec3();
  const Quat rotation = listener ? listener->GetTransform()->GetRotation() : Quat();
  // The old position is read for the velocity before this assignment replaces it.
  ears = {position, rotation, VelocityOver(position - ears.position)};
}

VoiceMix AudioSystem::Place(AudioSource& source) const {
  const Vec3 position = source.GetTransform()->GetPosition();
  const Vec3 offset = position - ears.position;
  const float blend = Math::Clamp01(source.spatialBlend);
  VoiceMix mix{.direction = ears.rotation.Inverse() * offset.Normalized(), .spread = source.spread};

  float gain = source.GetOwnGain();
  if (source.mixer) gain *= source.mixer->GetGroupVolume(source.mixerGroup);
  // The nearer side stays full: a pan of 0.5 sends half the share left and all of it right.
  const auto addPanned = [&](float share, float pan) {
    mix.left += share * Math::Clamp01(1.0f - pan);
    mix.right += share * Math::Clamp01(1.0f + pan);
  };
  addPanned(gain * (1.0f - blend), source.stereoPan);
  float placed = gain * blend * source.GetRolloff(offset.Length());
  if (source.spatial && placed > 0.0f) {
    placed *= source.spatial->GetGainFor(ears.position, ears.rotation * Vec3::Forward());
  }
  if (source.spatialize || source.spatial) {
    mix.binaural = placed;
  } else {
    // Spread pulls the pan to the middle: a sound straight to the right has a pan of 1 at 0
    // degrees, 0.5 at 90 and 0 at 180.
    addPanned(placed, mix.direction.x * Math::InverseLerp(180.0f, 0.0f, source.spread));
  }

  if (source.hasLastPosition) {
    const Vec3 velocity = VelocityOver(position - source.lastPosition) - ears.velocity;
    const float recession = Dot(velocity, offset.Normalized()) * source.dopplerLevel * blend;
    // Moving away at 34.3 metres a second gives 343 / 377.3, a rate of about 0.91. Approach is
    // capped at half the speed of sound, so the rate never passes 2.
    mix.rate = kSpeedOfSound / (kSpeedOfSound + std::fmax(recession, -kFastestMotion));
  }
  source.lastPosition = position;
  source.hasLastPosition = true;
  return mix;
}

void AudioSystem::Offer(const AudioSource& source, AudioSource::Voice& voice, VoiceMix mix,
                        bool loops) {
  if (!voice.clip || voice.clip->GetSampleCount() == 0) return;
  // A device ran on while the frame was worked out. The voice starts when it can be heard, so that
  // a long frame cuts off neither of its ends.
  if (!std::exchange(voice.isKnownToOutput, true) && !voice.isScheduled) {
    voice.startSample = renderer->GetClock();
  }
  mix.left = SafeGain(mix.left * voice.volumeScale);
  mix.right = SafeGain(mix.right * voice.volumeScale);
  mix.binaural = SafeGain(mix.binaural * voice.volumeScale);
  mix.rate *= source.GetRate(*voice.clip);
  const float loudness = Math::Max(mix.left, mix.right) + mix.binaural;
  // A silent or still voice takes no slot and has no filters run for it; BeginFrame still advances
  // its source.
  if (loudness == 0.0f || mix.rate == 0.0) return;

  // Must come before the id is read, since GetSound gives the voice a new one when its filters
  // have changed.
  mix.sound = GetSound(source, voice);
  mix.id = voice.id;
  mix.position = voice.position;
  mix.sample = std::max(clock, voice.startSample);
  mix.loops = loops;
  candidates.push_back({source.priority, loudness, std::move(mix)});
}

// Filters the whole clip at once and keeps the result with the voice, so each change of a setting
// costs a pass over all the samples.
std::shared_ptr<const SampleData> AudioSystem::GetSound(const AudioSource& source,
                                                        AudioSource::Voice& voice) {
  const auto forEachFilter = [&](FunctionRef<void(const AudioFilter&)> visit) {
    if (source.bypassEffects) return;
    for (const Ref<Component> component : source.GetSceneObject()->GetComponents()) {
      if (!component || !component->IsEnabled()) continue;
      if (const Ref<AudioFilter> filter = component.As<AudioFilter>()) visit(*filter);
    }
  };

  // Stays 0 without filters, as in a new voice, which then skips the block below. Component order
  // counts, since the filters run in that order.
  size_t key = 0;
  forEachFilter([&](const AudioFilter& filter) {
    key = (key * 31 + filter.GetInstanceId()) * 31 + filter.GetSettingsKey();
  });
  if (key != voice.filterKey) {
    voice.filterKey = key;
    voice.id = NewVoiceId();
    voice.filtered = nullptr;
    if (key != 0) {
      SampleData sound = *voice.clip->GetSamples();
      forEachFilter([&](const AudioFilter& filter) { filter.Process(sound); });
      voice.filtered = std::make_shared<const SampleData>(std::move(sound));
    }
  }
  return voice.filtered ? voice.filtered : voice.clip->GetSamples();
}

}  // namespace vp
