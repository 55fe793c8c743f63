/*
 * Picks one template at random, has VPSceneManager copy it under the target, and gives the copy
 * the template's local position and rotation.
 */
#include "game/core/components/pools/locker_spawner.h"

#include "engine/scene/prelude.h"
#include "game/core/collections/random_choice.h"
#include "game/rooms/vp_spaces.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {

VP_DESCRIBE(LockerSpawner, Component) { VP_FIELDS(objectPool); }

VP_DESCRIBE(LockerObjectPool, Component) {
  VP_FIELDS(shoeObjects, coatObjects, drawerObjects, hatObjects);
}

Ref<SceneObject> LockerSpawner::Spawn(Ref<Transform> target) {
  if (objectPool.empty()) return nullptr;
  const Ref<SceneObject> chosen = ExtensionMethods::GetRandom(objectPool);
  const Ref<SceneObject> copy =
      VPSceneManager::Instantiate(*GetSceneObject(), chosen, target, VPSpaces::World);
  const Ref<Transform> placed = copy->GetTransform();
  // The copy is requested in world space, so the template's local pose is written afterwards,
  // which places it relative to the target.
  placed->SetLocalRotation(chosen->GetTransform()->GetLocalRotation());
  placed->SetLocalPosition(chosen->GetTransform()->GetLocalPosition());
  return copy;
}

}  // namespace vp
