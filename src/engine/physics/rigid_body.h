#pragma once

#include <memory>

#include "engine/base/enum.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

namespace physics {
class Body;
}

enum class Triggers;
struct RayHit;

enum class ForceKind {
  Force,           ///< Acts throughout the next step.
  Acceleration,    ///< The same, whatever the mass.
  Impulse,         ///< Acts at once.
  VelocityChange,  ///< The same, whatever the mass.
};
VP_ENUM(ForceKind, Force, Acceleration, Impulse, VelocityChange);

/// The world axes along and about which a dynamic body may not move. Combine them with `|`.
enum class Freeze {
  None = 0,
  PositionX = 2,
  PositionY = 4,
  PositionZ = 8,
  Position = 14,
  RotationX = 16,
  RotationY = 32,
  RotationZ = 64,
  Rotation = 112,
  All = 126,
};
VP_ENUM(Freeze, None, PositionX, PositionY, PositionZ, Position, RotationX, RotationY, RotationZ,
        Rotation, All);
constexpr Freeze operator|(Freeze a, Freeze b) { return Freeze(int(a) | int(b)); }
constexpr Freeze operator&(Freeze a, Freeze b) { return Freeze(int(a) & int(b)); }
constexpr Freeze operator~(Freeze a) { return Freeze(~int(a)) & Freeze::All; }

enum class CollisionDetection {
  Discrete,    ///< Only where each step ends: a fast body can pass through thin things.
  Continuous,  ///< A fast dynamic body is swept along its path, against triggers too.
};
VP_ENUM(CollisionDetection, Discrete, Continuous);

/// Moves its object, and the colliders below it up to the next body, by simulation; or, when it is
/// kinematic, only as it is told. Writing its transform teleports it. All vectors are in world
/// space unless called local. A value that is not finite is refused with an error line.
class RigidBody final : public Component {
 public:
  RigidBody();
  ~RigidBody() override;

  bool IsKinematic() const { return isKinematic; }
  /// Becoming kinematic stops it. Leaving that state, it keeps the velocity of its last move.
  void SetKinematic(bool kinematic);
  bool UsesGravity() const { return useGravity; }
  void SetUseGravity(bool use);
  float GetMass() const { return mass; }
  void SetMass(float kilograms);
  /// Each step scales the velocity by max(0, 1 - drag * step).
  float GetDrag() const { return drag; }
  void SetDrag(float value);
  void SetAngularDrag(float value);
  /// Radians per second, applied in each step. May be infinite.
  void SetMaxAngularSpeed(float speed);
  Freeze GetFreeze() const { return freeze; }
  void SetFreeze(Freeze axes);
  CollisionDetection GetDetection() const { return detection; }
  void SetDetection(CollisionDetection mode) { detection = mode; }
  /// While off, its colliders touch nothing and no query finds them.
  bool DetectsCollisions() const { return detectCollisions; }
  void SetDetectCollisions(bool detect);

  /// Of the centre of mass. A kinematic body reads what its last step's move took and ignores
  /// writes. A non-zero value wakes the body; deactivating it clears both.
  Vec3 GetVelocity() const;
  void SetVelocity(Vec3 velocity);
  /// Radians per second.
  Vec3 GetAngularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);

  /// Where it is now, whatever move is waiting for the next step.
  Vec3 GetPosition() const;
  Quat GetRotation() const;
  /// Teleports it and its transform, and cancels a waiting move.
  void SetPosition(Vec3 position);
  void SetRotation(Quat rotation);
  /// A kinematic body travels there in the next step, pushing and carrying others. A dynamic one is
  /// put there at once.
  void MovePosition(Vec3 position);
  void MoveRotation(Quat rotation);

  /// Casts each of its solid colliders (boxes, spheres, capsules) from where it stands along a
  /// world direction, and writes the nearest hit into `hit`. Its own colliders, those ignored with
  /// them and what they start inside are passed over, and so are layers that its own do not meet.
  /// Allocates nothing; false, and `hit` emptied, when nothing lies within `distance`.
  bool SweepTest(Vec3 direction, float distance, RayHit& hit, Triggers triggers) const;

  // A kinematic or inactive body ignores forces.
  void AddForce(Vec3 force, ForceKind kind = ForceKind::Force);
  void AddLocalForce(Vec3 force, ForceKind kind = ForceKind::Force);
  void AddTorque(Vec3 torque, ForceKind kind = ForceKind::Force);
  void AddLocalTorque(Vec3 torque, ForceKind kind = ForceKind::Force);
  void AddForceAtPoint(Vec3 force, Vec3 point, ForceKind kind = ForceKind::Force);
  /// Falls off linearly to nothing at `radius` (0: no fall-off), measured to the body's nearest
  /// point. It pushes as if from `lift` metres below `center`.
  void AddExplosionForce(float force, Vec3 center, float radius, float lift = 0.0f,
                         ForceKind kind = ForceKind::Force);

  /// From the body's origin along its own axes, unscaled. Setting it leaves the pose alone.
  Vec3 GetLocalCenterOfMass() const;
  void SetLocalCenterOfMass(Vec3 center);
  Vec3 GetCenterOfMass() const;
  /// Lets the solid colliders decide the centre again.
  void ResetCenterOfMass();
  /// About the centre of mass and the body's own axes.
  Vec3 GetInertia() const;
  /// Works the inertia out anew, about the present centre of mass.
  void ResetInertia();

  bool IsSleeping() const;
  /// Stops it until something touches, pushes or moves it.
  void Sleep();
  void WakeUp();

  void WhenFieldsChanged() override;

 private:
  VP_DESCRIBED(RigidBody);
  friend class physics::Body;

  void WhenEnabled() override;
  void WhenDisabled() override;
  void WhenParentChanged() override;
  /// Whether a push can act; if so the body is awake and up to date.
  bool PrepareToPush(Vec3 amount);

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularSpeed = 7.0f;
  bool useGravity = true;
  bool isKinematic = false;
  bool detectCollisions = true;
  Freeze freeze = Freeze::None;
  CollisionDetection detection = CollisionDetection::Continuous;

  std::unique_ptr<physics::Body> body;
};

}  // namespace vp
