/*
 * Ties music to two kinds of moment. One is the disappearance of an event that was started on
 * itself, which a coroutine checks for once a frame; the other is a collider entering or leaving a
 * trigger, which swaps the manager's current piece and later puts back the one remembered at
 * entry.
 */
#include "game/audio/music/music_triggers.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

constexpr float kFirstCheckDelay = 0.1f;
constexpr float kSwapFade = 0.2f;

}  // namespace

VP_DESCRIBE(OnMusicFinishedEvent, Component) {
  VP_FIELDS(_musicEvent, _playOnStart, OnMusicFinished);
  VP_OPERATIONS(Play);
}

void OnMusicFinishedEvent::WhenStarted() {
  if (_playOnStart) Play();
}

void OnMusicFinishedEvent::Play() {
  if (std::exchange(_isPlayed, true)) return;
  GlobalCoroutineContainerExtensions::RegisterGCC(C_PlayAndWait(), *this);
}

Routine OnMusicFinishedEvent::C_PlayAndWait() {
  if (_musicEvent) _musicEvent->PlayOnSelf();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFirstCheckDelay, *this);
  while (_musicEvent) co_yield Wait::NextFrame();
  // Raised while `_isPlayed` is still true, so a listener that calls Play from here is turned
  // away.
  OnMusicFinished.Raise();
  _isPlayed = false;
}

VP_DESCRIBE(LocalMusicTrigger, Component) { VP_FIELDS(musicEvent); }

void LocalMusicTrigger::WhenTriggerEntered(Collider&) {
  // The current event must be read before PlayMusic, which makes `musicEvent` the current one.
  VPMusicManager& manager = *VPMusicManager::Find();
  // Music that an earlier exit stopped is still current, but is nothing to come back to.
  cachedMusicEvent = manager.WasCurrentMusicStopped() ? nullptr : manager.GetCurrentMusicEvent();
  manager.PlayMusic(musicEvent, kSwapFade);
}

void LocalMusicTrigger::WhenTriggerExited(Collider&) {
  if (cachedMusicEvent) {
    VPMusicManager::Find()->PlayMusic(cachedMusicEvent, kSwapFade);
  } else {
    musicEvent->Stop();
  }
}

VP_DESCRIBE(VPMusicHelpers, Component) {}

}  // namespace vp
