/*
 * Sorts a ball's collisions by the layer of what it struck: fixed scenery gives it a push back,
 * while the mech may take a knock and damage. The cannon reaches ShootBall from its own timer or
 * from an outside call. ShootBall makes the ball on first use, wakes it if it was put away, and
 * starts C_Shoot, which lifts it, waits, and pushes it toward the mech. A ball that is held or
 * stowed inside something is left alone.
 */
#include "game/chapters/spa/yoga/spa_yoga_ball.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/game_layers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(SpaYogaBall, Component) {
  VP_FIELDS(hitSound, baseObj, rb, bounceForce);
  VP_READOUT("lastHitTime", self.GetLastHitTime());
}

VP_DESCRIBE(SpaYogaBallCannon, Component) {
  VP_FIELDS(active, ballTemplate, emitSFX, spawnInterval, emitForce);
  VP_OPERATIONS(ShootBall, SpawnBall, CleanUp);
}

// --- The ball ---

void SpaYogaBall::PlayHitSound(float gap) {
  // Floor and mech sounds share this one time stamp, so a floor sound 0.3 s ago also silences a
  // mech hit, whose gap is 0.5 s.
  if (Time::Now() - lastHitSFXTime <= gap) return;
  if (hitSound) hitSound->PlayOnSelf();
  lastHitSFXTime = Time::Now();
}

void SpaYogaBall::WhenCollisionEntered(const Collision& collision) {
  const Ref<SceneObject> other = collision.GetSceneObject();
  if (!other) return;
  if (other->GetLayer() == GameLayers::kExteriorFixed) {
    BounceOffEnvironment(collision);
  } else if (other->GetLayer() == GameLayers::kMech) {
    HitMech(collision);
  }
}

void SpaYogaBall::BounceOffEnvironment(const Collision& collision) {
  PlayHitSound(k_floorSoundGap);
  if (collision.contactCount == 0 || !rb) return;
  const ContactPoint& contact = collision.GetContact(0);
  const Vec3 toContact = contact.point - GetTransform()->GetPosition();
  if (toContact.Length() <= 0.0f) return;
  // Mirrors the direction from centre to contact in the surface: straight down on a level floor
  // becomes straight up. The push depends on bounceForce, not on how fast the ball arrived.
  rb->AddForce(Reflect(toContact.Normalized(), contact.normal) * bounceForce, ForceKind::Force);
}

void SpaYogaBall::HitMech(const Collision& collision) {
  PlayHitSound(k_mechGap);
  if (Time::Now() - lastHitTime <= k_mechGap) return;
  // Stamped before the chance is drawn, so a hit that fails the draw still uses up the gap, and a
  // ball rattling against the mech cannot draw again at each contact.
  lastHitTime = Time::Now();
  if (Random::Value() >= k_knockChance) return;
  if (baseObj && baseObj->isGrabbed) return;
  const float speed = collision.relativeVelocity.Length();
  if (std::isnan(speed)) return;
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->locomotion) return;
  // Caps the speed but keeps the direction: 40 m/s is scaled by 20/40 down to 20 m/s.
  const Vec3 velocity = speed > k_maxKnockSpeed
                            ? collision.relativeVelocity * (k_maxKnockSpeed / speed)
                            : collision.relativeVelocity;
  mech->locomotion->ApplyHit(GetSceneObject(), velocity,
                             (rb ? rb->GetMass() : 0.0f) + k_extraKnockMass, false);
  if (Duzu9000::i) Duzu9000::i->DamageMech(k_knockDamage, true);
}

// --- The cannon ---

void SpaYogaBallCannon::WhenStarted() { spawnTimer = spawnInterval; }

void SpaYogaBallCannon::EveryFrame() {
  if (!active || Time::Now() <= spawnTimer) return;
  // Set before the shot, so one refused because the ball is held waits a full interval for its
  // next try.
  spawnTimer = Time::Now() + spawnInterval;
  ShootBall(emitForce);
}

void SpaYogaBallCannon::SpawnBall() {
  if (!ballTemplate) {
    Log::Error("{}: ballTemplate is not set", GetSceneObject()->GetPath());
    return;
  }
  const Vec3 here = GetTransform()->GetPosition();
  ball = Instantiate(ballTemplate, here, Quat::Identity());
  ball->GetTransform()->SetParent(GetTransform());
  ball->GetTransform()->SetPosition(here);
  spawnedBall = true;
}

void SpaYogaBallCannon::ShootBall(float force) {
  if (!spawnedBall) SpawnBall();
  // Still null when SpawnBall found no template.
  if (!ball) return;
  if (const Ref<VPObject> object = ball->GetBaseObj();
      object && (object->isInside || object->isGrabbed)) {
    return;
  }
  if (!ball->GetSceneObject()->IsActiveSelf()) ball->GetSceneObject()->SetActive(true);
  GlobalCoroutineContainer::AddThread(C_Shoot(force), this);
}

Routine SpaYogaBallCannon::C_Shoot(float force) {
  const Ref<SpaYogaBall> shot = ball;
  if (const Ref<RigidBody> body = shot->GetBody())
    body->AddForce(Vec3::Up() * k_liftImpulse, ForceKind::Impulse);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_aimDelay, this);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // The ball or the mech may have gone during the wait, so both are checked again. The aim is also
  // taken only now, from where the two stand after the delay.
  if (!shot || !mech || !mech->motionRoot) co_return;
  const Vec3 toMech = mech->GetRootPosition() - shot->GetTransform()->GetPosition();
  if (emitSFX) emitSFX->PlayOnSelf();
  if (const Ref<RigidBody> body = shot->GetBody(); body && toMech.Length() > 0.0f) {
    body->AddForce(toMech.Normalized() * force, ForceKind::Force);
  }
}

void SpaYogaBallCannon::CleanUp() {
  // The ball is hidden, not destroyed: spawnedBall stays true and the next ShootBall wakes the
  // same one.
  if (ball) ball->GetSceneObject()->SetActive(false);
}

}  // namespace vp
