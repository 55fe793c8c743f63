#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace vp {

/// Puts a random one of its templates into a locker.
class LockerSpawner final : public Component {
 public:
  std::vector<Ref<SceneObject>> objectPool;

  /// A new copy as a child of `target`, at the template's own local pose. Nothing without
  /// templates.
  Ref<SceneObject> Spawn(Ref<Transform> target);

 private:
  VP_DESCRIBED(LockerSpawner);
};

/// The four kinds of clothes that a spa locker can hold, each from its own spawner.
class LockerObjectPool final : public Component {
 public:
  Ref<LockerSpawner> shoeObjects;
  Ref<LockerSpawner> coatObjects;
  Ref<LockerSpawner> drawerObjects;
  Ref<LockerSpawner> hatObjects;

  void TrySpawnShoe(Ref<Transform> targetTransform) { shoeObjects->Spawn(targetTransform); }
  void TrySpawnHat(Ref<Transform> targetTransform) { hatObjects->Spawn(targetTransform); }
  void TrySpawnCoat(Ref<Transform> targetTransform) { coatObjects->Spawn(targetTransform); }
  void TrySpawnAccessory(Ref<Transform> targetTransform) { drawerObjects->Spawn(targetTransform); }

 private:
  VP_DESCRIBED(LockerObjectPool);
};

}  // namespace vp
