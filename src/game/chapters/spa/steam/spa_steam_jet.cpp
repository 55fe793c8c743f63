/*
 * Runs a steam jet as a cycle of growing, spraying, shrinking and pausing. EveryFrame compares
 * game time with one deadline and starts the next change when it has passed, and routines then
 * scale the root and switch sound and particles. Only one transition is kept at a time, since each
 * new one stops the one before it.
 */
#include "game/chapters/spa/steam/spa_steam_jet.h"

#include "engine/math/random.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/spa/steam/spa_steam_hitbox.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"

namespace vp {

VP_DESCRIBE(SpaSteamJet, Component) {
  VP_FIELDS(root, steamAnchor, hitbox, x, y, z, active, oscillate, stayActive, sprayDuration,
            sprayPause, sprayTransitionTime, steamSFX, steamEnd, steamParticles);
  VP_OPERATIONS(Activate, Deactivate);
  VP_READOUT("active", self.IsActive());
}

namespace {

/// The longest wait before a jet's first change, beyond its spraying time.
constexpr float kFirstChangeSpread = 10.0f;  // seconds

}  // namespace

void SpaSteamJet::SetParticlesShown(bool shown) {
  if (!steamParticles) return;
  steamParticles->GetSceneObject()->SetActive(shown);
  if (shown) {
    steamParticles->Play();
  } else {
    steamParticles->Stop();
  }
}

void SpaSteamJet::WhenStarted() {
  if (steamParticles) steamParticles->GetTransform()->SetLocalScale(Vec3(x, x, x));
  // The random part keeps jets that start together from changing in step. With 4 seconds of
  // spraying, the first change is due 4 to 14 seconds after the start.
  sprayTimer = Time::Now() + Random::Range(0.0f, kFirstChangeSpread) + sprayDuration;
  if (root) root->SetLocalScale(active ? Vec3(x, y, z) : Vec3::Zero());
  SetParticlesShown(active);
}

void SpaSteamJet::EveryFrame() {
  if (steamParticles && steamAnchor) {
    steamParticles->GetTransform()->SetPosition(steamAnchor->GetPosition());
  }
  if (Time::Now() <= sprayTimer) return;
  if (active) {
    // The deadline stays in the past here, so clearing stayActive later lets the jet shrink on the
    // next frame.
    if (stayActive) return;
    StartShrinkOut();
    sprayTimer = Time::Now() + sprayPause + sprayTransitionTime;
  } else if (oscillate) {
    Activate(sprayDuration);
  }
}

void SpaSteamJet::Activate(float time) {
  if (active) return;
  transition.StopIfActive();
  transition = GlobalCoroutineContainer::AddThread(C_GrowIn(), this);
  // The growing time is added so that the full spray lasts as asked: 4 seconds with a 1 second
  // transition puts the next change 5 seconds away.
  sprayTimer = Time::Now() + time + sprayTransitionTime;
}

void SpaSteamJet::Deactivate() {
  // If this stayed set, EveryFrame would grow the jet again once the deadline passed.
  oscillate = false;
  StartShrinkOut();
}

void SpaSteamJet::StartShrinkOut() {
  transition.StopIfActive();
  transition = GlobalCoroutineContainer::AddThread(C_ShrinkOut(), this);
}

Routine SpaSteamJet::C_GrowIn() {
  SetParticlesShown(true);
  if (steamSFX) steamSFX->PlayOnSelf();
  if (root) {
    const Vec3 full(x, y, z);
    const Ref<Transform> scaled = root;
    co_yield ZoExtensions::zoTween(
        this, [scaled, full](float t) { scaled->SetLocalScale(full * t); }, sprayTransitionTime);
  }
  // Set only after the growth, so IsActive is still false while the jet grows.
  active = true;
}

Routine SpaSteamJet::C_ShrinkOut() {
  active = false;
  if (steamParticles) steamParticles->GetSceneObject()->SetActive(false);
  if (steamSFX) steamSFX->Stop();
  if (steamEnd) steamEnd->PlayOnSelf();
  if (root) {
    // Starts from the scale reached so far, so a jet stopped when half grown shrinks from half
    // size instead of jumping to full.
    const Vec3 from = root->GetLocalScale();
    const Ref<Transform> scaled = root;
    co_yield ZoExtensions::zoTween(
        this, [scaled, from](float t) { scaled->SetLocalScale(from * (1.0f - t)); },
        sprayTransitionTime);
  }
  // The hitbox is released only after the shrinking, so a mech inside still counts as in the steam
  // until then.
  if (hitbox) hitbox->Deactivate();
  if (steamParticles) steamParticles->Stop();
}

}  // namespace vp
