/*
 * Counts down each frame and fires a projectile when the count falls below zero. A shot spawns the
 * prefab at the origin with a random rotation, sets its speed along the origin's forward axis, and
 * may start a timer routine that destroys it later.
 */
#include "game/devtools/rigs/debug_projectile_cannon.h"

#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

VP_DESCRIBE(DebugProjectileCannon, Component) {
  VP_FIELDS(projectileFab, shootOrigin, shootVelMin, shootVelMax, shootInterval, shootOffsetPercent,
            shouldDestroyProjectilesAfterTimer, destroyAfterShootDuration, animator, fireSound);
  VP_OPERATIONS(Shoot);
  VP_READOUT("shootCountdown", self.shootCountdown);
}

namespace {

// A held projectile keeps at least this long to live once it is let go.
constexpr float kHeldGrace = 1.0f;

}  // namespace

void DebugProjectileCannon::WhenStarted() {
  // With an interval of 1 s and an offset of 0.25 the first shot comes after 1.25 s.
  shootCountdown = shootInterval * (1.0f + shootOffsetPercent);
}

void DebugProjectileCannon::EveryFrame() {
  shootCountdown -= Time::Delta();
  if (shootCountdown < 0.0f) Shoot();
}

void DebugProjectileCannon::Shoot() {
  // The overshoot is carried over so that the rate holds on average: at -0.02 with a 1 s interval
  // the next count is 0.98. A shot requested early, with the count still positive, starts a full
  // interval.
  shootCountdown = shootInterval + Math::Min(shootCountdown, 0.0f);
  if (animator) animator->SetTrigger("Shoot");
  const Ref<SceneObject> projectile =
      VPSceneManager::Instantiate(*GetSceneObject(), projectileFab, shootOrigin->GetPosition(),
                                  Random::Rotation(), VPSpaces::World);
  if (const Ref<RigidBody> body = projectile->FindComponent<RigidBody>()) {
    body->SetVelocity(shootOrigin->GetForward() * Random::Range(shootVelMin, shootVelMax));
  }
  if (shouldDestroyProjectilesAfterTimer) {
    GlobalCoroutineContainer::AddThread(C_DestroyAfterTimer(projectile), this);
  }
  if (fireSound) fireSound->PlayEvent(shootOrigin);
}

Routine DebugProjectileCannon::C_DestroyAfterTimer(Ref<SceneObject> projectile) {
  const Ref<VPObject> object = projectile ? projectile->FindComponent<VPObject>() : nullptr;
  // The loop also ends when something else destroys the projectile first.
  for (float left = destroyAfterShootDuration; projectile;) {
    left -= Time::Delta();
    // Raised anew each frame while held. A projectile with 0.3 s left goes back to 1 s, while one
    // with 3 s left keeps counting down until it reaches 1 s.
    if (object && object->GetNumGrabbers() > 0) left = Math::Max(left, kHeldGrace);
    if (left <= 0.0f) {
      Destroy(projectile);
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

}  // namespace vp
