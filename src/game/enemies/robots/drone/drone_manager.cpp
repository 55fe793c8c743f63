/*
 * Spreads the thinking of pooled drones over several frames and acts as the hub for events and
 * orders that concern them all. The pool is made on waking, and each frame a cursor moves on
 * through its list, ticking active drones until the frame's budget is spent. Kill and warp orders
 * go straight to the drones, without regard to that cursor.
 */
#include "game/enemies/robots/drone/drone_manager.h"

#include "engine/scene/prelude.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/enemies/robots/drone/drone_pool.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(DroneManager, Component) {
  VP_FIELDS(droneTemplate, poolParent, dronePoolStartingInstances, ticksPerFrame, onDroneHitMech,
            onDroneKilled);
  VP_OPERATIONS(TryKillAllDrones, TryKillAllLarvae);
  VP_READOUT("IsSpawningAllowed", self.IsSpawningAllowed());
}

Ref<DroneManager> DroneManager::I() {
  return VPPlayerGlobals::I ? VPPlayerGlobals::I->droneManager : nullptr;
}

void DroneManager::WhenWoken() { InitializePool(); }

void DroneManager::InitializePool() {
  // Keeps an existing pool, so a repeated call cannot drop drones already handed out.
  if (pool) return;
  pool = std::make_shared<DronePool>(dronePoolStartingInstances, /*stretchy=*/true, droneTemplate,
                                     poolParent);
}

void DroneManager::NotifyDroneHitMech(HoverDroneBrain& drone, RicochetProjectileLaser& bolt) {
  onDroneHitMech.Raise(drone, bolt);
}

void DroneManager::NotifyDroneKilled(HoverDroneBrain& drone) { onDroneKilled.Raise(drone); }

void DroneManager::EveryFrame() { TickDrones(); }

// With 10 active drones and 4 ticks per frame, the first frame ticks 0 to 3, the next 4 to 7, and
// the third 8, 9, 0 and 1. Inactive drones are passed over without using the budget.
void DroneManager::TickDrones() {
  if (!pool) return;
  const auto& drones = pool->GetEnemies();
  // Fixed for this frame, so drones added by a tick wait for a later one.
  const int count = static_cast<int>(drones.size());
  if (count == 0) return;

  tickedThisFrame = 0;
  if (tickIdx >= count) tickIdx = 0;
  startIdx = tickIdx;
  while (true) {
    // A tick may hand out or return drones, but the list only ever grows.
    const Ref<HoverDroneBrain> drone = pool->GetEnemies()[tickIdx];
    if (drone && drone->GetSceneObject()->IsActiveInHierarchy()) {
      drone->PoolTick();
      ++tickedThisFrame;
    }
    const int next = (tickIdx + 1) % count;
    // The second test ends the frame after one full lap, so no drone is ticked twice and a list of
    // inactive drones cannot loop forever. As the budget is tested after the tick, even a budget
    // of 0 lets one drone think.
    if (tickedThisFrame >= ticksPerFrame || next == startIdx) {
      tickIdx = next;
      return;
    }
    tickIdx = next;
  }
}

void DroneManager::TryKillAllDrones() {
  if (!pool) return;
  // Over a copy: a death raises events whose listeners may spawn and stretch the pool.
  for (Ref<HoverDroneBrain> drone : std::vector(pool->GetEnemies())) {
    if (!VPEnemyExtensions::IsDefeatedOrNull(drone)) drone->Kill();
  }
}

void DroneManager::TryKillAllLarvae() {
  // Searches the scenes instead of the pool, so it works without a pool and also reaches inactive
  // drones.
  for (Ref<HoverDroneBrain> drone : FindAllInScenes<HoverDroneBrain>(Search::IncludeInactive)) {
    if (!VPEnemyExtensions::IsDefeatedOrNull(drone)) drone->Kill();
  }
}

void DroneManager::WarpAllDrones(Vec3 delta) {
  if (!pool) return;
  // Walks the live list, not a copy, so Warp must not cause the pool to grow.
  for (Ref<HoverDroneBrain> drone : pool->GetEnemies()) {
    if (!VPEnemyExtensions::IsDefeatedOrNull(drone)) drone->Warp(delta);
  }
}

}  // namespace vp
