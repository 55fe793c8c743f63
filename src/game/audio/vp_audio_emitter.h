#pragma once

#include <optional>

#include "engine/math/quat.h"
#include "engine/scene/component.h"
#include "game/audio/vp_audio_mixer.h"
#include "game/rooms/vp_spaces.h"

namespace vp {

class AudioChorusFilter;
class AudioDistortionFilter;
class AudioHighPassFilter;
class AudioSource;
class SpatialAudioSource;
class TransformFollow;
class VPAudioEvent;

namespace VPAudio {

class VPAudioPool;

/// A pooled player of one sound, or of the one-shots of one target. It goes back to its pool by
/// itself and then serves someone else: keep one across frames through a `HeldEmitter`.
class VPAudioEmitter final : public Component {
 public:
  /// Plays at the target's pose. False, with nothing done, during the interior lockdown or when the
  /// source that the event needs is missing.
  bool Play(VPAudioEvent& event, Ref<Transform> target, std::optional<double> dspTime,
            bool followTarget);
  bool Play(VPAudioEvent& event, Vec3 position);
  /// Also returns it to the pool.
  void Stop();
  void Pause();
  void Resume();
  /// These also write the event's own `mute`, which its later plays start with.
  void Mute();
  void UnMute();
  /// Fades over scaled seconds, then stops.
  void FadeOut(float seconds);

  bool IsPlaying() const;
  bool IsPaused() const { return locallyPaused || globallyPaused; }
  bool IsPlayingOrPaused() const { return IsPlaying() || IsPaused(); }
  bool EventStartedThisFrame() const;

  /// Seconds into the clip; while nothing plays, the last time read or set.
  float GetPlaybackTime();
  void SetPlaybackTime(float seconds);
  /// Seeks the two sources, and not the companion.
  void SetTime(float seconds);
  Ref<AudioClip> GetClip() const;
  /// The source that the event's record asks for; empty while idle.
  Ref<AudioSource> GetActiveSource() const;

  /// The emitter's own copy of the playing sound's settings: write `volume` and `pitch` here to
  /// change them live. An idle emitter makes a default one.
  VPAudioData& GetBackingData();
  float GetTotalVolume() const;
  float GetTotalPitch() const;
  /// Carries volume and pitch to the sources.
  void Tick();

  Ref<Transform> GetTargetTransform() const;
  void SyncPosition();
  /// Farther from the listener than twice the spatial source's greatest distance.
  bool IsOutisdeMaxRange(Vec3 position) const;
  bool IsOutisdeMaxRange() const;

  bool IsInteriorEmitter() const;
  static bool HasInteriorEmitters();
  static void ReturnAllInteriorEmitters();

  void GlobalPause();
  void GlobalResume();
  /// Moves a scheduled start that has not sounded yet to `dspTime` on the audio clock, to the
  /// sample, also while paused. A sound that has begun is left alone. A global pause moves such a
  /// start by its own length.
  void Reschedule(double dspTime);
  bool ShouldReturnToPool();
  /// Does nothing to one that is in the pool already.
  void ReturnToPool();

  Ref<SpatialAudioSource> spatialRendererSource;
  Ref<AudioSource> flatSource;
  Ref<AudioSource> spatialAudioSource;

  /// Empty while idle.
  Ref<VPAudioEvent> lastPlayedEvent;
  /// One entry for each play since it left the pool.
  std::vector<Ref<VPAudioEvent>> allAttachedEvents;
  Ref<VPAudioPool> pool;
  int poolIdx = 0;
  /// Grows with every return to the pool.
  int lifetimeIdx = 0;
  bool reserved = false;
  bool overloadEmitter = false;
  bool availableInPool = true;
  /// Raised once and then cleared.
  Event<> OnReturnToPool;
  /// While on, `overridePitch` replaces the pitch of record, mixer and slow motion.
  bool overridePitchOn = false;
  float overridePitch = 1.0f;
  /// Keeps it playing once its event is destroyed; whoever sets this must stop it.
  bool outlivesEvent = false;

 private:
  VP_DESCRIBED(VPAudioEmitter);
  friend class VPAudioPool;

  void WhenDestroyed() override;

  bool Play(VPAudioEvent& event, Vec3 position, Quat rotation, Ref<Transform> target,
            std::optional<double> dspTime, bool followTarget);
  void TakeFreshBackingData();
  void ChooseClip();
  void PlaceInSpace(VPSpaces space, Vec3 position, Quat rotation);
  void JoinMixerGroup(const VPAudioEvent& event);
  void LeaveMixerGroup();
  void EnableSpatialSource();
  void ApplySourceSettings(AudioSource& source);
  void ApplyRendererSettings();
  /// Answers the length of the longest.
  float PlayClips(const VPAudioEvent& event, std::optional<double> dspTime);
  float PlayAudio(const std::shared_ptr<VPAudioClip>& entry, const VPAudioEvent& event,
                  std::optional<double> dspTime);
  void PlayOneShot(const VPAudioClip& entry, const VPAudioData& settings);
  void PlaySingle(VPAudioClip& entry, std::optional<double> dspTime);

  void SetRoroEffect(bool on);
  void RepeatAtRoroTalkPoint(VPAudioEvent& event);
  Ref<VPAudioEmitter> GetCompanion() const;
  void FollowBodySwitch(const VPAudioData& settings);
  void StopFollowingBodySwitch();
  void OnMechPossessed();
  void OnReturnedToDataBody();

  bool HasEvent() const;
  void SetMuted(bool muted);
  void StopSources();
  void ResetSources();
  void ForEachSource(FunctionRef<void(AudioSource&)> visit) const;
  Routine C_FadeOut(float seconds);

  static inline std::vector<Ref<VPAudioEmitter>> _mechInteriorEmitters;

  Ref<AudioHighPassFilter> roroHighPass;
  Ref<AudioDistortionFilter> roroDistortionFilter;
  Ref<AudioChorusFilter> roroChorus;
  Ref<TransformFollow> transformFollow;

  /// The companion, which repeats the line at the onboard AI's talk point.
  Ref<VPAudioEmitter> _roroEmitter;
  int roroLifetimeIdx = 0;
  float _lastReportedTime = 0.0f;
  double timeToPlay = 0.0;         // on the audio clock; 0 when not scheduled
  double globallyPausedAt = 0.0;   // on the audio clock
  double timeToPlayAtPause = 0.0;  // so that a start moved by its owner meanwhile is kept
  float oneShotReturnToPoolTime = -1.0f;
  float timeWhenPlayedSeconds = 0.0f;
  int frameWhenPlayed = 0;
  bool createdThisFrame = false;
  bool globallyPaused = false;
  bool locallyPaused = false;
  float clipVolume = 1.0f;
  std::shared_ptr<VPAudioData> backingData;
  /// The settings of the sound before, which the next one fills anew when nobody else holds them.
  std::shared_ptr<VPAudioData> spareBackingData;
  std::shared_ptr<VPAudioMixer::MixerGroup> mixerGroup;
  bool fadingOut = false;
  std::shared_ptr<VPAudioClip> targetVPAudioClip;
  float baseSpatialBlend = 1.0f;
  bool flatWhenMechPossed = false;
  float resumeTime = 0.0f;
  bool playingRoroDialogue = false;
};

/// An emitter for as long as it plays the sound that it was handed out for: this tests false once
/// the emitter has been back in its pool.
class HeldEmitter {
 public:
  HeldEmitter() = default;
  HeldEmitter(std::nullptr_t) {}
  HeldEmitter(Ref<VPAudioEmitter> emitter)
      : emitter(emitter), lifetimeIdx(emitter ? emitter->lifetimeIdx : 0) {}

  Ref<VPAudioEmitter> Get() const {
    return emitter && emitter->lifetimeIdx == lifetimeIdx ? emitter : nullptr;
  }
  explicit operator bool() const { return static_cast<bool>(Get()); }
  /// Throws when it tests false.
  Ref<VPAudioEmitter> operator->() const { return Get(); }

  bool IsPlaying() const { return *this && emitter->IsPlaying(); }
  /// Does nothing when the sound is over.
  void Stop() const {
    if (*this) emitter->Stop();
  }

 private:
  Ref<VPAudioEmitter> emitter;
  int lifetimeIdx = 0;
};

/// The share of a fade of this length that the present frame covers. A fade of no length is over at
/// once, even while time stands still.
float FadeStep(float seconds);

}  // namespace VPAudio
}  // namespace vp
