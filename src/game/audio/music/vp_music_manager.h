#pragma once

#include "game/audio/vp_audio_emitter.h"

namespace vp {

class VPMusicEvent;

/// Plays one piece of base music at a time, with crossfades, and combat music over it: an intro,
/// then layers of which as many are heard as the intensity asks. Times are scaled seconds.
class VPMusicManager : public Component {
 public:
  enum class CombatMusicIntensity { Low, Medium, High };

  /// The one that woke last, which the globals hold too; empty while there is none.
  static Ref<VPMusicManager> Find();

  /// The old music fades out over the first half of `fadeTime` and the new one in over the second.
  /// Asking for the music that plays already changes nothing.
  virtual void PlayMusic(Ref<VPAudioEvent> event, float fadeTime, bool skipFade = false);
  virtual void PlayMusic(Ref<VPAudioEvent> event, Ref<Transform> target, float fadeTime,
                         bool skipFade = false);
  /// The music is silent after half of `fadeTime`.
  virtual void StopMusic(float fadeTime);
  /// Only if `event` is the current music.
  void StopMusic(Ref<VPAudioEvent> event, float fadeTime);
  void MuteBaseMusic(bool mute);

  /// Combat music is not counted by subscriber: the first stop ends it for all.
  virtual void StartCombatMusic(Ref<Object> subscriber, CombatMusicIntensity intensity, float time);
  virtual void StopAllCombatMusic(float time, bool immediate);
  virtual void StopCombatMusic(Ref<Object> subscriber, float time, bool immediate);
  virtual void SetCombatMusicIntensity(CombatMusicIntensity intensity, float fadeTime);
  virtual void IncrementCombatMusicIntensity();
  virtual void DecrementCombatMusicIntensity();
  void SetCombatMusicAllowed(bool allowed);

  Ref<VPAudioEvent> GetCurrentMusicEvent() const { return currentMusicEvent; }
  /// The current event was stopped behind the manager's back, and may be asked for again.
  bool WasCurrentMusicStopped() const;
  /// The base music's first emitter plays.
  bool PlayingMusic() const;
  /// There is a current event, and it is active and enabled.
  bool IsPlayingMusic() const;
  bool IsPlayingCombatMusic() const { return isPlayingCombatMusic; }
  CombatMusicIntensity GetCurrentCombatMusicIntensity() const {
    return currentCombatMusicIntensity;
  }
  /// The volume that the current event is authored with; 0 without one.
  float GetAbsoluteEventVolume() const;

 protected:
  virtual void PlayMusicInternal(Ref<VPAudioEvent> event, Ref<Transform> target, float fadeTime,
                                 bool skipFade);

 private:
  VP_DESCRIBED(VPMusicManager);

  /// In layer order. An entry tests false when its layer got no emitter or has ended.
  using Emitters = std::vector<VPAudio::HeldEmitter>;
  enum class Track { Base, Combat };

  static inline Ref<VPMusicManager> instance;

  void WhenWoken() override { instance = this; }

  bool IsSameAsCurrent(const VPAudioEvent& event) const;
  void MakeCurrent(VPAudioEvent& event);
  void SwitchAtOnce(VPAudioEvent& event, Ref<Transform> target);
  void StartForCrossfade(VPAudioEvent& event, Ref<Transform> target);
  void CleanUp(Ref<VPAudioEvent> event);
  void CleanUpLastMusicEvent();
  void ResetEventParent(Ref<VPAudioEvent> event);
  Routine C_Crossfade(Ref<VPAudioEvent> previous, Ref<VPAudioEvent> next, Ref<Transform> target,
                      float fadeTime);
  /// False, with nothing done, once the first emitter is silent or gone.
  bool FadeOutOneFrame(const Emitters& emitters, float fadeTime, float& timer) const;
  Routine C_FadeOut(Track track, float fadeTime, bool cleanUpAfter);

  void StopCombatEmitters();
  /// False when no such layer was started.
  bool SetLayerVolume(int layer, float volume);
  Routine C_StartCombatMusic(float time);
  Routine C_StopCombatMusic(float time, bool immediate);
  Routine C_FadeLayers(int from, int to, float fadeTime);

  /// Music that must outlast its scene waits under this while it is current.
  Ref<Transform> globalMusicRoot;
  /// The layers for Low, Medium and High, each heard on top of those before it.
  std::vector<Ref<VPAudioEvent>> combatMusicEvents;
  Ref<VPAudioEvent> combatMusicIntro;
  Ref<VPAudioEvent> combatMusicOutro;

  Ref<VPAudioEvent> currentMusicEvent;
  mutable float lastEventVolume = 0.0f;  // a destroyed event still fades out from this
  int stopCountWhenStarted = 0;
  Emitters currentMusicEmitters;
  bool isBaseMusicMuted = false;
  RoutineHandle musicFade;

  Emitters combatMusicEmitters;
  bool isPlayingCombatMusic = false;
  bool combatMusicAllowed = true;
  CombatMusicIntensity currentCombatMusicIntensity = CombatMusicIntensity::Low;
  VPAudio::HeldEmitter introEmitter;
  RoutineHandle combatRoutine;
};
VP_ENUM(VPMusicManager::CombatMusicIntensity, Low, Medium, High);

}  // namespace vp
