/*
 * Connects the colliders under two parent objects of each entry to handlers that start or stop
 * that entry's music. On waking, the manager initializes the entries and gathers their events into
 * a list of its own pieces, which PlayMusicEvent consults before it takes over from the current
 * music. Starting goes through the music manager, while stopping goes straight to the event.
 */
#include "game/audio/music/areas/plaza_destroyed_music_manager.h"

#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/components/contacts/on_trigger_enter_exit_helper.h"

namespace vp {
namespace {

constexpr float kTriggerFade = 3.0f;

}  // namespace

VP_DESCRIBE(PlazaDestroyedMusicManager::MusicAndTriggers) {
  VP_FIELDS(_musicEvent, _startMusicCollidersParent, _stopMusicCollidersParent);
}

void PlazaDestroyedMusicManager::MusicAndTriggers::Initialize(PlazaDestroyedMusicManager& manager) {
  _manager = manager;
  // Without an event nothing is subscribed, so the handlers can use `_musicEvent` without a check
  // of their own.
  if (!_musicEvent) return;
  Subscribe(_startMusicCollidersParent, &MusicAndTriggers::OnStartCollider);
  Subscribe(_stopMusicCollidersParent, &MusicAndTriggers::OnStopCollider);
}

void PlazaDestroyedMusicManager::MusicAndTriggers::Subscribe(Ref<SceneObject> collidersParent,
                                                             Handler onEnter) {
  if (!collidersParent) return;
  for (const Ref<Collider> collider : collidersParent->FindAllInChildren<Collider>()) {
    OnTriggerEnterExitHelper::Get(*this, onEnter, nullptr, *collider);
  }
}

void PlazaDestroyedMusicManager::MusicAndTriggers::OnStartCollider(Collider& other) {
  if (_manager && !other.IsTrigger()) _manager->PlayMusicEvent(_musicEvent, kTriggerFade);
}

void PlazaDestroyedMusicManager::MusicAndTriggers::OnStopCollider(Collider& other) {
  if (_manager && !other.IsTrigger()) _musicEvent->Stop(kTriggerFade);
}

VP_DESCRIBE(PlazaDestroyedMusicManager, Component) {
  VP_FIELDS(_musics);
  VP_OPERATIONS(PlayMusicEvent);
}

void PlazaDestroyedMusicManager::WhenWoken() {
  for (const auto& entry : _musics) {
    if (!entry) continue;
    entry->Initialize(*this);
    // Null events stay out of the list because PlayMusicEvent searches it for a cast that may give
    // null; a null entry would make a foreign piece count as owned.
    if (entry->GetMusicEvent()) _ownedMusicEvents.push_back(entry->GetMusicEvent());
  }
}

void PlazaDestroyedMusicManager::PlayMusicEvent(Ref<VPMusicEvent> music, float fadeTime) {
  const Ref<VPMusicManager> manager = VPMusicManager::Find();
  if (music->IsPlayingOrPaused() || !manager) return;
  // Null when the current event is not a VPMusicEvent. It is then not found among the owned
  // events, and the request is refused while that event is active and enabled.
  const Ref<VPMusicEvent> current = manager->GetCurrentMusicEvent().As<VPMusicEvent>();
  if (manager->IsPlayingMusic() && std::ranges::count(_ownedMusicEvents, current) == 0) return;
  manager->PlayMusic(music, fadeTime);
}

}  // namespace vp
