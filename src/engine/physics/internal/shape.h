#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "engine/physics/collider.h"
#include "engine/physics/internal/form.h"

struct btDbvtNode;

namespace vp::physics {

class Body;
struct Pair;

/// A collider as the world knows it. Each is a collision object of its own, and never part of a
/// compound, so that layers, ignoring and reports all work collider by collider.
class Shape {
 public:
  explicit Shape(Collider& owner);
  static Shape& Of(const Collider& collider);
  /// The same, with its form and pose as the collider and its transform now say.
  static Shape& Current(const Collider& collider);

  bool IsTrigger() const { return collider.isTrigger; }
  /// Whether it has no way to move but a write to its transform.
  bool IsStatic() const { return !body && !isController; }
  /// False while its body does not detect collisions.
  bool IsPresent() const;
  bool Ignores(const Shape& other) const;
  void SetIgnored(const Shape& other, bool ignore);

  const btTransform& GetPose() const { return object.getWorldTransform(); }
  /// The pose of its centre for a pose of its transform.
  btTransform PoseAt(Vec3 position, Quat rotation) const;
  void SetPose(const btTransform& pose);
  /// Builds the form again if the collider or its scale has changed, and says whether it did.
  bool RefreshForm();

  Collider& collider;
  const bool isController;
  std::unique_ptr<Form> form;
  btCollisionObject object;
  Box box;
  int layer = 0;
  bool isReshaped = true;

  // The rest holds only while it is in the world.
  bool isInWorld = false;
  bool isQueued = false;  // for World::Sync
  bool needsBody = false;
  bool needsPairs = false;
  uint32_t transformVersion = 0;
  int64_t movedAt = 0;  // by World::clock
  Body* body = nullptr;
  btTransform poseInBody = btTransform::getIdentity();
  btDbvtNode* leaf = nullptr;
  // From the block pool, as the pairs are: shapes come and go, and their lists grow with the first
  // of what they meet.
  PooledVector<Pair*> pairs;

 private:
  Vec3 formScale;
  PooledVector<Ref<Collider>> ignored;
};

}  // namespace vp::physics
