#pragma once

#include "game/core/math/min_max_range.h"
#include "game/enemies/framework/pool_based_enemy_group.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"
#include "game/enemies/robots/drone/hover_drone_costume.h"

namespace vp {

/// Spawns drones from the drone pool on a ring around itself, with a hat, an aim and an idle path.
class HoverDroneSpawnGroup final : public PoolBasedEnemyGroup<HoverDroneBrain> {
 public:
  int numToSpawn = 2;
  MinMaxRange spawnRadii = MinMaxRange(3.0f, 5.0f);  ///< Metres from its centre.
  /// Metres: each drone is raised by a random share in [-0.5, 0.5] of it.
  float spawnHeight = 0.0f;
  HoverDroneCostume::Style droneStyle = HoverDroneCostume::Style::None;
  /// Its drones lead a moving mech; read by each drone at its first start.
  bool deadEye = false;
  bool shockDrone = true;
  float deadEyeAccuracy = 1.0f;  ///< 0..1.
  std::vector<Ref<Curvanta::BezierSpline>> idlePaths;

  int GetNumStartingEnemies() const override { return numToSpawn; }
  bool EnableAndSpawn(SpawnAndEnableOption options) override;
  using BaseEnemyGroup::EnableAndSpawn;
  void Initialize(InitializeMode mode) override;
  std::string GetActiveIconName() const { return "DroneIcon.png"; }
  std::string GetInactiveIconName() const { return "DroneIcon_Inactive.png"; }

 protected:
  Ref<HoverDroneBrain> SpawnEnemyFromPool(const VPTransform& spawnTrans) override;

 private:
  VP_DESCRIBED(HoverDroneSpawnGroup);
};

}  // namespace vp
