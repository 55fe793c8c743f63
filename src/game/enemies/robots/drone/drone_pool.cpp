/*
 * Hands out hover drones and takes them back on top of the base enemy pool. A drone that has lived
 * before is reset, activated by the base, posed and then marked as spawned; a returned one goes
 * through the base first and is then unmarked. When the pool has to stretch, a copy of the
 * template is made under poolParent, numbered by the stretched capacity.
 */
#include "game/enemies/robots/drone/drone_pool.h"

#include <fmt/format.h>

#include "engine/scene/prelude.h"
#include "game/core/logging/wren_logger.h"
#include "game/enemies/robots/drone/drone_manager.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

namespace {

// Reserves room for at least 64 drones, so 10 starting drones leave space for 54 more without a
// reallocation, while 80 keep room for 80.
std::vector<Ref<HoverDroneBrain>> WithRoomToGrow(std::vector<Ref<HoverDroneBrain>> drones) {
  drones.reserve(std::max<size_t>(DronePool::k_startingCapacity, drones.size()));
  return drones;
}

}  // namespace

DronePool::DronePool(std::vector<Ref<HoverDroneBrain>> startingInstances, bool stretchy,
                     Ref<SceneObject> instanceTemplate, Ref<Transform> poolParent)
    : VPEnemyPool<HoverDroneBrain>(WithRoomToGrow(std::move(startingInstances)), stretchy,
                                   instanceTemplate),
      poolParent(poolParent) {}

void DronePool::ActivatePooledInstance(HoverDroneBrain& drone, const VPTransform& spawnTrans) {
  // A drone on its first life has nothing to undo, so it skips the reset.
  if (drone.poolLifeIteration > 0) drone.DoReset();
  VPEnemyPool<HoverDroneBrain>::ActivatePooledInstance(drone, spawnTrans);
  drone.GetTransform()->SetPose(spawnTrans.position, spawnTrans.rotation);
  drone.SetSpawned(true, false);
}

Ref<HoverDroneBrain> DronePool::CreateStretchyInstance(const VPTransform& spawnTrans) {
  const int count = GetStretchedCapacity();
  ZoUtil::DebugLogWithWarningStyling(fmt::format(
      "More drones requested than available in pool, creating new instance {0}. Consider spawning "
      "fewer drone",
      count));
  const Ref<SceneObject> copy =
      VPSceneManager::Instantiate(poolParent, newInstanceTemplate, spawnTrans, VPSpaces::World);
  const Ref<HoverDroneBrain> drone = copy->FindComponent<HoverDroneBrain>();
  drone->Rename(fmt::format("{}{}", DroneManager::k_droneNamePrefix, count));
  drone->SetSpawned(true, false);
  return drone;
}

void DronePool::ReturnTypedInstance(HoverDroneBrain& drone) {
  VPEnemyPool<HoverDroneBrain>::ReturnTypedInstance(drone);
  drone.SetSpawned(false, false);
}

}  // namespace vp
