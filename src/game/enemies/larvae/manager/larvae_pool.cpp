#include "game/enemies/larvae/manager/larvae_pool.h"

#include "engine/scene/prelude.h"
#include "game/core/logging/wren_logger.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/capture/larvae_storage_pot.h"

namespace vp {

LarvaePool::LarvaePool(std::vector<Ref<EnemyLarvaeBrain>> startingInstances, bool stretchy,
                       Ref<SceneObject> instanceTemplate, Ref<Transform> poolParent)
    : VPEnemyPool(std::move(startingInstances), stretchy, instanceTemplate),
      poolParent(poolParent) {}

void LarvaePool::ActivatePooledInstance(EnemyLarvaeBrain& larva, const VPTransform& spawnPose) {
  if (larva.poolLifeIteration > 0) larva.DoReset();
  VPEnemyPool::ActivatePooledInstance(larva, spawnPose);
  larva.body->Teleport(spawnPose, true);
  larva.SetSpawned(true);
}

Ref<EnemyLarvaeBrain> LarvaePool::CreateStretchyInstance(const VPTransform& spawnPose) {
  const int number = GetStretchedCapacity();
  Log::Warning(
      "{0}More larvae requested than available in pool, creating new instance {1}. Consider "
      "spawning fewer larvae</color>",
      ZoUtil::k_warningColorTag, number);
  const Ref<SceneObject> copy = Instantiate(newInstanceTemplate, spawnPose.position,
                                            spawnPose.rotation, poolParent ? poolParent : nullptr);
  copy->SetName(fmt::format("Pooled larvae {0}", number));
  const Ref<EnemyLarvaeBrain> larva = copy->FindComponent<EnemyLarvaeBrain>();
  larva->SetSpawned(true);
  return larva;
}

void LarvaePool::ReturnTypedInstance(EnemyLarvaeBrain& larva) {
  // A larva given back while it sits in a pot leaves the pot first, as a dead one does: the pot
  // would otherwise go on holding a larva that is hidden, and later handed out somewhere else.
  if (const Ref<LarvaeStoragePot> pot = larva.GetActivePot()) pot->DetachLarvae(&larva);
  VPEnemyPool::ReturnTypedInstance(larva);
  larva.SetSpawned(false);
}

}  // namespace vp
