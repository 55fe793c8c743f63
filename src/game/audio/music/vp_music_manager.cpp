/*
 * Runs one base piece and a set of combat layers, each as a list of emitters whose volumes are
 * moved frame by frame in coroutines. A request to play makes the new event current within the
 * call, while `musicFade` fades the old emitters out, cleans them up and brings in the new ones.
 * Combat music fades out and mutes the base without giving it up, plays an intro, then starts its
 * layers together and sets their volumes by intensity; stopping it brings the base back.
 * `musicFade` and `combatRoutine` hold one coroutine each, stopped before the next is stored.
 */
#include "game/audio/music/vp_music_manager.h"

#include "engine/scene/prelude.h"
#include "game/audio/music/vp_music_event.h"
#include "game/audio/vp_audio_manager.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {
namespace {

using VPAudio::FadeStep;
using VPAudio::HeldEmitter;

constexpr float kIntensityFade = 0.5f;
/// When combat music is forbidden in mid-fight; the base music is back in half of this.
constexpr float kForbiddenCombatFade = 4.0f;

// Does not check for an empty emitter; callers test the emitter or HasLead first.
float VolumeOf(const HeldEmitter& emitter) { return emitter->GetBackingData().volume; }

void SetVolume(const HeldEmitter& emitter, float volume) {
  // A refused layer leaves an empty entry in the list, which is skipped here.
  if (!emitter) return;
  emitter->GetBackingData().volume = volume;
  emitter->Tick();
}

/// The first emitter speaks for the whole piece.
bool HasLead(const std::vector<HeldEmitter>& emitters) { return !emitters.empty() && emitters[0]; }

void StopAll(std::vector<HeldEmitter>& emitters) {
  // The exchange empties the list before the first Stop runs, so nothing finds half-stopped
  // emitters in it.
  for (const HeldEmitter& emitter : std::exchange(emitters, {})) emitter.Stop();
}

}  // namespace

VP_DESCRIBE(VPMusicManager, Component) {
  VP_FIELDS(globalMusicRoot, combatMusicEvents, combatMusicIntro, combatMusicOutro);
  VP_OPERATIONS(MuteBaseMusic, StopAllCombatMusic, SetCombatMusicIntensity, SetCombatMusicAllowed,
                IncrementCombatMusicIntensity, DecrementCombatMusicIntensity);
  VP_OPERATION_AS("StopMusic",
                  [](VPMusicManager& manager, float time) { manager.StopMusic(time); });
  VP_READOUT("playingMusic", self.PlayingMusic());
  VP_READOUT("isPlayingCombatMusic", self.IsPlayingCombatMusic());
}

Ref<VPMusicManager> VPMusicManager::Find() { return instance; }

bool VPMusicManager::WasCurrentMusicStopped() const {
  // Compares with the count noted in MakeCurrent: if that was 3 and the event now reports 4, it
  // was stopped since it became current.
  return currentMusicEvent && currentMusicEvent->GetStopCount() != stopCountWhenStarted;
}

bool VPMusicManager::PlayingMusic() const {
  return !currentMusicEmitters.empty() && currentMusicEmitters[0].IsPlaying();
}

// Asks about the event, not the sound: an event that was stopped but is still current and enabled
// counts here, whereas PlayingMusic looks at the first emitter.
bool VPMusicManager::IsPlayingMusic() const {
  return currentMusicEvent && currentMusicEvent->IsActiveAndEnabled();
}

float VPMusicManager::GetAbsoluteEventVolume() const {
  // The volume is remembered while the event exists, so a fade that is still running when the
  // event is destroyed keeps its reference level. With 0.8 remembered, the fade goes on from 0.8
  // and not from 0.
  if (currentMusicEvent) lastEventVolume = currentMusicEvent->GetData().volume;
  return currentMusicEvent.WasSet() ? lastEventVolume : 0.0f;
}

void VPMusicManager::PlayMusic(Ref<VPAudioEvent> event, float fadeTime, bool skipFade) {
  PlayMusicInternal(event, nullptr, fadeTime, skipFade);
}

void VPMusicManager::PlayMusic(Ref<VPAudioEvent> event, Ref<Transform> target, float fadeTime,
                               bool skipFade) {
  PlayMusicInternal(event, target, fadeTime, skipFade);
}

void VPMusicManager::PlayMusicInternal(Ref<VPAudioEvent> event, Ref<Transform> target,
                                       float fadeTime, bool skipFade) {
  if (IsSameAsCurrent(*event)) return;
  // Two fades at once would both write the volumes of the same emitters.
  musicFade.StopIfActive();
  if (skipFade) {
    SwitchAtOnce(*event, target);
  } else {
    // The coroutine is given the outgoing event as an argument, because MakeCurrent below replaces
    // `currentMusicEvent` long before the fade-out is over.
    musicFade = GlobalCoroutineContainer::AddThread(
        C_Crossfade(currentMusicEvent, event, target, fadeTime), *this);
  }
  if (isPlayingCombatMusic) MuteBaseMusic(true);
  MakeCurrent(*event);
}

bool VPMusicManager::IsSameAsCurrent(const VPAudioEvent& event) const {
  // A stopped piece never counts as the same, so asking for it again restarts it.
  if (!currentMusicEvent || WasCurrentMusicStopped()) return false;
  if (currentMusicEvent == &event) return true;
  const Ref<VPMusicEvent> current = currentMusicEvent->FindComponent<VPMusicEvent>();
  const Ref<VPMusicEvent> next = event.FindComponent<VPMusicEvent>();
  // Two separate events with the same clip are one piece, so going from one to the other lets the
  // music run on without a restart.
  return current && next && current->GetClip() == next->GetClip();
}

void VPMusicManager::MakeCurrent(VPAudioEvent& event) {
  currentMusicEvent = event;
  lastEventVolume = event.GetData().volume;
  stopCountWhenStarted = event.GetStopCount();
  const Ref<VPMusicEvent> music = currentMusicEvent.As<VPMusicEvent>();
  if (music && music->persistThroughSceneLoad) music->GetTransform()->SetParent(globalMusicRoot);
}

void VPMusicManager::SwitchAtOnce(VPAudioEvent& event, Ref<Transform> target) {
  // Has to come first: it stops everything in `currentMusicEmitters`, which would include the new
  // emitters if they had been added already.
  CleanUp(currentMusicEvent);
  if (auto* layered = dynamic_cast<VPLayeredMusicEvent*>(&event)) {
    for (const auto emitter : layered->PlayLayeredMusic(target)) {
      currentMusicEmitters.emplace_back(emitter);
    }
  } else if (const auto emitter = event.PlayEvent(target ? target : GetTransform())) {
    currentMusicEmitters.emplace_back(emitter);
  }
  for (const HeldEmitter& emitter : currentMusicEmitters) {
    if (emitter) emitter->GetBackingData().isMusic = true;
  }
}

Routine VPMusicManager::C_Crossfade(Ref<VPAudioEvent> previous, Ref<VPAudioEvent> next,
                                    Ref<Transform> target, float fadeTime) {
  // Fading out and fading in each get half of `fadeTime`. With no emitters there is nothing to
  // fade or clean up, and the new piece starts without that delay.
  if (!currentMusicEmitters.empty()) {
    for (float timer = 0.0f; FadeOutOneFrame(currentMusicEmitters, fadeTime, timer);) {
      co_yield Wait::NextFrame();
    }
    CleanUp(previous);
  }
  if (!next) co_return;
  // Repeated although PlayMusicInternal does it too. When a stopped event is started again,
  // `previous` and `next` are the same, and the cleanup above has just stopped it and may have
  // moved it back to its old parent; the stop count and the parent must be set anew.
  MakeCurrent(*next);
  StartForCrossfade(*next, target);
  // The cleanup lifts the mute and these emitters are new, so during a fight they have to be muted
  // again.
  if (isPlayingCombatMusic) MuteBaseMusic(true);

  for (float timer = 0.0f;;) {
    co_yield Wait::NextFrame();
    const float fullVolume = GetAbsoluteEventVolume();
    // Ends when the lead has reached the event's volume, or when the list was emptied or the lead
    // is gone.
    if (!HasLead(currentMusicEmitters) || VolumeOf(currentMusicEmitters[0]) >= fullVolume) break;
    timer += FadeStep(fadeTime * 0.5f);
    for (const HeldEmitter& emitter : currentMusicEmitters) {
      SetVolume(emitter, Math::Lerp(0.0f, fullVolume, timer));
    }
  }
}

void VPMusicManager::StartForCrossfade(VPAudioEvent& event, Ref<Transform> target) {
  if (auto* layered = dynamic_cast<VPLayeredMusicEvent*>(&event)) {
    for (const auto emitter : layered->PlayLayeredMusic(target)) {
      currentMusicEmitters.emplace_back(emitter);
    }
  } else if (const auto emitter = target ? event.PlayEvent(target) : event.PlayOnSelf()) {
    // Only a single emitter is silenced for the fade-in; layers begin at the volume they were
    // started with.
    SetVolume(currentMusicEmitters.emplace_back(emitter), 0.0f);
  }
}

bool VPMusicManager::FadeOutOneFrame(const Emitters& emitters, float fadeTime, float& timer) const {
  if (!HasLead(emitters) || !(VolumeOf(emitters[0]) > 0.0f)) return false;
  // The timer moves on for each emitter, so layered music fades that many times faster.
  for (const HeldEmitter& emitter : emitters) {
    timer += FadeStep(fadeTime * 0.5f);
    if (emitter && VolumeOf(emitter) > 0.0f) {
      SetVolume(emitter, Math::Lerp(GetAbsoluteEventVolume(), 0.0f, timer));
    }
  }
  return true;
}

// The list is chosen by `track` and used by reference, so emptying the member list ends the fade.
// Without `cleanUpAfter` the emitters stay in place, silent, for the caller to stop or bring back.
Routine VPMusicManager::C_FadeOut(Track track, float fadeTime, bool cleanUpAfter) {
  const Emitters& emitters = track == Track::Base ? currentMusicEmitters : combatMusicEmitters;
  for (float timer = 0.0f; FadeOutOneFrame(emitters, fadeTime, timer);) co_yield Wait::NextFrame();
  if (cleanUpAfter) CleanUpLastMusicEvent();
}

void VPMusicManager::StopMusic(float fadeTime) {
  // Tests whether an event was set, not whether it still exists, so music whose event is already
  // gone can still be faded out.
  if (!currentMusicEvent.WasSet()) return;
  musicFade.StopIfActive();
  for (const HeldEmitter& emitter : currentMusicEmitters) {
    // Lets the emitters go on through the fade even if the event is destroyed meanwhile, as when
    // its own destruction asked for this stop.
    if (emitter) emitter->outlivesEvent = true;
  }
  musicFade = GlobalCoroutineContainer::AddThread(C_FadeOut(Track::Base, fadeTime, true), *this);
}

void VPMusicManager::StopMusic(Ref<VPAudioEvent> event, float fadeTime) {
  if (event == currentMusicEvent) StopMusic(fadeTime);
}

void VPMusicManager::CleanUp(Ref<VPAudioEvent> event) {
  // Muting is written into the event, which would stay silent whenever it played again.
  if (isBaseMusicMuted) MuteBaseMusic(false);
  ResetEventParent(event);
  if (event) event->Stop();
  StopAll(currentMusicEmitters);
}

// The current event is cleared before the cleanup, so ResetEventParent sees the event as no longer
// current and may destroy it if it has no parent to return to.
void VPMusicManager::CleanUpLastMusicEvent() { CleanUp(std::exchange(currentMusicEvent, nullptr)); }

void VPMusicManager::ResetEventParent(Ref<VPAudioEvent> event) {
  const Ref<VPMusicEvent> music = event.As<VPMusicEvent>();
  if (!music || !music->persistThroughSceneLoad) return;
  // An event that something else has moved away from the root is left where it is.
  if (music->GetTransform()->GetParent() != globalMusicRoot) return;
  if (music->GetStartParent()) {
    music->GetTransform()->SetParent(music->GetStartParent());
  } else if (event != currentMusicEvent) {  // that one is about to start again
    Destroy(music);
  }
}

void VPMusicManager::MuteBaseMusic(bool mute) {
  // Recorded even when no emitter is playing, since CleanUp reads it to decide whether a mute has
  // to be lifted.
  isBaseMusicMuted = mute;
  for (const HeldEmitter& emitter : currentMusicEmitters) {
    if (!emitter || !emitter->IsPlayingOrPaused()) continue;
    if (mute) {
      emitter->Mute();
    } else {
      emitter->UnMute();
    }
  }
}

void VPMusicManager::SetCombatMusicAllowed(bool allowed) {
  if (!allowed) StopAllCombatMusic(kForbiddenCombatFade, true);
  combatMusicAllowed = allowed;
}

void VPMusicManager::StartCombatMusic(Ref<Object> /*subscriber*/, CombatMusicIntensity intensity,
                                      float time) {
  if (!combatMusicAllowed) return;
  if (isPlayingCombatMusic) return SetCombatMusicIntensity(intensity, kIntensityFade);
  currentCombatMusicIntensity = intensity;
  // Set here and not in the coroutine, so that a second call during the intro changes the
  // intensity instead of starting the music twice.
  isPlayingCombatMusic = true;
  combatRoutine.StopIfActive();
  combatRoutine = GlobalCoroutineContainer::AddThread(C_StartCombatMusic(time), *this);
}

Routine VPMusicManager::C_StartCombatMusic(float time) {
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  if (!audio) co_return;
  // Faded without cleanup: the base event stays current and its emitters stay in the list, so that
  // C_StopCombatMusic can raise them again.
  if (IsPlayingMusic()) co_yield C_FadeOut(Track::Base, time, false);
  MuteBaseMusic(true);

  introEmitter = audio->PlayEvent(*combatMusicIntro, GetTransform(), false);
  while (introEmitter.IsPlaying()) co_yield Wait::NextFrame();
  // Besides the finished intro this clears layers left from an earlier fight, whose fade-out was
  // cut short when this routine replaced it.
  StopCombatEmitters();

  for (const Ref<VPAudioEvent> layer : combatMusicEvents) {
    // Added even if the emitter is empty, so that an index in this list matches the one in
    // `combatMusicEvents`.
    combatMusicEmitters.emplace_back(audio->PlayEvent(*layer, GetTransform(), false));
  }
  for (int layer = 0; layer < std::ssize(combatMusicEmitters); ++layer) {
    // Layers above the intensity run silently and are only turned up later, which keeps them in
    // step. For an intensity numbered 1, layers 0 and 1 get full volume and layer 2 gets none.
    SetLayerVolume(layer, layer <= ToInt(currentCombatMusicIntensity) ? 1.0f : 0.0f);
  }
}

void VPMusicManager::StopCombatMusic(Ref<Object> /*subscriber*/, float time, bool immediate) {
  StopAllCombatMusic(time, immediate);
}

void VPMusicManager::StopAllCombatMusic(float time, bool immediate) {
  if (!isPlayingCombatMusic) return;
  combatRoutine.StopIfActive();
  // Cleared before the fade starts, so a new fight can begin during it; StartCombatMusic then
  // stops this coroutine.
  isPlayingCombatMusic = false;
  combatRoutine = GlobalCoroutineContainer::AddThread(C_StopCombatMusic(time, immediate), *this);
}

Routine VPMusicManager::C_StopCombatMusic(float time, bool immediate) {
  if (!immediate) co_yield C_FadeOut(Track::Combat, time * 0.5f, false);
  StopCombatEmitters();
  // The mute must go before the fade-in below, which changes only the volume and would otherwise
  // not be heard.
  MuteBaseMusic(false);
  for (float timer = 0.0f; !currentMusicEmitters.empty();) {
    timer += FadeStep(time * 0.5f);
    for (const HeldEmitter& emitter : currentMusicEmitters) {
      SetVolume(emitter, Math::Lerp(0.0f, GetAbsoluteEventVolume(), timer));
    }
    // Checked after the volumes are written, so the pass that takes the timer beyond 1 still sets
    // them.
    if (timer > 1.0f) break;
    co_yield Wait::NextFrame();
  }
  isPlayingCombatMusic = false;
}

void VPMusicManager::StopCombatEmitters() {
  // The intro may still be playing if the fight ends early.
  std::exchange(introEmitter, nullptr).Stop();
  StopAll(combatMusicEmitters);
}

void VPMusicManager::SetCombatMusicIntensity(CombatMusicIntensity intensity, float fadeTime) {
  if (intensity == currentCombatMusicIntensity) return;
  // The exchange yields the old intensity as the start of the fade and stores the new one at once,
  // so layers that start later already use it.
  const int from = ToInt(std::exchange(currentCombatMusicIntensity, intensity));
  GlobalCoroutineContainer::AddThread(C_FadeLayers(from, ToInt(intensity), fadeTime), *this);
}

// At most one of the two inner loops does anything. From 0 to 2, layers 1 and 2 rise together;
// from 2 to 0, layers 2 and 1 fall together, and layer 0 is not touched in either case.
Routine VPMusicManager::C_FadeLayers(int from, int to, float fadeTime) {
  for (float timer = 0.0f;;) {
    timer += FadeStep(fadeTime);
    for (int layer = from + 1; layer <= to; ++layer) SetLayerVolume(layer, Math::Clamp01(timer));
    for (int layer = from; layer > to; --layer) {
      if (!SetLayerVolume(layer, Math::Lerp(1.0f, 0.0f, timer))) {
        Log::Error("invalid index i is: {}", layer);
      }
    }
    if (timer > 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

// False means that the index is outside the list. An empty emitter inside it still gives true, as
// SetVolume just skips it.
bool VPMusicManager::SetLayerVolume(int layer, float volume) {
  if (layer < 0 || layer >= std::ssize(combatMusicEmitters)) return false;
  SetVolume(combatMusicEmitters[layer], volume);
  return true;
}

// Stepping by number relies on the intensities being numbered consecutively. At High the call does
// nothing.
void VPMusicManager::IncrementCombatMusicIntensity() {
  if (currentCombatMusicIntensity >= CombatMusicIntensity::High) return;
  SetCombatMusicIntensity(CombatMusicIntensity(ToInt(currentCombatMusicIntensity) + 1),
                          kIntensityFade);
}

void VPMusicManager::DecrementCombatMusicIntensity() {
  // Keeps the cast below from going under the lowest intensity.
  if (currentCombatMusicIntensity <= CombatMusicIntensity::Low) return;
  SetCombatMusicIntensity(CombatMusicIntensity(ToInt(currentCombatMusicIntensity) - 1),
                          kIntensityFade);
}

}  // namespace vp
