#pragma once

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <optional>
#include <vector>

#include "engine/base/block_pool.h"
#include "engine/physics/internal/bullet_math.h"
#include "engine/physics/rigid_body.h"

namespace vp::physics {

class Shape;

/// A rigid body as the world knows it. Bullet's body serves the solver only: it has no shape, and
/// stands at the centre of mass.
class Body {
 public:
  explicit Body(RigidBody& component);
  static Body& Of(const RigidBody& component) { return *component.body; }

  bool IsDynamic() const { return !owner.isKinematic; }
  /// Dynamic and awake.
  bool IsSimulated() const { return !owner.isKinematic && !isAsleep; }
  /// Kinematic, and on its way somewhere in this step.
  bool IsDriven() const { return owner.isKinematic && (goalPosition || goalRotation); }

  void Wake();
  void Sleep();
  void Stop();
  void SetPose(Vec3 newPosition, Quat newRotation);
  /// Works out the centre of mass and the inertia, if they may have changed.
  void RefreshMass();

  /// Turns a kinematic body's waiting move into velocities.
  void PrepareMove(float step);
  /// Applies forces, drag and limits to a simulated body's velocities.
  void Accelerate(const btVector3& gravity, float step);
  /// After the solve: drops velocities that are unsound or frozen, and times its rest.
  void Settle(float step);
  /// Advances the pose; only `share` of the way, though it turns in full.
  void Advance(float step, float share);
  /// Remembers the transform's own pose, so that a later write to it can cancel the move.
  void NoteGoalSet();

  RigidBody& owner;
  btRigidBody rigid;
  PooledVector<Shape*> shapes;  // from the block pool, as bodies come and go with what spawns
  /// The bodies that joints keep it from colliding with; holds only within a step.
  std::vector<const Body*> jointed;

  Vec3 position;
  Quat rotation;
  btTransform pose = btTransform::getIdentity();
  std::optional<Vec3> goalPosition;
  std::optional<Quat> goalRotation;

  Vec3 localCenter;
  Vec3 inertia = Vec3::One();
  bool hasOwnCenter = false;
  bool isMassStale = true;

  /// For the next step, already divided by mass and inertia.
  btVector3 acceleration{0, 0, 0};
  btVector3 angularAcceleration{0, 0, 0};

  bool isInWorld = false;
  bool isAsleep = false;
  float restTime = 0.0f;
  uint32_t transformVersion = 0;
  int depth = 0;  // in the hierarchy

  // Bodies that touch or are jointed form an island, which sleeps and wakes as one.
  Body* island = this;
  bool islandIsAwake = false;
  float islandRestTime = 0.0f;

 private:
  void MeasureShapes();
  void PlaceRigid();

  Vec3 localPositionAtGoal;
  Quat localRotationAtGoal;
};

}  // namespace vp::physics
