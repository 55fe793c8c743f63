/*
 * Plays the lobby radio's songs and lights the front-desk buzzer. The radio listens to its
 * object's events from waking to destruction: a hard enough knock toggles the music, and passing
 * into or out of the mech changes the sound space of the songs. Its song methods share one active
 * entry, and whether that entry has an audio event is what decides if a song counts as playing.
 * The buzzer runs as a routine, so its caller doesn't wait for the glow to end.
 */
#include "game/chapters/hotel/lobby/lobby_props.h"

#include "engine/math/random.h"
#include "engine/physics/collision.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(LobbyRadio::Song) { VP_FIELDS(AudioEvent, Chance); }

VP_DESCRIBE(LobbyRadio, Component) {
  VP_FIELDS(_vp, _songs, _shuffleThreshold, _playSongOnAwake, _startingSongIndex);
  VP_OPERATIONS(PlaySong, StopSong, PlayRandomSong, TryToCull, TryToUncull);
}

VP_DESCRIBE(LobbyBuzzer, Component) {
  VP_FIELDS(_glowRoot, _buzzerSound);
  VP_OPERATIONS(PlayBuzzer);
}

VP_DESCRIBE(DecorationsBox, Component) {}

namespace {

// Knocks closer together than this count as one.
constexpr float kKnockCooldown = 0.2f;
constexpr float kSongFadeIn = 1.0f;
constexpr float kBuzzSeconds = 1.0f;

}  // namespace

void LobbyRadio::WhenWoken() {
  if (_vp) {
    _vp->onCollision.Add(*this, &LobbyRadio::OnKnocked);
    _vp->onTransitionInside.Add(*this, &LobbyRadio::OnVacuumedIn);
    _vp->onRegurgitate.Add(*this, &LobbyRadio::OnVacuumedOut);
  }
  if (_playSongOnAwake) PlaySong(_startingSongIndex);
}

void LobbyRadio::WhenDestroyed() {
  if (_vp) {
    _vp->onCollision.Remove(*this, &LobbyRadio::OnKnocked);
    _vp->onTransitionInside.Remove(*this, &LobbyRadio::OnVacuumedIn);
    _vp->onRegurgitate.Remove(*this, &LobbyRadio::OnVacuumedOut);
  }
}

void LobbyRadio::PlaySong(int index) {
  StopSong();
  if (index < 0 || index >= static_cast<int>(_songs.size())) return;
  // The entry is copied but its event is shared with the list. An entry without an event leaves
  // the radio counted as silent.
  _activeSong = _songs[static_cast<size_t>(index)];
  if (_activeSong.AudioEvent) _activeSong.AudioEvent->PlayOnSelf(kSongFadeIn);
}

void LobbyRadio::StopSong() {
  if (_activeSong.AudioEvent) _activeSong.AudioEvent->Stop();
  _activeSong = {};
}

void LobbyRadio::PlayRandomSong() {
  for (const Song& song : _songs) {
    // Each entry gets its own draw, so list order matters. With even draws and two songs of chance
    // 0.5, the first wins half the time and the second a quarter; the last quarter falls through
    // to PlaySong(0), which gives the first song 75% in all.
    if (song.Chance > Random::Value()) {
      StopSong();
      _activeSong = song;
      if (_activeSong.AudioEvent) _activeSong.AudioEvent->PlayOnSelf();
      return;
    }
  }
  PlaySong(0);
}

void LobbyRadio::OnKnocked(const Collision& collision) {
  const float now = VPTimeInfo::Now();
  // Only an accepted knock moves the time stamp, so soft contacts don't lengthen the wait. After
  // one at 10.0 s, a hard hit at 10.1 s is ignored and one at 10.3 s counts.
  if (now - _lastShuffleTimeStamp <= kKnockCooldown) return;
  if (collision.relativeVelocity.Length() <= _shuffleThreshold) return;
  _lastShuffleTimeStamp = now;
  if (HasActiveSong()) {
    StopSong();
  } else {
    PlayRandomSong();
  }
}

void LobbyRadio::MoveSongsTo(bool insideMech) {
  for (const Song& song : _songs) {
    if (song.AudioEvent)
      song.AudioEvent->space = insideMech ? VPSpaces::MechInterior : VPSpaces::World;
  }
  // The loop has already changed this event's space, as the list shares it; the restart begins a
  // new play with that setting.
  if (_activeSong.AudioEvent) {
    _activeSong.AudioEvent->Stop();
    _activeSong.AudioEvent->PlayOnSelf();
  }
}

void LobbyRadio::OnVacuumedIn() { MoveSongsTo(true); }
void LobbyRadio::OnVacuumedOut() { MoveSongsTo(false); }

void LobbyRadio::TryToCull(float fadeOutTime) {
  if (!HasActiveSong() || !_vp) return;
  const Ref<VPRoomManager> rooms = VPRoomManager::GetInstance();
  if (!rooms) return;
  const Ref<VPRoom> room = _vp->GetCurrentRoom();
  // A room not marked outside keeps the song, and so does the current outside room. A radio in no
  // room falls through and is stopped.
  if (room && (!room->outside || room == rooms->currentOutsideRoom)) return;
  _activeSong.AudioEvent->Stop(fadeOutTime);
  _activeSong = {};
}

void LobbyRadio::TryToUncull() {
  if (!HasActiveSong()) PlayRandomSong();
}

void LobbyBuzzer::WhenWoken() {
  if (_glowRoot) _glowRoot->SetActive(false);
}

void LobbyBuzzer::PlayBuzzer() { GlobalCoroutineContainer::AddThread(C_Buzz(), this); }

Routine LobbyBuzzer::C_Buzz() {
  if (_glowRoot) _glowRoot->SetActive(true);
  if (_buzzerSound) _buzzerSound->PlayOnSelf();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kBuzzSeconds, this);
  if (_glowRoot) _glowRoot->SetActive(false);
}

}  // namespace vp
