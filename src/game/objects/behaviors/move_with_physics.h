#pragma once

#include "engine/base/enum.h"
#include "engine/math/quat.h"
#include "engine/scene/component.h"

namespace vp {

class RigidBody;

/// Drives a body toward a pose through the physics, so that it still collides and can be pushed.
class MoveWithPhysics final : public Component {
 public:
  enum class ForceOrVel { Force = 0, Velocity = 1, None = 2 };

  Quat desiredRotation;
  Vec3 desiredPosition;  ///< The zero vector stands for the target's position.
  Ref<RigidBody> _rb;
  Ref<Transform> _target;

  ForceOrVel _positionMode = ForceOrVel::Force;
  float _maxForce = 100.0f;  ///< Of the spring and of the damping, each.
  float _counterForce = 0.01f;
  float _reductionFactor = 0.09f;
  float _maxPositionVelocity = 1.0f;

  ForceOrVel _rotationMode = ForceOrVel::Force;
  float rotationStrength = 10.0f;
  float counterRotationStrength = 0.25f;
  /// Less the body's mass, the most that one step changes the angular velocity by.
  float _massCounterForMaxRotPerFrame = 11.0f;

 private:
  VP_DESCRIBED(MoveWithPhysics);

  void EveryPhysicsStep() override;
  void DrivePosition();
  void DriveRotation();
};
VP_ENUM(MoveWithPhysics::ForceOrVel, Force, Velocity, None);

}  // namespace vp
