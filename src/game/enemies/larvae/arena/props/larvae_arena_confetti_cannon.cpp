/*
 * Moves the cannon vertically with two timed routines. Both set the position as an offset from the
 * place recorded on waking, so repeated shots add up no drift. Since both write the same position,
 * one motion should end before the other begins.
 */
#include "game/enemies/larvae/arena/props/larvae_arena_confetti_cannon.h"

#include <cmath>

#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(LarvaeArenaConfettiCannon, Component) {
  VP_FIELDS(confettiParticles, emitYCurve);
  VP_OPERATIONS(FireParticles, SetRetracted);
}

// The cannon has to be placed in its raised position, because this is where extending it ends.
void LarvaeArenaConfettiCannon::WhenWoken() { corePosition = GetTransform()->GetPosition(); }

RoutineHandle LarvaeArenaConfettiCannon::FireParticles() {
  confettiParticles->Play();
  return GlobalCoroutineContainer::AddThread(C_Bounce(), this);
}

RoutineHandle LarvaeArenaConfettiCannon::SetRetracted(bool shouldBeRetracted) {
  return GlobalCoroutineContainer::AddThread(C_Retract(shouldBeRetracted), this);
}

Routine LarvaeArenaConfettiCannon::C_Bounce() {
  const Ref<Transform> self = GetTransform();
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = std::min(elapsed / kFireTime, 1.0f);
    self->SetPosition(corePosition + k_bounceUpOffset * emitYCurve.Evaluate(t));
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

Routine LarvaeArenaConfettiCannon::C_Retract(bool retract) {
  const Ref<Transform> self = GetTransform();
  for (float elapsed = 0.0f;; elapsed += Time::Delta()) {
    const float t = std::min(elapsed / kRetractTime, 1.0f);
    // Sinking gathers speed and rising loses it: at t = 0.25 the depth is 0.06 on the way down,
    // but already 0.5 on the way up.
    const float depth = retract ? t * t : 1.0f - std::sqrt(t);
    self->SetPosition(corePosition + k_belowFloorOffset * depth);
    if (t >= 1.0f) break;
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
