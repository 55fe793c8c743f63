#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game/audio/vp_audio_emitter.h"

namespace vp {

class RigidBody;

/// Flies a hover drone by forces: it turns toward its target and pushes along its own facing. The
/// brain sets the target, the movement type, the tolerance and the force limit, and reads the two
/// last-check flags.
class HoverDroneLocomotion final : public Component {
 public:
  enum class MovementType { PositionAndRotation, RotationOnly };

  MovementType currentMovementType = MovementType::PositionAndRotation;
  float maxForce = 90.0f;  ///< Newtons, before `workingForceLerp`.
  float tolerance = 3.0f;  ///< Metres within which it is at its target.

  bool LookingAtTargetLastCheck = false;
  bool AtTargetLastCheck = false;

  /// A fixed point; forgets any followed target.
  void SetTargetWorldSpace(Vec3 position);
  /// Follows `target`, offset by `offset` turned by the target's yaw.
  void SetTargetTransformAndOffset(Ref<Transform> target, Vec3 offset);
  Vec3 GetTargetPosition() const;

  bool AtTarget(Vec3 toTarget) const;
  bool LookingAtTarget(Vec3 toTarget) const;
  float MinDistanceRequiredToRotate(Vec3 toTarget) const;

  float GetWorkingForceLerp() const { return workingForceLerp; }
  /// 0..1: lowers the force, raises the mass, and below 0.35 lets gravity take over.
  void SetWorkingForceLerp(float w);
  /// Goes limp for `duration` scaled seconds, then recovers over one. Ignored while limp.
  void SetRagdoll(float duration);
  void DoReset();

  float GetNormalDrag() const { return 3.95f * workingForceLerp + 0.05f; }
  float GetNormalAngularDrag() const { return 1.45f * workingForceLerp + 0.05f; }
  /// Seconds since the current target was set.
  float GetTimeLookingAtTarget() const;
  float GetRagdollT() const { return ragdollT; }
  Ref<RigidBody> GetRigidBody() const { return rb; }

 private:
  VP_DESCRIBED(HoverDroneLocomotion);

  void WhenWoken() override;
  void AfterFrame() override;
  void WhenDisabled() override;

  void UpdateForces(bool position, bool rotation, Vec3 toTarget);
  void UpdateMovementHum();
  void StopMovementHum();
  void SetDrags(float t);
  Routine C_Ragdoll(float duration);

  float workingForceLerp = 1.0f;
  float counterForce = 0.2f;     // braking against the velocity
  float reductionFactor = 0.9f;  // share of the velocity error turned into force
  Ref<RigidBody> rb;
  float initialRbMass = 1.0f;

  Ref<Transform> targetTransform;
  Vec3 worldSpaceTargetPosition;
  Vec3 targetTransformOffset;
  float ragdollT = 1.0f;  // 1 driven, 0 limp
  float timeNewTarget = 0.0f;

  /// Tests false once the emitter has gone back to its pool.
  VPAudio::HeldEmitter movementLoopEmitter;
  int movementLoopHandle = -1;
  RoutineHandle ragdollRoutine;
};
VP_ENUM(HoverDroneLocomotion::MovementType, PositionAndRotation, RotationOnly);

}  // namespace vp
