#pragma once

#include "engine/scene/layers.h"
#include "game/core/scene/base_keyed_object.h"

namespace vp {

/// What a `VP2DSpawnPoint` can place.
class ISpawnable {
 public:
  virtual void OnStartSpawn() = 0;
  virtual Ref<Transform> GetSpawnRoot() const = 0;
  virtual void SetScale(float factor) = 0;
  virtual void OnEndSpawn() = 0;

 protected:
  ~ISpawnable() = default;
};

/// Places objects for scene events, on the ground below it where there is any.
class VP2DSpawnPoint final : public Component, public IKeyed {
 public:
  std::string GetKey() const override { return _key; }

  void SpawnIn(ISpawnable& spawnable);
  /// Leaves the object's layers alone.
  void SpawnIn(Transform& spawnedObjectRoot);

 private:
  VP_DESCRIBED(VP2DSpawnPoint);

  /// True when it found ground.
  bool Place(Transform& root) const;

  std::string _key;
  bool _placeOnGround = true;
  bool _applySpawnRotation = true;
  float _spawnScaleFactor = 0.05f;
  int _collisionLayer = -1;             // for the spawnable's colliders; -1 keeps theirs
  Ref<Transform> _spawnRoot;            // its own transform when absent
  Ref<Transform> _spawnedObjectParent;  // may be absent
  LayerMask _layerMask;                 // the ground
};

}  // namespace vp
