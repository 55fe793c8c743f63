/*
 * Flies a pooled bolt and deals out its impact. ActivateLazer gives it a direction and speed,
 * EveryFrame moves the body along them, and the first collision puts it back to idle before the
 * hit object and the enemies nearby are dealt with. The bolt is never destroyed here, only
 * switched off for its next shot.
 */
#include "game/vehicles/headset/flight/headset_lazer_bullet.h"

#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {

VP_DESCRIBE(HeadsetLazerBullet, Component) {
  VP_FIELDS(forceDir, forceMag, colliders);
  VP_OPERATIONS(ResetBullet);
}

void HeadsetLazerBullet::WhenStarted() { rb = FindComponent<RigidBody>(); }

void HeadsetLazerBullet::ActivateLazer(Vec3 direction, float speed) {
  forceDir = direction;
  forceMag = speed;
  isActive = true;
  GetSceneObject()->SetActive(true);
}

void HeadsetLazerBullet::ResetBullet() {
  isActive = false;
  numCollisions = 0;
  if (rb) {
    rb->SetVelocity(Vec3::Zero());
    rb->SetAngularVelocity(Vec3::Zero());
  }
  GetSceneObject()->SetActive(false);
  collidingList.clear();
}

void HeadsetLazerBullet::IgnoreCollisionWithCollider(const std::vector<Ref<Collider>>& others) {
  for (const Ref<Collider>& mine : colliders) {
    for (const Ref<Collider>& other : others) {
      if (mine && other) Physics::IgnoreCollision(*mine, *other);
    }
  }
}

void HeadsetLazerBullet::EveryFrame() {
  if (!isActive) return;
  // The pool switches a bolt off right after making it, so the body may not have been looked up
  // yet.
  if (!rb) rb = FindComponent<RigidBody>();
  rb->MovePosition(rb->GetPosition() + forceDir * forceMag * Time::Delta());
}

void HeadsetLazerBullet::WhenCollisionEntered(const Collision& collision) {
  if (!isActive) return;
  // Comes first for two reasons: further contacts of the same impact now return early, and the
  // list of enemies already hurt is empty for DamageEnemiesAround.
  ResetBullet();
  const Vec3 point = collision.GetContact(0).point;
  VPParticleManager::PlayParticle(this, ParticleTypes::Electricity, point);
  if (const Ref<VPObject> object = collision.collider->FindInParents<VPObject>()) {
    object->LazerHit(collision.relativeVelocity);
    if (!object->lazerImmune) object->LazerExplode(collision.relativeVelocity);
  }
  // The splash applies whatever was struck, so a bolt that hits a wall beside an enemy can still
  // hurt it.
  DamageEnemiesAround(point);
}

void HeadsetLazerBullet::DamageEnemiesAround(Vec3 point) {
  const int count = Physics::OverlapSphere(point, kSplashRadius, overlapSphereArray,
                                           LayerMask::Of({GameLayers::kExteriorDynamic}));
  const Ref<PilotableHeadset> headset =
      VPPlayerGlobals::I ? VPPlayerGlobals::I->pilotableHeadset : nullptr;
  for (int i = 0; i < count; ++i) {
    const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(overlapSphereArray[i]);
    // An enemy with several colliders in the sphere is hurt once: three colliders cost it 4, not
    // 12. Colliders without an enemy share one empty entry.
    if (std::ranges::count(collidingList, enemy) > 0) continue;
    if (enemy && !enemy->IsDefeated()) {
      enemy->TakeDamage(kSplashDamage, headset ? headset->GetTransform() : nullptr);
    }
    collidingList.push_back(enemy);
  }
}

}  // namespace vp
