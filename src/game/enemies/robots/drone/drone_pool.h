#pragma once

#include "game/enemies/framework/vp_enemy_pool.h"
#include "game/enemies/robots/drone/hover_drone_brain.h"

namespace vp {

/// The hover drones, never destroyed: a drone handed out again is reset first, and one given back
/// is hidden. It grows by one copy of the template whenever none is free.
class DronePool final : public VPEnemyPool<HoverDroneBrain> {
 public:
  static constexpr int k_startingCapacity = 64;

  DronePool(std::vector<Ref<HoverDroneBrain>> startingInstances, bool stretchy,
            Ref<SceneObject> instanceTemplate, Ref<Transform> poolParent);

 protected:
  void ActivatePooledInstance(HoverDroneBrain& drone, const VPTransform& spawnTrans) override;
  Ref<HoverDroneBrain> CreateStretchyInstance(const VPTransform& spawnTrans) override;
  void ReturnTypedInstance(HoverDroneBrain& drone) override;

 private:
  Ref<Transform> poolParent;
};

}  // namespace vp
