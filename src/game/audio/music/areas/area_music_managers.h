#pragma once

// Each area's music, behind one call for each situation, so that nothing else names a piece.

#include "game/audio/vp_audio_emitter.h"

namespace vp {

class VPLayeredMusicEvent;
class VPMusicEvent;

/// The research labs.
class TopiaryLabMusicManager final : public Component {
 public:
  void PlayBaseMusic();
  void PlayPlaygroundMusic();
  /// Switching it off brings back the base music.
  void PlaySwitchboardMusic(bool on);
  void PlayChaseMusic();

 private:
  VP_DESCRIBED(TopiaryLabMusicManager);

  Ref<VPMusicEvent> baseMusic;
  Ref<VPMusicEvent> playgroundMusic;
  Ref<VPMusicEvent> switchboardMusic;
  Ref<VPMusicEvent> chaseMusic;
};

/// The garden. It starts its base music by itself.
class TopiaryMusicManager final : public Component {
 public:
  void PlayBaseMusic(float fadeTime);
  void PlayWaltzMusic();
  void PlayCroquetMusic();
  void PlayRezovudovMusic();

 private:
  VP_DESCRIBED(TopiaryMusicManager);

  void WhenStarted() override;

  Ref<VPMusicEvent> baseMusic;
  Ref<VPMusicEvent> waltzMusic;
  Ref<VPMusicEvent> croquetMusic;
  Ref<VPMusicEvent> rezovudovMusic;
};

/// Marks a place in the spa; it has no behaviour.
class SpaMusicTarget final : public Component {
 public:
  int themeIndex = 0;
  int layerNum = 0;

 private:
  VP_DESCRIBED(SpaMusicTarget);
};

/// The spa and its gym. Themes play past the music manager, and a new one does not stop the last.
class RezovudovMusicManager final : public Component {
 public:
  /// A random one of the spa's themes.
  void PlaySpaMusic();
  void PlaySpaMusic(int index);
  void PlayGymMusic();
  void PlayBossMusic();

 private:
  VP_DESCRIBED(RezovudovMusicManager);

  /// Plays the theme and leaves only its flag set.
  void Start(bool& playingFlag, VPLayeredMusicEvent& music);

  std::vector<Ref<VPLayeredMusicEvent>> spaThemes;
  Ref<VPLayeredMusicEvent> gymTheme;
  Ref<VPLayeredMusicEvent> bossTheme;
  std::vector<Ref<SpaMusicTarget>> spaMusicTargets;
  /// Where the themes play.
  Ref<Transform> spaMusictarget;

  // At most one is set: the theme started last, which is not started again.
  bool playingSpaTheme = false;
  bool playingGymTheme = false;
  bool playingBossTheme = false;
};

/// The mech's interior: one piece at a time, from one place, past the music manager.
class MechMusicManager final : public Component {
 public:
  void PlayMusic(Ref<VPAudioEvent> music);
  void StopActiveMusic();

 private:
  VP_DESCRIBED(MechMusicManager);

  Ref<Transform> musicTransform;
  VPAudio::HeldEmitter activeEmitter;
};

/// The hotel. It starts the lobby's music as it wakes, unless a sequence has chosen already.
class MergeHotelMusicManager final : public Component {
 public:
  /// Without an event, stops the music.
  void PlayMusic(Ref<VPMusicEvent> musicEvent);

  Ref<VPMusicEvent> lobbyMusic;
  Ref<VPMusicEvent> niceHotelTheme;
  Ref<VPMusicEvent> elevator;
  Ref<VPMusicEvent> conferenceRoom;
  Ref<VPMusicEvent> seedyMotel;
  Ref<VPMusicEvent> boilerRoom;

 private:
  VP_DESCRIBED(MergeHotelMusicManager);

  void WhenWoken() override;

  bool _isMusicPlaying = false;
};

}  // namespace vp
