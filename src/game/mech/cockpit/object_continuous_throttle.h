#pragma once

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class EnvironmentProperties;
class VPAudioEvent;

/// A lever that the hand turns freely about its x axis. Far enough over, the trigger fires a short
/// boost that pushes the player back and tints the interior's light. It drives nothing by itself.
class ObjectContinuousThrottle final : public VPObjectBehavior {
 public:
  /// 0..1, or 3 during a boost.
  float GetThrottleSpeed() const;
  bool IsBoosting() const { return normalizedBoostAmount > 0.0f; }
  /// How fast a follower of the speed should ease, in 1/s.
  float GetLerpSpeed() const;

  /// Makes it grabbable.
  void Activate();
  /// `DropAndGoToZero`, and nobody can grab it until `Activate`.
  void Reset();
  void DropAndGoToZero();
  /// Leaves the player where the boost had pushed them.
  void CancelBoost();

  void OnAwake(VPObject& object) override;
  void OnGrabInitialize(IGrabber& /*newGrabber*/) override { needsUpdate = true; }
  void OnGrabFixedUpdate() override;

 private:
  VP_DESCRIBED(ObjectContinuousThrottle);

  float GetNormalizedThrottle() const;
  void FollowHand();
  Routine C_Boost();
  void EndBoostEffect();
  void TintLight(EnvironmentProperties& inside) const;

  // Degrees from rest. The dead zone lies at the maximum.
  float throttleMinClamp = 0.0f;
  float throttleMaxClamp = 70.0f;
  float deadZone = 10.0f;
  float pushBack = 0.15f;
  Color boostEnvColor;
  Color boostEnvShadowColor;
  Ref<VPAudioEvent> tic;

  float normalizedBoostAmount = 0.0f;
  float lastHandAngle = 0.0f;
  Vec3 referenceVec;  // its up at rest, in its parent's frame
  Quat startingLocalRot;
  float throttleDegree = 0.0f;
  float totalAngleDelta = 0.0f;  // since the last tick
  bool needsUpdate = false;
  RoutineHandle boostRoutine;
  float boostEnvLerp = 0.0f;
};

}  // namespace vp
