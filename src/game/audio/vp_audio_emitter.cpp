// An emitter's controls and its way back to the pool; vp_audio_emitter_play.cpp starts its sounds.

#include "game/audio/vp_audio_emitter.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_filters.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/spatial_audio_source.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_listener.h"
#include "game/audio/vp_audio_pool.h"
#include "game/core/components/motion/transform_follow.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp::VPAudio {
namespace {

constexpr float kRoroVolume = 0.75f;
/// Seconds past its start for which a scheduled emitter is held, playing or not.
constexpr double kScheduleMargin = 0.01;

/// The factor by which slow motion lowers what goes through the mixer.
float GetSlowMotionPitch() {
  const Ref<ResetFXController> fx = VPGlobals::I ? VPGlobals::I->resetFXController : nullptr;
  const float minPitchMult = fx ? fx->MinPitchMult : 1.0f;
  // With a `MinPitchMult` of 0.5, a time scale of 0.5 gives 0.75. Nothing is clamped, so a time
  // scale of 2 gives 1.5. Without a controller both ends are 1 and time has no effect.
  return Math::LerpUnclamped(minPitchMult, 1.0f, VPTimeInfo::GetTimeScale());
}

std::string LabelOf(Ref<AudioSource> source) { return source ? source->GetLabel() : ""; }

}  // namespace

VP_DESCRIBE(VPAudioEmitter, Component) {
  VP_FIELDS(spatialRendererSource, flatSource, spatialAudioSource, roroHighPass,
            roroDistortionFilter, roroChorus, transformFollow, pool, poolIdx, overloadEmitter);
  VP_READOUT("isPlaying", self.IsPlaying());
}

// Destruction does not pass through `ReturnToPool`, so the shared list, the mixer group and the
// pool must be told here, or they would keep an emitter that is gone.
void VPAudioEmitter::WhenDestroyed() {
  std::erase(_mechInteriorEmitters, this);
  LeaveMixerGroup();
  if (pool) pool->Release(*this);
}

void VPAudioEmitter::ForEachSource(FunctionRef<void(AudioSource&)> visit) const {
  if (spatialAudioSource) visit(*spatialAudioSource);
  if (flatSource) visit(*flatSource);
}

Ref<VPAudioEmitter> VPAudioEmitter::GetCompanion() const {
  // Emitters are reused, so a reference alone does not prove that the companion still plays for
  // this one. Its `lifetimeIdx` grows with each return to the pool: a companion noted at 4 no
  // longer counts once it reaches 5.
  return _roroEmitter && _roroEmitter->lifetimeIdx == roroLifetimeIdx ? _roroEmitter : nullptr;
}

void VPAudioEmitter::Stop() { ReturnToPool(); }

void VPAudioEmitter::Pause() {
  locallyPaused = true;
  ForEachSource([](AudioSource& source) { source.Pause(); });
  if (const auto companion = GetCompanion()) companion->Pause();
}

void VPAudioEmitter::Resume() {
  locallyPaused = false;
  // Counting as started this frame keeps `ShouldReturnToPool` from reclaiming the emitter if its
  // sources do not report playing yet.
  frameWhenPlayed = Time::FrameCount();
  ForEachSource([](AudioSource& source) { source.UnPause(); });
  if (const auto companion = GetCompanion()) companion->Resume();
}

void VPAudioEmitter::Mute() { SetMuted(true); }

void VPAudioEmitter::UnMute() { SetMuted(false); }

void VPAudioEmitter::SetMuted(bool muted) {
  if (lastPlayedEvent) {
    // The flag goes into the event's own settings as well as the sources, so it outlasts this
    // play.
    lastPlayedEvent->GetData().mute = muted;
    ForEachSource([&](AudioSource& source) { source.mute = muted; });
  }
  if (const auto companion = GetCompanion()) companion->SetMuted(muted);
}

void VPAudioEmitter::FadeOut(float seconds) {
  // A fade that is under way is not restarted, so a second call with another length changes
  // nothing. The companion makes the same check for itself.
  if (IsPlaying() && !fadingOut) GlobalCoroutineContainer::AddThread(C_FadeOut(seconds), *this);
  if (const auto companion = GetCompanion()) companion->FadeOut(seconds);
}

// Lowers the volume in the settings, from where `Tick` carries it to the sources. With steps of
// 0.25, a volume of 0.8 goes to 0.6, 0.4, 0.2 and 0, and one more silent frame passes before the
// stop, because the loop still runs at exactly 1.
Routine VPAudioEmitter::C_FadeOut(float seconds) {
  const int fadedLifetime = lifetimeIdx;
  const float startVolume = GetBackingData().volume;
  fadingOut = true;
  for (float t = 0.0f; t <= 1.0f;) {
    t += FadeStep(seconds);
    GetBackingData().volume = Math::Lerp(startVolume, 0.0f, t);
    co_yield Wait::NextFrame();
    // During the wait the emitter may have been returned and given another sound, which this old
    // fade must neither quieten nor stop.
    if (lifetimeIdx != fadedLifetime) co_return;
  }
  Stop();
}

bool VPAudioEmitter::HasEvent() const {
  // An emitter that outlives its event still counts as having one after the event is destroyed, as
  // long as the reference was set and not cleared by `ReturnToPool`.
  return lastPlayedEvent || (outlivesEvent && lastPlayedEvent.WasSet());
}

bool VPAudioEmitter::IsPlaying() const {
  if (!HasEvent()) return false;
  // A missing source is logged but does not decide the answer; the one that is left can still be
  // playing.
  if (!flatSource || !spatialAudioSource) {
    Log::Info("Null source??? {} F: {} S: {}",
              ZoExtensions::GetFullHierarchyAsString(*GetSceneObject()), LabelOf(flatSource),
              LabelOf(spatialAudioSource));
  }
  return (flatSource && flatSource->IsPlaying()) ||
         (spatialAudioSource && spatialAudioSource->IsPlaying());
}

bool VPAudioEmitter::EventStartedThisFrame() const {
  return Time::FrameCount() - frameWhenPlayed < 1;
}

float VPAudioEmitter::GetPlaybackTime() {
  // The spatial source wins when both play. When neither does, the last known time is returned, so
  // the position can still be read after the sound ends.
  if (spatialAudioSource && spatialAudioSource->IsPlaying()) {
    _lastReportedTime = spatialAudioSource->GetTime();
  } else if (flatSource && flatSource->IsPlaying()) {
    _lastReportedTime = flatSource->GetTime();
  }
  return _lastReportedTime;
}

void VPAudioEmitter::SetPlaybackTime(float seconds) {
  SetTime(seconds);
  if (const auto companion = GetCompanion()) companion->SetPlaybackTime(seconds);
  _lastReportedTime = seconds;
}

void VPAudioEmitter::SetTime(float seconds) {
  ForEachSource([&](AudioSource& source) { source.SetTime(seconds); });
}

Ref<AudioClip> VPAudioEmitter::GetClip() const {
  // This needs only that an event was set, so the clip can be read after the event is destroyed.
  // `GetActiveSource` reads the event's own settings and needs it alive.
  if (!backingData || !lastPlayedEvent.WasSet()) return nullptr;
  return (backingData->spatialized ? spatialAudioSource : flatSource)->GetClip();
}

Ref<AudioSource> VPAudioEmitter::GetActiveSource() const {
  if (!lastPlayedEvent) return nullptr;
  return lastPlayedEvent->GetData().spatialized ? spatialAudioSource : flatSource;
}

VPAudioData& VPAudioEmitter::GetBackingData() {
  // `ReturnToPool` moves the record away, so a call after that begins a new one with default
  // settings.
  if (!backingData) backingData = std::make_shared<VPAudioData>();
  return *backingData;
}

// A clip volume of 0.8, an event volume of 0.5 and the voice factor of 0.75 give 0.3; a mixer
// group at 0.5 halves that to 0.15.
float VPAudioEmitter::GetTotalVolume() const {
  float volume = clipVolume * (backingData ? backingData->volume : 1.0f);
  if (playingRoroDialogue) volume *= kRoroVolume;
  return mixerGroup ? volume * mixerGroup->GetTotalVolume() : volume;
}

float VPAudioEmitter::GetTotalPitch() const {
  // The override replaces everything, slow motion included. Without one, slow motion reaches only
  // sounds that have a mixer group and do not bypass its pitch.
  if (overridePitchOn) return overridePitch;
  if (!backingData) return 1.0f;
  if (!mixerGroup || backingData->bypassMixerPitch) return backingData->pitch;
  return backingData->pitch * mixerGroup->GetTotalPitch() * GetSlowMotionPitch();
}

void VPAudioEmitter::Tick() {
  if (!backingData) return;
  const float volume = GetTotalVolume();
  const float pitch = GetTotalPitch();
  ForEachSource([&](AudioSource& source) {
    // The spatial source is in charge of placed sounds. The flat one is in charge of flat sounds,
    // and also of placed ones whose base blend is not fully spatial, so both can be in charge at
    // once.
    const bool isInCharge = &source == spatialAudioSource
                                ? backingData->spatialized
                                : !backingData->spatialized || baseSpatialBlend != 1.0f;
    // The other source sounds for a split one-shot or a flat clip, and must fade and duck too.
    if (!isInCharge && !source.IsPlaying()) return;
    source.volume = volume;
    source.pitch = pitch;
  });
}

Ref<Transform> VPAudioEmitter::GetTargetTransform() const { return transformFollow->target; }

void VPAudioEmitter::SyncPosition() {
  if (transformFollow->target) transformFollow->SyncPosition();
  if (backingData && backingData->spatialized) spatialRendererSource->SyncSpatialization();
}

bool VPAudioEmitter::IsOutisdeMaxRange(Vec3 position) const {
  // The limit is twice the source's own distance: with a `maxDistance` of 15, a listener 20 metres
  // away is still in range and one at 31 is not.
  const float range = 2.0f * spatialAudioSource->maxDistance;
  return DistanceSquared(VPAudioListener::GetListenerPosition(), position) > range * range;
}

bool VPAudioEmitter::IsOutisdeMaxRange() const {
  return IsOutisdeMaxRange(GetTransform()->GetPosition());
}

bool VPAudioEmitter::IsInteriorEmitter() const {
  return std::ranges::find(_mechInteriorEmitters, Ref<VPAudioEmitter>(this)) !=
         _mechInteriorEmitters.end();
}

bool VPAudioEmitter::HasInteriorEmitters() { return !_mechInteriorEmitters.empty(); }

void VPAudioEmitter::ReturnAllInteriorEmitters() {
  // The list is taken away first because `ReturnToPool` erases from it, which would upset a loop
  // running over it.
  std::vector<Ref<VPAudioEmitter>> returned = std::exchange(_mechInteriorEmitters, {});
  for (const Ref<VPAudioEmitter> emitter : returned) {
    if (emitter) emitter->ReturnToPool();
  }
  // The list keeps its room for the next sounds inside.
  returned.clear();
  // A listener to a return may have started a new sound inside, so the old storage goes back only
  // if the list is still empty.
  if (_mechInteriorEmitters.empty()) _mechInteriorEmitters.swap(returned);
}

void VPAudioEmitter::GlobalPause() {
  // An emitter that is not playing is left unmarked, and `GlobalResume` then passes over it.
  if (!IsPlaying()) return;
  if (!GetBackingData().ShouldPlayAudioSourceOneShot()) resumeTime = GetPlaybackTime();
  globallyPaused = true;
  globallyPausedAt = Audio::Now();
  timeToPlayAtPause = timeToPlay;
  ForEachSource([](AudioSource& source) { source.Pause(); });
}

void VPAudioEmitter::GlobalResume() {
  // The mark is cleared even if the emitter stays silent: one that was also paused on its own
  // waits for its own `Resume`.
  if (!std::exchange(globallyPaused, false) || locallyPaused || !HasEvent()) return;
  if (GetBackingData().ShouldPlayAudioSourceOneShot()) return Resume();
  // Unpausing, unlike a fresh start, keeps a scheduled start that is still to come.
  ForEachSource([&](AudioSource& source) {
    // A source that kept its place resumes there to the sample; the seconds only round it.
    if (source.GetTime() != resumeTime) source.SetTime(resumeTime);
    source.UnPause();
  });
  // A start that was still to come when the pause began is as far off again, unless whoever
  // scheduled it has already moved it for the pause.
  if (timeToPlay != 0.0 && timeToPlay == timeToPlayAtPause) {
    // With a start at 100, a pause at 98 and a resume at 103, the new start is 105, again two
    // seconds away.
    Reschedule(timeToPlay + (Audio::Now() - globallyPausedAt));
  }
}

void VPAudioEmitter::Reschedule(double dspTime) {
  if (!HasEvent() || timeToPlay == 0.0) return;
  bool moved = false;
  // The call stands before `|| moved` so that it is made for both sources; the other way round, a
  // success on the first would skip the second.
  ForEachSource([&](AudioSource& source) { moved = source.Reschedule(dspTime) || moved; });
  if (moved) timeToPlay = dspTime;
}

bool VPAudioEmitter::ShouldReturnToPool() {
  // A newly created emitter is spared one check, whatever its state.
  if (std::exchange(createdThisFrame, false)) return false;
  if (!HasEvent()) return true;
  if (lastPlayedEvent && lastPlayedEvent->ShouldPlayAudioSourceOneShot()) {
    // One-shots go by their timer alone, even if the sources are already silent.
    return Time::Now() > oneShotReturnToPoolTime;
  }
  const VPAudioData& settings = GetBackingData();
  const bool isScheduled = settings.eventType == VPAudioData::EventType::DSPScheduled;
  // A sound scheduled for 100 is silent until then, and would be reclaimed as finished if it were
  // not held until just past its start.
  if (isScheduled && timeToPlay + kScheduleMargin >= Audio::Now()) return false;
  if (settings.isMusic || IsPlayingOrPaused()) return false;
  return !EventStartedThisFrame();
}

void VPAudioEmitter::ReturnToPool() {
  // The flag is set before anything else is called, so a second return, even one made from within
  // this one, does nothing.
  if (availableInPool) return;
  fadingOut = false;
  availableInPool = true;
  // This ends the old lifetime: running fades and emitters that hold this one as companion see the
  // change and let go.
  ++lifetimeIdx;
  if (pool && !VPTimeInfo::HasApplicationQuit()) GetTransform()->SetParent(pool->pregenRoot);
  std::erase(_mechInteriorEmitters, this);

  for (const Ref<VPAudioEvent> event : allAttachedEvents) {
    if (event) event->RemoveAttachedEmitter(this);
  }
  allAttachedEvents.clear();
  lastPlayedEvent = nullptr;
  outlivesEvent = false;
  StopSources();
  ResetSources();
  StopFollowingBodySwitch();
  LeaveMixerGroup();
  if (pool) pool->Release(*this);
  // With `backingData` empty, `Tick` leaves the sources alone until the emitter has settings
  // again.
  spareBackingData = std::move(backingData);
  timeToPlay = 0.0;
  reserved = false;
  GetSceneObject()->SetActive(false);
  SetRoroEffect(false);

  // A listener may start a sound on this very emitter, so nothing of it is touched after that.
  const Ref<VPAudioEmitter> companion = GetCompanion();
  // The companion is looked up before this link is cut and before listeners run, as they may give
  // this emitter a new one.
  _roroEmitter = nullptr;
  // Listeners are taken out before they are called, so each hears of one return, and one added
  // during the call is kept for the next.
  if (OnReturnToPool.HasListeners()) std::exchange(OnReturnToPool, {}).Raise();
  if (companion) companion->ReturnToPool();
}

void VPAudioEmitter::StopSources() {
  ForEachSource([](AudioSource& source) { source.Stop(); });
  locallyPaused = false;
  globallyPaused = false;
  oneShotReturnToPoolTime = -1.0f;
  if (transformFollow) transformFollow->target = nullptr;
}

void VPAudioEmitter::ResetSources() {
  if (spatialRendererSource) spatialRendererSource->SetEnabled(false);
  if (spatialAudioSource) spatialAudioSource->SetEnabled(false);
  if (transformFollow) transformFollow->SetEnabled(false);
  overridePitchOn = false;
  overridePitch = 1.0f;
  ForEachSource([](AudioSource& source) {
    source.pitch = 1.0f;
    source.volume = 0.0f;
  });
  // This also clears the last reported time, which the next sound would otherwise show until it
  // plays.
  SetPlaybackTime(0.0f);
}

// A frame of 0.1 seconds in a fade of 0.5 is a step of 0.2. A length of zero or less gives an
// infinite step, which ends a fade at once instead of dividing by zero.
float FadeStep(float seconds) { return seconds > 0.0f ? Time::Delta() / seconds : Math::kInfinity; }

}  // namespace vp::VPAudio
