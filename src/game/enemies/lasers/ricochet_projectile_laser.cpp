/*
 * Runs a pooled bolt through its whole cycle: flight, impact, a fading trail and the return to the
 * pool. Fire switches the object on, the physics step moves it, and each accepted collision either
 * turns it through Reflect or ends it through KillBullet. A killed bolt keeps its object active
 * while the trail fades, and FullReset then switches it off, which is what the pool looks for.
 * bulletActive tells flight from fading, and hitShield marks a bolt that has been turned and can
 * no longer hurt the mech.
 */
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"

#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/object/vp_object.h"
#include "game/render/particles/vp_particle_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/plug_gun/plug_gun.h"
#include "game/tools/plug_gun/shield_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"

namespace vp {

VP_DESCRIBE(RicochetProjectileLaser, Component) {
  VP_FIELDS(bulletRoot, trail, damage, useTrail, trailDuration, bulletCol, trailColor, damageColor,
            reflectColor, rb);
  VP_OPERATIONS(KillBullet, FullReset);
}

namespace {

constexpr float maxLifeTime = 5.0f;  // seconds since it was fired or last turned
constexpr float kMass = 5.0f;        // with which it shoves the mech
constexpr float kThinTrail = 0.05f;
constexpr float kWideTrail = 0.1f;
constexpr float kMinSwatSpeed = 8.0f;  // m/s, of the shop-vac's tip
constexpr float kReminderHealth = 50.0f;
// The cosines above which a hit counts as head-on, and sends the bolt straight back.
constexpr float kShieldHeadOn = 0.95f;
constexpr float kSwatHeadOn = 0.5f;

// Expects unit vectors, so that the dot product is a cosine. For a push 30 degrees off the
// reversed flight it is about 0.87: below the shield's 0.95, so the bolt follows the push, but
// above the swat's 0.5, so there it would go straight back.
Vec3 BackOrAlong(Vec3 flight, Vec3 push, float headOn) {
  return Dot(-flight, push) > headOn ? -flight : push;
}

}  // namespace

void RicochetProjectileLaser::WhenWoken() {
  if (!rb) rb = FindComponent<RigidBody>();
  // Folds the presence of a trail into the flag, so later code tests useTrail alone before
  // touching the trail. FullReset relies on this and on rb, so it comes last.
  useTrail = useTrail && trail;
  if (trail) {
    trail->SetEnabled(useTrail);
    trail->time = trailDuration;
  }
  FullReset();
}

void RicochetProjectileLaser::Fire(Vec3 direction, float speed, Vec3 position, Ref<Transform> gun,
                                   Ref<VPEnemy> enemyToIgnore) {
  // The first activation of a bolt authored inactive wakes it, which switches it off again.
  if (!HasWoken()) GetSceneObject()->SetActive(true);
  bulletRoot->SetActive(true);
  GetSceneObject()->SetActive(true);
  // Stop left the body kinematic; this undoes it for the new flight.
  rb->SetKinematic(false);
  GetTransform()->SetPose(position, Quat::LookRotation(direction));

  Shooter = gun;
  // The step length is dir times speedMagnitude, so the direction should have unit length; one of
  // length 2 would double the speed.
  dir = direction;
  speedMagnitude = speed;
  // The bolt has just jumped from where it last ended, and the trail could draw a streak across
  // that gap. The first physics step of the flight clears it.
  needsTrailClear = true;
  bulletActive = true;
  fireOrRichochetTime = VPTimeInfo::Now();
  ToggleCollision(enemyToIgnore, true);

  // For each flight, since a bolt outlasts the mech of any one chapter.
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->characterControllerCollider) {
    Physics::IgnoreCollision(*bulletCol, *mech->characterControllerCollider);
  }
}

void RicochetProjectileLaser::EveryPhysicsStep() {
  if (!bulletActive) {
    // A bolt killed at 12 s with a trailDuration of 5 s goes back to the pool just after 17 s;
    // without a trail it goes back at the next step.
    if (!useTrail || VPTimeInfo::Now() - timeDisabled > trailDuration) FullReset();
    return;
  }
  rb->MovePosition(rb->GetPosition() + dir * speedMagnitude * Time::Delta());
  // Reflect restarts this clock, so a bolt fired at 10 s and turned at 13 s lives until 18 s.
  if (VPTimeInfo::Now() - fireOrRichochetTime > maxLifeTime) KillBullet();
  if (std::exchange(needsTrailClear, false) && useTrail) {
    trail->Clear();
    SetTrailLook(trailColor, kThinTrail);
  }
}

// The part shared by killing and resetting. It leaves the object itself active and must bear being
// run twice, since FullReset calls it again after KillBullet already has.
void RicochetProjectileLaser::Stop() {
  alreadyHitBodies.clear();
  bulletActive = false;
  hitShield = false;
  rb->SetVelocity(Vec3::Zero());
  rb->SetAngularVelocity(Vec3::Zero());
  rb->SetKinematic(true);
  bulletRoot->SetActive(false);
  // Undoes the ignored pairs, or the reused bolt would still pass through the enemy that fired it
  // last time.
  ToggleCollision(ownerEnemy, false);
}

void RicochetProjectileLaser::KillBullet() {
  Stop();
  timeDisabled = VPTimeInfo::Now();
}

void RicochetProjectileLaser::FullReset() {
  Stop();
  // The largest float stands for "not fading"; KillBullet replaces it with a real time.
  timeDisabled = std::numeric_limits<float>::max();
  if (useTrail) trail->Clear();
  SetTrailLook(trailColor, kThinTrail);
  GetSceneObject()->SetActive(false);
  Shooter = nullptr;
}

// The enemy is taken by value, so callers can pass ownerEnemy itself although the last line
// overwrites it. Turning the pairs off also forgets the owner.
void RicochetProjectileLaser::ToggleCollision(Ref<VPEnemy> enemy, bool on) {
  if (!enemy) return;
  for (Ref<Collider> collider : enemy->bodyColliders) {
    if (collider) Physics::IgnoreCollision(*collider, *bulletCol, on);
  }
  ownerEnemy = on ? enemy : nullptr;
}

void RicochetProjectileLaser::WhenCollisionEntered(const Collision& collision) {
  // Only in flight, or a dead bolt would carry what it touched into its next one.
  if (!bulletActive) return;
  // Only bodies are remembered: walls and body-less colliders count at every contact.
  if (collision.body) {
    if (std::ranges::count(alreadyHitBodies, collision.body) > 0) return;
    alreadyHitBodies.push_back(collision.body);
  }
  if (collision.body && collision.body->FindComponent<PilotableHeadset>()) {
    PilotableHeadsetManager::ResetHeadset();
  }

  const Vec3 point = collision.GetContact(0).point;
  // Once the bolt has been turned the mech counts as absent here, so its tools and body fall
  // through to HitScenery and stop the bolt without harm. The shield is tested first and does not
  // depend on this, so it can turn such a bolt again unless its body is already in the list.
  const Ref<VPMech> mech = hitShield ? nullptr : VPPlayerGlobals::Mech;
  if (const Ref<ShieldTool> shield = collision.collider->FindInParents<ShieldTool>()) {
    BounceOffShield(*shield, point);
  } else if (mech && mech->ColliderToTool(collision.collider)) {
    HitTool(mech->ColliderToTool(collision.collider), collision);
  } else if (mech && std::ranges::count(mech->mechColliders, collision.collider) > 0) {
    ApplyDamageToMech(collision);
  } else {
    HitScenery(collision);
  }
  PlayPoof(point);
}

void RicochetProjectileLaser::BounceOffShield(ShieldTool& shield, Vec3 point) {
  const bool isPunch = shield.isLaunching;
  if (isPunch && useTrail) trail->Clear();
  shield.ReflectFX(point, isPunch);
  // A punch always sends the bolt back the way it came. Otherwise it leaves along the shield's
  // forward axis, or straight back when it meets that axis within about 18 degrees.
  Reflect(isPunch ? -dir : BackOrAlong(dir, shield.GetTransform()->GetForward(), kShieldHeadOn));
}

void RicochetProjectileLaser::HitTool(Ref<VPTool> tool, const Collision& collision) {
  const Ref<PlugGun> gun = tool.As<PlugGun>();
  const Ref<ShopVacTool> vacuum = tool.As<ShopVacTool>();
  if (gun && gun->IsFiring()) {
    Reflect(collision.GetContact(0).normal);
  } else if (vacuum && vacuum->GetTipVelo().Length() > kMinSwatSpeed) {
    Reflect(BackOrAlong(dir, vacuum->GetTipVelo().Normalized(), kSwatHeadOn));
  } else {
    // A tool that is neither a firing plug gun nor a fast enough shop-vac counts as part of the
    // mech, so hitting it hurts.
    return ApplyDamageToMech(collision);
  }
  PlayPoof(collision.GetContact(0).point);
}

void RicochetProjectileLaser::HitScenery(const Collision& collision) {
  // Consumable objects react to the bolt; whatever was struck, the bolt ends here.
  const Ref<VPObject> object = VPObject::TryGetObjectByCollider(collision.collider);
  if (object && object->isConsumable) {
    object->LazerHit(collision.relativeVelocity);
    object->LazerExplode(collision.relativeVelocity);
  }
  KillBullet();
}

void RicochetProjectileLaser::Reflect(Vec3 direction) {
  dir = direction;
  GetTransform()->SetForward(dir);
  rb->SetAngularVelocity(Vec3::Zero());
  fireOrRichochetTime = VPTimeInfo::Now();
  SetTrailLook(reflectColor, kWideTrail);
  // Set for a turn by a tool as well as by the shield.
  hitShield = true;
  // From here on the bolt can strike the enemy that fired it. alreadyHitBodies is kept, so bodies
  // touched before the turn still do not react.
  ToggleCollision(ownerEnemy, false);
}

// Needs a mech and the onboard AI to exist, as neither is checked. The shove uses the transform's
// forward axis, which Fire and Reflect keep in line with dir.
void RicochetProjectileLaser::ApplyDamageToMech(const Collision& collision) {
  VPPlayerGlobals::Mech->locomotion->ApplyHit(GetSceneObject(),
                                              GetTransform()->GetForward() * speedMagnitude, kMass);
  Duzu9000& ai = *Duzu9000::i;
  ai.DamageMech(damage, collision.GetContact(0).point, /*nonDirectional=*/false);
  ai.lastHitFromDroneTime = VPTimeInfo::Now();
  // Read after the damage, so this hit counts toward the threshold.
  if (ai.GetHealth() < kReminderHealth) ai.CheckIfShouldPlayZozivoReminderFromDamage();
  SetTrailLook(damageColor, kWideTrail);
  // Must run before KillBullet, which clears ownerEnemy and the flight state that listeners may
  // want to read from the bolt.
  if (const Ref<HoverDroneBrain> drone = ownerEnemy.As<HoverDroneBrain>()) {
    if (const Ref<DroneManager> drones = DroneManager::I())
      drones->NotifyDroneHitMech(*drone, *this);
  }
  KillBullet();
}

void RicochetProjectileLaser::SetTrailLook(Color color, float width) {
  if (!useTrail) return;
  trail->SetStartColor(color);
  trail->SetEndColor(color.WithAlpha(0.0f));
  trail->widthMultiplier = width;
}

void RicochetProjectileLaser::PlayPoof(Vec3 point) {
  VPParticleManager::PlayParticle(this, ParticleTypes::Poof, point);
}

VP_DESCRIBE(DroneLaserPool, Component) {
  VP_FIELDS(projectilePool);
  VP_OPERATIONS(EmptyPool);
}

// Does not reserve the bolt: until Fire activates it, another call returns the same one. A bolt
// whose trail is still fading counts as in use.
Ref<RicochetProjectileLaser> DroneLaserPool::GetNextAvailableProjectile() const {
  for (Ref<RicochetProjectileLaser> bolt : projectilePool) {
    if (bolt && !bolt->IsActive()) return bolt;
  }
  return nullptr;
}

void DroneLaserPool::EmptyPool() {
  // The list is emptied before anything is destroyed, so later requests find no bolt and
  // LaserCannon::Fire does nothing.
  for (Ref<RicochetProjectileLaser> bolt : std::exchange(projectilePool, {})) {
    if (bolt) Destroy(bolt->GetSceneObject());
  }
}

}  // namespace vp
