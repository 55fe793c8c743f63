/*
 * Fires steam vents in timed bursts and starts the vents of an area one after another. Each firing
 * switches on a vent's box and particles, asks the audio manager's pool for a loop, and leaves a
 * routine to wait out the burst. That routine then pauses and fires again, shuts the vent off or
 * lets it run on, depending on the vent's flags. Shutting off reverses these steps and also tells
 * the hitbox that the steam is gone.
 */
#include "game/chapters/spa/steam/spa_steam_hazard.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_manager.h"
#include "game/chapters/spa/steam/spa_steam_hitbox.h"
#include "game/chapters/spa/steam/steam_event_pool.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(SpaSteamHazard, Component) {
  VP_FIELDS(col, hitbox, useHitbox, oscillate, stayActive, fireTime, pauseTime, particles);
  VP_OPERATIONS(Activate, Fire, FireOneShot, ShutOff);
  VP_READOUT("firing", self.IsFiring());
}

VP_DESCRIBE(SteamHazardBlock, Component) {
  VP_FIELDS(steamTraps);
  VP_OPERATIONS(OnEnterArea, FireWithOffset, OnExitArea);
  VP_READOUT("playerInArea", self.IsPlayerInArea());
}

VP_DESCRIBE(SpaSteamBlocker, Component) {}

namespace {

Ref<SteamEventPool> SteamPool() {
  const Ref<VPAudio::VPAudioManager> audio = VPAudio::VPAudioManager::Find();
  return audio ? audio->steamPool : nullptr;
}

}  // namespace

// --- A vent ---

void SpaSteamHazard::WhenStarted() {
  if (!useHitbox && hitbox && hitbox->GetCollider()) hitbox->GetCollider()->SetEnabled(false);
  // The authored size is kept here because Fire puts it back on the box at each burst.
  if (col) colliderScale = col->GetSize();
  firing = false;
  if (col) col->SetEnabled(false);
  for (const Ref<ParticleSystem>& system : particles) system->Stop();
  if (hitbox) hitbox->Deactivate();
}

void SpaSteamHazard::Activate() {
  if (!firing) Fire(fireTime);
}

void SpaSteamHazard::FireOneShot(float length) {
  // C_Firing reads this flag after its wait, so it must be clear by then, or the vent would pause
  // and fire again.
  oscillate = false;
  Fire(length);
}

void SpaSteamHazard::Fire(float time) {
  if (col) {
    col->SetEnabled(true);
    col->SetSize(colliderScale);
  }
  firing = true;
  fireTimer = time;
  for (const Ref<ParticleSystem>& system : particles) system->Play();
  // The pool may refuse a loop, in which case the vent still fires, only without that sound.
  if (const Ref<SteamEventPool> pool = SteamPool()) pool->StartSteamLoop(*this);
  // Each firing has its routine; one already running goes on beside it.
  GlobalCoroutineContainer::AddThread(C_Firing(), this);
}

Routine SpaSteamHazard::C_Firing() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(fireTimer, this);
  // Both flags are read after the wait, so a change made during the burst still counts. With 3
  // seconds of firing and 2 of pause, bursts start about 5 seconds apart.
  if (oscillate) {
    ShutOff();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(pauseTime, this);
    Fire(fireTime);
  } else if (!stayActive) {
    ShutOff();
  }
}

void SpaSteamHazard::ShutOff() {
  // Without this check, a vent that is already off would play the pool's end sound again.
  if (!firing) return;
  firing = false;
  if (col) col->SetEnabled(false);
  for (const Ref<ParticleSystem>& system : particles) system->Stop();
  if (const Ref<SteamEventPool> pool = SteamPool()) pool->StopSteamLoop(*this, false);
  if (hitbox) hitbox->Deactivate();
}

// --- An area of vents ---

void SteamHazardBlock::OnEnterArea() {
  if (playerInArea) return;
  FireWithOffset();
}

void SteamHazardBlock::FireWithOffset() {
  playerInArea = true;
  GlobalCoroutineContainer::AddThread(C_StartVents(), this);
}

void SteamHazardBlock::OnExitArea() {
  if (!playerInArea) return;
  playerInArea = false;
  for (const Ref<SpaSteamHazard>& vent : steamTraps) {
    if (vent) vent->ShutOff();
  }
}

Routine SteamHazardBlock::C_StartVents() {
  // Walks a copy, because the list could change while the routine is suspended between two vents.
  for (const Ref<SpaSteamHazard> vent : std::vector(steamTraps)) {
    if (!playerInArea) co_return;
    if (vent) vent->Activate();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(Random::Range(0.0f, 1.0f), this);
  }
}

}  // namespace vp
