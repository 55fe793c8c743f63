/*
 * Places an object at a spawn transform or on the ground below it. Both SpawnIn overloads go
 * through Place and set the scale afterwards; the one for an ISpawnable does so between
 * OnStartSpawn and OnEndSpawn, and can also move the colliders to another layer.
 */
#include "game/vehicles/flat_screen/vp_2d_spawn_point.h"

#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"

namespace vp {
namespace {

constexpr float kGroundReach = 5.0f;
constexpr float kGroundSink = 0.01f;

}  // namespace

VP_DESCRIBE(VP2DSpawnPoint, Component) {
  VP_FIELDS(_key, _placeOnGround, _applySpawnRotation, _spawnScaleFactor, _collisionLayer,
            _spawnRoot, _spawnedObjectParent, _layerMask);
  VP_OPERATION_AS("SpawnIn", [](VP2DSpawnPoint& point, Transform& object) {
    const Ref<ISpawnable> spawnable = object.FindComponent<ISpawnable>();
    spawnable ? point.SpawnIn(*spawnable) : point.SpawnIn(object);
  });
}

void VP2DSpawnPoint::SpawnIn(ISpawnable& spawnable) {
  spawnable.OnStartSpawn();
  Transform& root = *spawnable.GetSpawnRoot();
  if (Place(root)) Log::Info("Successfully placed on ground!");
  if (_collisionLayer >= 0) {
    for (Ref<Collider> collider : root.FindAllInChildren<Collider>()) {
      collider->GetSceneObject()->SetLayer(_collisionLayer);
    }
  }
  spawnable.SetScale(_spawnScaleFactor);
  spawnable.OnEndSpawn();
}

void VP2DSpawnPoint::SpawnIn(Transform& spawnedObjectRoot) {
  Place(spawnedObjectRoot);
  spawnedObjectRoot.SetLocalScale(Vec3::Splat(_spawnScaleFactor));
}

bool VP2DSpawnPoint::Place(Transform& root) const {
  const Transform& spawn = _spawnRoot ? *_spawnRoot : *GetTransform();
  // Parented before the pose is set; without a spawn rotation the object keeps the world rotation
  // it came with.
  if (_spawnedObjectParent) root.SetParent(_spawnedObjectParent, Keep::WorldPose);
  if (_applySpawnRotation) root.SetRotation(spawn.GetRotation());

  const Vec3 down = -spawn.GetUp();
  const RayHit ground =
      _placeOnGround ? Physics::Raycast({spawn.GetPosition(), down}, kGroundReach, _layerMask)
                     : RayHit();
  // A hit at height 2 under an upright spawn gives 1.99; with no ground within reach the object
  // stays at the spawn's own position.
  root.SetPosition(ground ? ground.point + down * kGroundSink : spawn.GetPosition());
  return static_cast<bool>(ground);
}

}  // namespace vp
