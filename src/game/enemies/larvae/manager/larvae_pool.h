#pragma once

#include "game/enemies/framework/vp_enemy_pool.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"

namespace vp {

/// The larvae that groups borrow. Those handed out again are reset first; when all are out, more
/// are made from the template, with a warning each time.
class LarvaePool final : public VPEnemyPool<EnemyLarvaeBrain> {
 public:
  LarvaePool(std::vector<Ref<EnemyLarvaeBrain>> startingInstances, bool stretchy,
             Ref<SceneObject> instanceTemplate, Ref<Transform> poolParent);

 private:
  void ActivatePooledInstance(EnemyLarvaeBrain& larva, const VPTransform& spawnPose) override;
  Ref<EnemyLarvaeBrain> CreateStretchyInstance(const VPTransform& spawnPose) override;
  void ReturnTypedInstance(EnemyLarvaeBrain& larva) override;

  Ref<Transform> poolParent;
};

}  // namespace vp
