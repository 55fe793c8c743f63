/*
 * Carries out the attacks of laser weapons: pooled bolts that fly on their own, and a beam that is
 * resolved at once by a raycast. A cannon takes a free bolt from the global pool, turns its aim by
 * the current step of the fan and hands the bolt over. A beam faces its target, traces its path,
 * then draws it and deals its damage in the same call. The trigger sphere at the end works apart
 * from both and hurts enemies, not the mech.
 */
#include "game/enemies/lasers/enemy_weapons.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(LaserCannon, Component) {
  VP_FIELDS(launchSpeed, firePoint, spreadOffset, spreadAngle, spreadAxis);
  VP_OPERATIONS(ResetSpread);
  VP_OPERATION_AS("Fire", [](LaserCannon& self) { self.Fire(); });
}

void LaserCannon::ResetSpread(int numAttacks) {
  // With 4 attacks and 2.2 degrees the offset is -4.4, so the shots leave at -4.4, -2.2, 0 and 2.2
  // degrees.
  spreadOffset = -0.5f * numAttacks * spreadAngle;
  spreadAxis = Random::UnitVector().WithZ(0.0f).Normalized();
  spreadInt = 0;
}

void LaserCannon::Fire(Ref<VPEnemy> shooter) {
  const auto bolt = VPGlobals::I->droneLaserPool->GetNextAvailableProjectile();
  // Leaving before the spread is applied keeps spreadInt unchanged, so a shot that finds no bolt
  // uses up no step of the fan.
  if (!bolt) return;
  Vec3 direction = firePoint->GetForward();
  if (spreadAngle != 0.0f) {
    direction = Quat::AngleAxis(spreadOffset + spreadAngle * spreadInt++, spreadAxis) * direction;
  }
  bolt->Fire(direction, launchSpeed, firePoint->GetPosition(), firePoint, shooter);
}

VP_DESCRIBE(BeamLaser, Component) {
  VP_FIELDS(renderer, damage, laserTime, maxRange, numReflections, hitMask);
  VP_OPERATIONS(Fire, EndBeam, TryDisable);
}

void BeamLaser::Fire(const Transform& target, float duration) {
  laserTime = duration;
  // The turn must come first, because GetBeamPath casts along this transform's forward axis.
  GetTransform()->LookAt(target.GetPosition());
  FireBeam(GetBeamPath());
}

std::vector<BeamLaser::BeamSegment> BeamLaser::GetBeamPath() const {
  if (numReflections <= 0) return {};
  const Ray ray(GetTransform()->GetPosition(), GetTransform()->GetForward());
  BeamSegment segment{.start = ray.origin, .end = ray.GetPoint(maxRange)};
  if (const RayHit hit = Physics::Raycast(ray, maxRange, hitMask, Triggers::Ignore)) {
    const Ref<VPMech> mech = VPGlobals::GetMech();
    segment.end = hit.point;
    segment.reflectionDir = Reflect(ray.direction, hit.normal).Normalized();
    // Stays false when no mech exists or when something else in hitMask stops the ray first.
    segment.hitMech = mech && std::ranges::count(mech->mechColliders, hit.collider) > 0;
  }
  return {segment};
}

void BeamLaser::FireBeam(const std::vector<BeamSegment>& path) {
  active = true;
  renderer->SetEnabled(true);
  std::vector<Vec3> points;
  for (const BeamSegment& segment : path) {
    // The path is in world space but the renderer draws in local space, so the points are
    // converted with the rotation that Fire has just set.
    points.push_back(GetTransform()->InverseTransformPoint(segment.start));
    points.push_back(GetTransform()->InverseTransformPoint(segment.end));
    if (segment.hitMech) Duzu9000::i->DamageMech(damage);
  }
  renderer->SetPositions(std::move(points));
}

void BeamLaser::EndBeam() {
  renderer->SetEnabled(false);
  active = false;
}

VP_DESCRIBE(ExplosionKillSphere, Component) {}

void ExplosionKillSphere::WhenTriggerEntered(Collider& other) {
  constexpr float kDamage = 3.0f;
  if (const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(other)) {
    enemy->TakeDamage(kDamage, nullptr);
  }
}

VP_DESCRIBE(LaserBeamCannon, Component) {}
VP_DESCRIBE(EnemyMovementWithPhysics, Component) {}

}  // namespace vp
