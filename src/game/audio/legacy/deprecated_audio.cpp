/*
 * Plays clips through a pair of sources, one spatial and one flat, whose volumes are split by the
 * `spatial` share. The event component runs a routine for each track, while the loop component
 * keeps one clip on both sources and steers their volume, pitch and pausing together.
 */
#include "game/audio/legacy/deprecated_audio.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

constexpr float kPauseAtVolume = 0.0001f;
constexpr float kPauseAtPitch = 0.001f;
constexpr std::string_view kMasterGroup = "Master";

}  // namespace

VP_DESCRIBE(AudioEventData) { VP_FIELDS(label, clip, volume, delaySwitch, delay, spatial); }

VP_DESCRIBE(DeprecatedAudioEvent, Component) {
  VP_FIELDS(spatializedSource, flatSource, key, alwaysPlay, randVolume, randPlay, returnLength);
  VP_OPERATIONS(Play, PlayOneShot, Init);
}

void DeprecatedAudioEvent::playTracks(const std::vector<AudioEventData>& tracks) {
  for (const AudioEventData& track : tracks) {
    GlobalCoroutineContainer::AddThread(C_PlayTrack(track), *this);
  }
}

// Takes the track by value, because the routine may still be waiting after the caller's list is
// gone.
Routine DeprecatedAudioEvent::C_PlayTrack(AudioEventData track) {
  if (track.delaySwitch && track.delay > 0.0f) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(track.delay, *this);
  }
  spatializedSource->SetEnabled(track.spatial != 0.0f);
  // A share of exactly 0 or 1 uses one source only. Otherwise both play: volume 0.8 at share 0.25
  // gives 0.6 flat and 0.2 spatial.
  if (track.spatial != 1.0f) {
    flatSource->PlayOneShot(track.clip, FlatVolumeScale(track.volume, track.spatial));
  }
  if (track.spatial != 0.0f) {
    spatializedSource->GetAudioSource()->PlayOneShot(
        track.clip, spatialVolumeScale(track.volume, track.spatial));
  }
}

VP_DESCRIBE(DeprecatedAudioLoop, Component) {
  VP_FIELDS(spatializedSource, flatSource, key, loop, initialSpatialVolume, initialFlatVolume);
  VP_OPERATIONS(Play, Stop, Pause, UnPause, SetSourceVolume, SetSourcePitch);
}

void DeprecatedAudioLoop::WhenStarted() {
  // An assigned source is left as it was set up. The settings below are only for one that is found
  // or added here, and only when there is no flat source beside it.
  if (spatializedSource) return;
  spatializedSource = FindComponent<SpatialAudioSource>();
  if (!spatializedSource) {
    Log::Warning("Adding missing spatialized source to: {}", GetName());
    spatializedSource = AddComponent<SpatialAudioSource>();
  }
  if (flatSource) return;
  AudioSource& source = *spatializedSource->GetAudioSource();
  source.spatialize = true;
  source.spatialBlend = 1.0f;
  const Ref<AudioMixer> mixer = VPGlobals::I ? VPGlobals::I->audioMixer : nullptr;
  if (mixer && mixer->HasGroup(kMasterGroup)) {
    source.mixer = mixer;
    source.mixerGroup = kMasterGroup;
  }
}

void DeprecatedAudioLoop::EveryFrame() {
  // Relies on `WhenStarted` having filled in the spatial source.
  if (!spatializedSource->GetAudioSource()->IsPlaying()) spatializedSource->SetEnabled(false);
}

void DeprecatedAudioLoop::ForEachSource(FunctionRef<void(AudioSource&)> visit) {
  if (spatializedSource) visit(*spatializedSource->GetAudioSource());
  if (flatSource) visit(*flatSource);
}

void DeprecatedAudioLoop::SetVolumes(float scale) {
  // Scales the loop's own volume, not the source's present one, so repeated calls do not compound:
  // 0.5 scaled by 0.5 is 0.25 each time.
  const float volume = loop.volume * scale;
  if (spatializedSource) {
    spatializedSource->GetAudioSource()->volume = SpatialVolumeScale(volume, loop.spatial);
  }
  if (flatSource) flatSource->volume = FlatVolumeScale(volume, loop.spatial);
}

void DeprecatedAudioLoop::Play() {
  isPlaying = true;
  // Undoes any scale left by an earlier `SetSourceVolume`.
  SetVolumes(1.0f);
  ForEachSource([&](AudioSource& source) {
    source.SetClip(loop.clip);
    source.loop = true;
  });
  // Both sources have the clip by now, but one whose share is zero is not started.
  if (spatializedSource && loop.spatial > 0.0f) spatializedSource->Play();
  if (flatSource && loop.spatial < 1.0f) flatSource->Play();
}

void DeprecatedAudioLoop::Stop() {
  isPlaying = false;
  ForEachSource([](AudioSource& source) { source.Stop(); });
}

void DeprecatedAudioLoop::Pause() {
  isPlaying = false;
  SetSourcesPaused(true);
}

void DeprecatedAudioLoop::UnPause() {
  isPlaying = true;
  SetSourcesPaused(false);
}

void DeprecatedAudioLoop::SetSourceVolume(float input) {
  // A value at or below the threshold is not written, so the sources keep their last audible
  // volume while paused. `isPlaying` is untouched: it follows `Play`, `Stop`, `Pause` and
  // `UnPause` only.
  if (input > kPauseAtVolume) SetVolumes(input);
  SetSourcesPaused(input <= kPauseAtVolume);
}

void DeprecatedAudioLoop::SetSourcePitch(float input) {
  // As with volume, a pitch near zero pauses the sources and leaves their last pitch in place.
  if (input > kPauseAtPitch) ForEachSource([&](AudioSource& source) { source.pitch = input; });
  SetSourcesPaused(input <= kPauseAtPitch);
}

void DeprecatedAudioLoop::SetSourcesPaused(bool isPaused) {
  ForEachSource([&](AudioSource& source) { isPaused ? source.Pause() : source.UnPause(); });
}

}  // namespace vp
