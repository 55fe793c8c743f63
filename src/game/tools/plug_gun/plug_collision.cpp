/*
 * Turns the glove's collisions into flags and references that PlugGun reads to end a flight and
 * choose its sounds, and spends the gun's charge on contact. The gun calls ResetPlug at each shot
 * and each return to rest, so the hit flags cover one flight.
 */
#include "game/tools/plug_gun/plug_collision.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/impacts/impact_components.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/punch_outlet.h"

namespace vp {

VP_DESCRIBE(PlugCollision, Component) { VP_FIELDS(parentPlugGun, collidersToIgnore); }

namespace {

constexpr float kPulseScaleOnProps = 0.5f;

}  // namespace

void PlugCollision::WhenStarted() {
  Collider& own = *parentPlugGun->plugHead->colliders.at(0);
  for (Ref<Collider> other : collidersToIgnore) {
    if (other) Physics::IgnoreCollision(own, *other);
  }
  ResetPlug();
}

void PlugCollision::ResetPlug() {
  hasHitSomething = false;
  lastHitObj = nullptr;
  lookForReleaseCollision = false;
  releaseCollisionFlag = false;
  parentPlugGun->plugHead->ungrabbable = false;
}

void PlugCollision::WhenCollisionEntered(const Collision& collision) {
  if (collision.body && collision.body->FindComponent<RicochetProjectileLaser>()) return;
  // An outlet leaves the hit flags alone, yet striking it still spends a charge below.
  if (!collision.GetSceneObject()->FindComponent<PunchOutlet>()) CountHit(collision);
  // Overwritten by each contact, with nothing when the collider has no sound of its own, so the
  // latest contact decides.
  overridePunchSound = collision.collider->FindComponent<OverridePunchSound>();
  if (parentPlugGun->IsElectroPulseCharged()) {
    const float scale =
        VPEnemy::GetEnemyFromCollider(collision.collider) ? 1.0f : kPulseScaleOnProps;
    parentPlugGun->SpendCharge(collision.GetContact(0).point, scale);
  }
}

void PlugCollision::CountHit(const Collision& collision) {
  hasHitSomething = true;
  const PlugGun& gun = *parentPlugGun;
  const Vec3 position = GetTransform()->GetPosition();
  if (gun.GetPlugState() != PlugGun::PlugState::Resting) {
    VPParticleManager::PlayParticle(this, ParticleTypes::BoxingGloveHit, position);
  }
  if (gun.IsFiring() && gun.IsElectroPulseEnabled()) {
    VPParticleManager::PlayParticle(this, ParticleTypes::LightningSmall, position);
  }
  if (lookForReleaseCollision) releaseCollisionFlag = true;
  OnHit.Raise(collision.collider);

  // Empty for scenery without a body. The gun then plays its general hit sound, unless an override
  // is set.
  lastHitObj = collision.body ? collision.body->FindComponent<VPObject>() : nullptr;
  if (lastHitObj && lastHitObj->isDetachable) lastHitObj->Detach();
}

}  // namespace vp
