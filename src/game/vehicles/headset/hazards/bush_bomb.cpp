/*
 * Counts down with a timer sound, then bursts and checks which colliders lie within the blast
 * radius. A collider of the mech deals damage through the onboard AI, while one on the headset's
 * body asks the headset manager for a reset.
 */
#include "game/vehicles/headset/hazards/bush_bomb.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

namespace vp {

VP_DESCRIBE(BushBomb, Component) {
  VP_FIELDS(timeToDetonate, explosionRadius, mechDamage, timerSFX, explosionParticles);
  VP_OPERATIONS(StartCountdownToExplosion);
}

// The caller gets the routine's handle, so it can wait on the countdown or stop it before the
// burst.
RoutineHandle BushBomb::StartCountdownToExplosion() {
  return GlobalCoroutineContainer::AddThread(C_CountdownToExplosion(), this);
}

Routine BushBomb::C_CountdownToExplosion() {
  if (timerSFX) timerSFX->PlayEvent(GetTransform());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(timeToDetonate, this);
  Explode();
}

void BushBomb::Explode() {
  if (explosionParticles) explosionParticles->Play();
  // Fills a fixed array of 64 entries; only the first `count` belong to this burst, and later ones
  // may be left from before.
  const int count = Physics::OverlapSphere(GetTransform()->GetPosition(), explosionRadius, hits);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  for (int i = 0; i < count; ++i) {
    const Ref<Collider> hit = hits[i];
    // The damage is cut to a whole number when passed on, so 12.9 would count as 12.
    if (mech && std::ranges::count(mech->mechColliders, hit) > 0) {
      // The onboard AI ignores hits closer together than its cooldown: the mech is hurt once.
      if (Duzu9000::i) Duzu9000::i->DamageMech(static_cast<int>(mechDamage), true);
    } else if (const Ref<RigidBody> body = hit->GetBody();
               body && body->FindComponent<PilotableHeadset>()) {
      PilotableHeadsetManager::ResetHeadset();
    }
  }
}

}  // namespace vp
