#pragma once

#include "engine/base/enum.h"
#include "engine/scene/transform.h"

namespace vp {

class RigidBody;

/// Drives a rigid body after a transform in every physics step.
class TransformTargetRocket final : public Component {
 public:
  enum class ForceOrVel { Force, Velocity, None, ForceMassIndependent, Snap };

  Ref<RigidBody> GetRigidbody() const { return _rb; }
  void Warp(Vec3 position, bool killAllMotion);

  Ref<Transform> _target;
  ForceOrVel _positionMode = ForceOrVel::Force;
  ForceOrVel _rotationMode = ForceOrVel::Force;

 private:
  VP_DESCRIBED(TransformTargetRocket);

  void EveryPhysicsStep() override;
  void DrivePosition();
  void DriveRotation();

  Ref<RigidBody> _rb;
  float _maxForce = 100.0f;  // of the steering, not of the damping
  float _counterForce = 0.01f;
  float _reductionFactor = 0.09f;
  float _maxPositionVelocity = 1.0f;
  float rotationStrength = 10.0f;
  float counterRotationStrength = 0.25f;
  float _massCounterForMaxRotPerFrame = 11.0f;  // less the mass: the most spin gained in a step
};
VP_ENUM(TransformTargetRocket::ForceOrVel, Force, Velocity, None, ForceMassIndependent, Snap);

}  // namespace vp
