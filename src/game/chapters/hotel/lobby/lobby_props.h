#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

struct Collision;
class VPAudioEvent;
class VPObject;

/// The lobby's radio. A hard knock switches it off or on; vacuumed into the mech it plays on from
/// inside; the hotel stops it while the mech rides away and starts it again on return.
class LobbyRadio final : public Component {
 public:
  struct Song {
    Ref<VPAudioEvent> AudioEvent;
    /// 0 to 1: how likely a random pick takes this song when it is reached.
    float Chance = 1.0f;

    VP_DESCRIBED(Song);
  };

  /// Stops the song that plays; an index past the list then plays nothing.
  void PlaySong(int index);
  void StopSong();
  /// The first song whose chance beats its draw, or the first one.
  void PlayRandomSong();
  /// Stops the song, fading, unless the radio is where the player is or inside the mech.
  void TryToCull(float fadeOutTime);
  /// Plays a random song unless one plays.
  void TryToUncull();

  Ref<VPAudioEvent> GetActiveSongEvent() const { return _activeSong.AudioEvent; }
  bool HasActiveSong() const { return static_cast<bool>(_activeSong.AudioEvent); }

  Ref<VPObject> _vp;
  std::vector<Song> _songs;
  float _shuffleThreshold = 2.0f;
  bool _playSongOnAwake = true;
  int _startingSongIndex = 0;

 private:
  VP_DESCRIBED(LobbyRadio);

  void WhenWoken() override;
  void WhenDestroyed() override;
  void OnKnocked(const Collision& collision);
  void OnVacuumedIn();
  void OnVacuumedOut();
  void MoveSongsTo(bool insideMech);

  Song _activeSong;
  float _lastShuffleTimeStamp = -1000.0f;
};

/// The front-desk buzzer, which dialogue can sound.
class LobbyBuzzer final : public Component {
 public:
  /// The glow lights for a second of the buzzer's active time.
  void PlayBuzzer();

  Ref<SceneObject> _glowRoot;
  Ref<VPAudioEvent> _buzzerSound;

 private:
  VP_DESCRIBED(LobbyBuzzer);

  void WhenWoken() override;
  Routine C_Buzz();
};

/// Marks the lobby's decorations; it does nothing itself.
class DecorationsBox final : public Component {
 private:
  VP_DESCRIBED(DecorationsBox);
};

}  // namespace vp
