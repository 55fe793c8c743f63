/*
 * Lets a sound event ask the music manager to play it, and withdraws it again when it is destroyed
 * or, if it plays itself on enabling, when it is disabled. The layered kind passes through the
 * same manager call, which recognizes the type and comes back to PlayLayeredMusic to start the
 * layers together.
 */
#include "game/audio/music/vp_music_event.h"

#include "engine/audio/audio_clip.h"
#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_manager.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

constexpr float kStartFade = 0.2f;
constexpr float kStopFade = 1.0f;
constexpr float kLayerFade = 0.25f;

}  // namespace

VP_DESCRIBE(VPMusicEvent, VPAudioEvent) {
  VP_FIELDS(persistThroughSceneLoad, dynamic, bars, tempo);
  VP_OPERATIONS(PlayFromEvent, PlayMusic);
}

Ref<AudioClip> VPMusicEvent::GetClip() const {
  return data && data->clipData ? data->clipData->clip : nullptr;
}

void VPMusicEvent::PlayMusic(float fadeTime, bool skipFade) {
  if (const auto manager = VPMusicManager::Find()) manager->PlayMusic(this, fadeTime, skipFade);
}

void VPMusicEvent::PlayFromEvent() { PlayMusic(kStartFade); }

// Noted before the manager can move the event under its own root, so that the manager can later
// put it back.
void VPMusicEvent::WhenWoken() { startParent = GetTransform()->GetParent(); }

void VPMusicEvent::WhenEnabled() {
  if (playSelfOnEnable) PlayMusic(kStartFade);
}

void VPMusicEvent::WhenDisabled() {
  if (playSelfOnEnable) StopIfCurrent();
}

void VPMusicEvent::WhenDestroyed() { StopIfCurrent(); }

void VPMusicEvent::StopIfCurrent() {
  const Ref<VPMusicManager> manager = VPMusicManager::Find();
  // The manager ignores this unless the event is still its current one, so an event that was
  // already replaced cannot silence its successor.
  if (manager && manager->IsActiveAndEnabled()) manager->StopMusic(this, kStopFade);
}

VP_DESCRIBE(VPLayeredMusicEvent, VPMusicEvent) {
  VP_FIELDS(layers, layerVolumes, bpm, activeLayers);
  VP_OPERATIONS(SetActiveLayers);
}

void VPLayeredMusicEvent::PlayMusic(float fadeTime, bool skipFade) {
  SetActiveLayers(1, false, false);
  VPMusicEvent::PlayMusic(fadeTime, skipFade);
}

std::vector<Ref<VPAudioEvent::Emitter>> VPLayeredMusicEvent::PlayLayeredMusic(
    Ref<Transform> target) {
  std::vector<Ref<Emitter>> emitters;
  for (const Ref<VPMusicEvent> layer : layers) {
    emitters.push_back(target ? layer->PlayEvent(target) : layer->PlayOnSelf());
  }
  return emitters;
}

// Volumes are only raised: going from 3 to 1 records the new count but leaves layers 1 and 2 as
// loud as they were. An index beyond the list raises the layers that exist.
void VPLayeredMusicEvent::SetActiveLayers(int index, bool fade, bool /*waitForSync*/) {
  if (index == activeLayers) return;
  if (fade) {
    GlobalCoroutineContainer::AddThread(C_FadeLayersIn(index), *this);
  } else {
    for (int i = 0; i < index && i < std::ssize(layers); ++i) layers[i]->GetData().volume = 1.0f;
  }
  activeLayers = index;
}

Routine VPLayeredMusicEvent::WaitAndSetActiveLayers(int index, bool fade) {
  co_yield Wait::NextFrame();
  SetActiveLayers(index, fade, false);
}

Routine VPLayeredMusicEvent::C_FadeLayersIn(int count) {
  for (float t = 0.0f; t <= 1.0f;) {
    // The step comes before the volumes are written, so the last pass reaches full volume: from t
    // = 0.96 a step of 0.08 gives 1.04, which is clamped to 1, and the loop ends.
    t += VPAudio::FadeStep(kLayerFade);
    for (int i = 0; i < count && i < std::ssize(layers); ++i) {
      float& volume = layers[i]->GetData().volume;
      // Taking the larger value keeps a layer that is already loud from dropping to the start of
      // the fade.
      volume = Math::Max(volume, Math::Clamp01(t));
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
