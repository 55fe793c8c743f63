/*
 * Turns a spawn request into pooled hover drones around the group. A request first passes the
 * drone manager, then the base group; after that each drone is placed, dressed by the
 * SpawnEnemyFromPool override, given its sound and sent on a random idle path. Initialize can make
 * the same request by itself at the first setup.
 */
#include "game/enemies/robots/drone/hover_drone_spawn_group.h"

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/audio/limiters/vp_enemy_sound_event_pool.h"
#include "game/audio/vp_audio_manager.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(HoverDroneSpawnGroup, BaseEnemyGroup) {
  VP_FIELDS(numToSpawn, spawnRadii, spawnHeight, droneStyle, deadEye, shockDrone, deadEyeAccuracy,
            idlePaths);
}

bool HoverDroneSpawnGroup::EnableAndSpawn(SpawnAndEnableOption options) {
  // Asked before the base accepts, so that a refused spawn is not counted as one.
  const Ref<DroneManager> manager = DroneManager::I();
  if (manager && !manager->IsSpawningAllowed()) {
    Log::Info("Restricted From Spawning By DroneManager!");
    return false;
  }
  if (!PoolBasedEnemyGroup<HoverDroneBrain>::EnableAndSpawn(options)) return false;

  const Ref<Transform> center = GetTransform();
  for (int i = 0; i < numToSpawn; ++i) {
    // Normalizing leaves only the angle random; the distance comes from spawnRadii. A direction of
    // (0.6, 0.8) with a radius of 5 places the drone 3 m to the right and 4 m ahead, before the
    // height is added.
    const Vec2 direction = Random::InUnitCircle().Normalized();
    const Vec3 position = center->GetPosition() +
                          (center->GetRight() * direction.x + center->GetForward() * direction.y) *
                              spawnRadii.RandomInRange() +
                          center->GetUp() * (Random::Range(-0.5f, 0.5f) * spawnHeight);
    const Ref<HoverDroneBrain> drone = SpawnEnemyFromPool(VPTransform(position));
    // The pool may yield no drone; the others are still tried and the call still returns true.
    if (!drone) continue;
    VPGlobals::I->audioManager->enemySoundPool->TryPlaySfx(EnemySoundType::HoverDroneAppear,
                                                           drone->GetTransform());
    if (!idlePaths.empty()) drone->AssignPath(idlePaths[Random::Index(idlePaths.size())]);
  }
  return true;
}

void HoverDroneSpawnGroup::Initialize(InitializeMode mode) {
  PoolBasedEnemyGroup<HoverDroneBrain>::Initialize(mode);
  if (mode == InitializeMode::FirstSetup && enabledOnStart) {
    EnableAndSpawn(SpawnAndEnableOption::SkipRepeatSpawns);
  }
}

Ref<HoverDroneBrain> HoverDroneSpawnGroup::SpawnEnemyFromPool(const VPTransform& spawnTrans) {
  const Ref<HoverDroneBrain> drone =
      PoolBasedEnemyGroup<HoverDroneBrain>::SpawnEnemyFromPool(spawnTrans);
  // Set at each spawn, None included, so that the style is this group's whatever the drone wore
  // before.
  if (drone && drone->GetCostume()) drone->GetCostume()->SetCostume(droneStyle);
  return drone;
}

}  // namespace vp
