#pragma once

#include <memory>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class DronePool;
class HoverDroneBrain;
class RicochetProjectileLaser;

/// Owns the drone pool of the player scene, gives a few live drones their think each frame, says
/// whether drone groups may spawn, and tells listeners when a drone's bolt hits the mech or a drone
/// dies.
class DroneManager final : public Component {
 public:
  static constexpr const char* k_droneNamePrefix = "Pooled Drones ";

  Event<HoverDroneBrain&, RicochetProjectileLaser&> onDroneHitMech;
  Event<HoverDroneBrain&> onDroneKilled;

  /// The player globals' manager; empty without them.
  static Ref<DroneManager> I();

  const std::shared_ptr<DronePool>& GetPool() const { return pool; }
  bool IsSpawningAllowed() const { return isSpawningAllowed; }
  void SetIsSpawningAllowed(bool allowed) { isSpawningAllowed = allowed; }

  void NotifyDroneHitMech(HoverDroneBrain& drone, RicochetProjectileLaser& bolt);
  void NotifyDroneKilled(HoverDroneBrain& drone);

  /// Makes the pool unless it exists.
  void InitializePool();
  /// Kills every pooled drone that is not defeated, without an explosion.
  void TryKillAllDrones();
  /// Kills every drone of the loaded scenes, pooled or not, that is not defeated.
  void TryKillAllLarvae();
  /// Moves every pooled drone that is not defeated by `delta`.
  void WarpAllDrones(Vec3 delta);

 private:
  VP_DESCRIBED(DroneManager);

  void WhenWoken() override;
  void EveryFrame() override;
  void TickDrones();

  Ref<SceneObject> droneTemplate;
  Ref<Transform> poolParent;
  std::vector<Ref<HoverDroneBrain>> dronePoolStartingInstances;
  std::shared_ptr<DronePool> pool;
  bool isSpawningAllowed = true;

  int tickIdx = 0;
  int ticksPerFrame = 4;
  int tickedThisFrame = 0;
  int startIdx = -1;
};

}  // namespace vp
