/*
 * Starts sounds by taking an emitter from the flat or the spatialized pool and asking it to play,
 * and gives the emitter back when it declines. Pauses are counted by caller, so that several
 * systems can hold the same pause. After each frame it moves the root of the mech's interior
 * sounds to match the camera, if such sounds exist, and slides the music and effects volumes down
 * or up as dialogue starts or ends.
 */
#include "game/audio/vp_audio_manager.h"

#include "engine/audio/audio_mixer.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/audio/vp_audio_event.h"
#include "game/audio/vp_audio_listener.h"
#include "game/audio/vp_audio_pool.h"
#include "game/chapters/spa/steam/steam_event_pool.h"
#include "game/mech/hub/vp_mech.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/menus/settings/settings_manager.h"

namespace vp::VPAudio {
namespace {

constexpr float kDuckingPerSecond = 0.8f;

void WarnOfFullPool(const VPAudioEvent& event) {
  Log::Warning("{}{} will not play",
               event.GetData().spatialized ? "Spatialized Pool is Full. Event: "
                                           : "Flat Pool is Full. Event: ",
               event.GetName());
}

/// One that a target shares may be playing something else, and is left to it.
Ref<VPAudioEmitter> GiveBack(VPAudioEmitter& unused) {
  // `GetEmitter` has already taken the emitter out of the pool, so one that played nothing has to
  // be handed back here.
  if (unused.allAttachedEvents.empty()) unused.ReturnToPool();
  return nullptr;
}

}  // namespace

VP_DESCRIBE(VPAudioManager, Component) {
  VP_FIELDS(spatializedPool, flatPool, enemySoundPool, steamPool, mixer, baseMusicVolume,
            baseSfxVolume, duckValue);
  VP_OPERATIONS(SetLowpassFilter);
}

Ref<VPAudioManager> VPAudioManager::Find() { return instance; }

void VPAudioManager::WhenWoken() {
  instance = this;
  mixer->ClearAllInputs();
  // Any pooled emitter may feed any group: room for all of them now, so that playing takes nothing
  // from the heap.
  size_t emitters = 0;
  // Sums `poolSize` rather than counting emitters, so it does not matter whether the pools have
  // woken yet. Pools of 32 and 64 give each group room for 96; a negative size counts as 0.
  for (const Ref<VPAudioPool> pool : {flatPool, spatializedPool}) {
    if (pool) emitters += static_cast<size_t>(std::max(pool->poolSize, 0));
  }
  for (const auto& group : mixer->allMixers) {
    if (group) group->inputs.reserve(emitters);
  }
  sfxMixer = mixer->GetMixerGroup(VPMixer::SFX);
  musicMixer = mixer->GetMixerGroup(VPMixer::Music);
  dialogueMixer = mixer->GetMixerGroup(VPMixer::Dialogue);
}

void VPAudioManager::WhenStarted() {
  using Vennport::Settings::SettingsManager;
  const auto group = mixer->GetMixerGroup(VPMixer::MusicDad);
  if (!group || !SettingsManager::Instance) return;
  // Ducking writes only the Music and SFX groups, so the player's setting, kept on a group of its
  // own, is not overwritten each frame.
  group->SetVolume(
      SettingsManager::Instance->GetFloatValue(SettingsManager::Settings::MusicVolume));
}

Ref<VPAudioEmitter> VPAudioManager::PlayEvent(VPAudioEvent& event, Ref<Transform> target,
                                              bool reserveEmitter) {
  return PlayEvent(event, target, std::nullopt, reserveEmitter);
}

Ref<VPAudioEmitter> VPAudioManager::PlayEvent(VPAudioEvent& event, Ref<Transform> target,
                                              std::optional<double> dspTime, bool reserveEmitter) {
  const Ref<VPAudioEmitter> emitter = GetEmitter(event, target, reserveEmitter);
  if (!emitter) {
    WarnOfFullPool(event);
    return nullptr;
  }
  return emitter->Play(event, target, dspTime, true) ? emitter : GiveBack(*emitter);
}

Ref<VPAudioEmitter> VPAudioManager::PlayEvent(VPAudioEvent& event, Vec3 position,
                                              bool reserveEmitter, bool* wasPoolFull) {
  const Ref<VPAudioEmitter> emitter = GetEmitter(event, nullptr, reserveEmitter);
  // Set on both outcomes: a null answer with false here means that the emitter was there but did
  // not play.
  if (wasPoolFull) *wasPoolFull = !emitter;
  if (!emitter) {
    WarnOfFullPool(event);
    return nullptr;
  }
  return emitter->Play(event, position) ? emitter : GiveBack(*emitter);
}

Ref<VPAudioEmitter> VPAudioManager::GetEmitter(const VPAudioEvent& event, Ref<Transform> target,
                                               bool reserveEmitter) {
  VPAudioPool& pool = *(event.GetData().spatialized ? spatializedPool : flatPool);
  const Ref<VPAudioEmitter> emitter = pool.GetAppropriateEmitter(event, target);
  if (emitter) {
    // Pregenerated emitters lie inactive in the pool, so the object is switched on before the
    // caller plays on it.
    emitter->GetSceneObject()->SetActive(true);
    emitter->reserved = reserveEmitter;
  }
  return emitter;
}

bool VPAudioManager::AudioTargetInMechInterior(Ref<Transform> target) {
  // Shifts the layer's bit down to bit 0: layer 20 leaves 0x40F, which is odd and so interior,
  // while layer 9 leaves 0x207C00, which is even and so not.
  return (interiorLayers >> target->GetSceneObject()->GetLayer() & 1) != 0;
}

Ref<Transform> VPAudioManager::GetInteriorAudioRoot() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech ? mech->InteriorAudioEmitterRoot : nullptr;
}

Vec3 VPAudioManager::GetHeardPosition(Vec3 position, VPSpaces space) {
  const Ref<Transform> root = GetInteriorAudioRoot();
  return space == VPSpaces::MechInterior && root ? root->TransformPoint(position) : position;
}

bool VPAudioManager::EventOutOfRange(const VPAudioEvent& event, Vec3 position) {
  // Reads the space stored on the event, so `event.space` must be set for this play before the
  // range is asked about.
  if (event.space == VPSpaces::MechInterior) return false;
  const float range = event.GetData().maxDistance;
  // Squares spare a root. With a range of 20, a sound 21 away is out (441 > 400), and one at
  // exactly 20 is still in.
  return DistanceSquared(VPAudioListener::GetListenerPosition(), position) > range * range;
}

void VPAudioManager::SetLowpassFilter(float value) {
  VPGlobals::I->audioMixer->SetFloat("lowpass", value);
}

void VPAudioManager::PauseAllActiveAudioEmitters(Ref<Object> caller) {
  // Only the first caller pauses the pools; later ones just join the list, once each. If A and B
  // pause and A resumes, all stays paused until B lets go too.
  if (_pauseCallers.empty()) {
    spatializedPool->GlobalPauseAllEmitters();
    flatPool->GlobalPauseAllEmitters();
  }
  if (std::ranges::count(_pauseCallers, caller) == 0) _pauseCallers.push_back(caller);
}

void VPAudioManager::ResumeAllActiveAudioEmitters(Ref<Object> caller) {
  std::erase(_pauseCallers, caller);
  if (!_pauseCallers.empty()) return;
  spatializedPool->GlobalResumeAllEmitters();
  flatPool->GlobalResumeAllEmitters();
}

// With `returnPausedEmitters`, paused emitters go back to their pools even while other callers
// still hold the pause.
void VPAudioManager::ReleasePauseLock(Ref<Object> caller, bool returnPausedEmitters) {
  std::erase(_pauseCallers, caller);
  if (!returnPausedEmitters) return;
  spatializedPool->ClearAllPausedEmitters();
  flatPool->ClearAllPausedEmitters();
}

void VPAudioManager::AfterFrame() {
  if (VPAudioEmitter::HasInteriorEmitters()) PlaceInteriorAudioRoot();
  DuckUnderDialogue();
}

void VPAudioManager::PlaceInteriorAudioRoot() {
  const Ref<Transform> audioRoot = GetInteriorAudioRoot();
  if (!audioRoot) return;
  const Ref<Transform> interiorRoot = VPGlobals::GetMech()->interiorRoot;
  const Vec3 camera = VPCameraAccess::Get().GetPosition(false);
  const Vec3 cameraInInterior = interiorRoot->InverseTransformPoint(camera);
  // The root goes back to its rest place first, or last frame's shift would leak into the new
  // offset. Say both roots rest at x = 10 and the interior is turned half round, with the camera
  // at x = 12. The camera is then at -2 within the interior, which the audio root maps to 8. The
  // offset is 4 and the root moves to 14, where -2 lands on 12, at the camera.
  audioRoot->SetLocalPosition(Vec3::Zero());
  const Vec3 offset = camera - audioRoot->TransformPoint(cameraInInterior);
  audioRoot->SetPosition(interiorRoot->GetPosition() + offset);
}

void VPAudioManager::DuckUnderDialogue() {
  if (!dialogueMixer || !musicMixer || !sfxMixer) return;
  // Any emitter feeding the dialogue group counts as speech. With the default values the target
  // falls from 1 to 0.85, which at 0.8 per second takes about 0.19 seconds.
  const float target = baseMusicVolume - (dialogueMixer->inputs.empty() ? 0.0f : duckValue);
  const float step = kDuckingPerSecond * Time::Delta();
  musicMixer->SetVolume(Math::MoveTowards(musicMixer->volume, target, step));
  // Effects follow the music: a boss fight muffles both through `baseMusicVolume`.
  sfxMixer->SetVolume(Math::MoveTowards(musicMixer->volume, target, step));
}

}  // namespace vp::VPAudio
