#pragma once

#include "engine/math/curve.h"
#include "game/npc/locomotion/npc_locomotion.h"

namespace vp {

class ConfigurableJoint;
class RigidBody;
class VPAudioEvent;

/// Daverud's gait: the lower neck bobs and extends, the cane sways in time with his steps, the hips
/// lag behind the body, and the torso turns toward what he looks at, sooner when the look target
/// has stayed put for a while.
class DaverudNpcLocomotion final : public NpcLocomotion {
 public:
  enum class LookWhileMoveBehavior { LookInMotionDir, Strafe };

  /// Hands the target to the attention controller, then takes its position as the new anchor of
  /// the stability check at once.
  void SetLookTarget(VPSpatialTarget target, bool isFleeting, float fleetingDuration);
  /// While the player walks about as the data body, not while the mech is possessed.
  bool IsInDataBodyMode() const;
  Vec3 GetLookerOrigin() const;
  /// Walking on the navigation mesh in Strafe with a look target.
  bool IsStrafing() const;
  /// In the front half-space of the upper neck.
  bool IsObjectInFov(Vec3 objectPosition) const;

  void TickRotateHipsInWorldDir(Vec3 targetDir);
  /// Unless forced, checks at most every `k_stabilityCheckInterval`.
  void TickLookAtStabilityDetection(Vec3 lookAtPosition, bool shouldForceCheck);
  void TickWalkWithVel(Vec3 velocity, bool faceWalkDir) override;
  void TickLookAt() override;

  Ref<ConfigurableJoint> turtleNeckJoint;  ///< The lower neck, which extends along its z axis.
  Ref<RigidBody> turtleNeckAnchor;
  Ref<ConfigurableJoint> owlNeckJoint;  ///< The upper neck, which aims the head.
  Ref<RigidBody> owlNeckAnchor;         ///< Where he looks from.
  LookWhileMoveBehavior lookWhileMoveBehavior = LookWhileMoveBehavior::LookInMotionDir;
  bool isInTorsoTurningState = false;

 protected:
  void WhenWoken() override;
  void EveryFrame() override;

 private:
  VP_DESCRIBED(DaverudNpcLocomotion);

  static constexpr float k_stabilityCheckInterval = 0.15f;  // game seconds
  static constexpr float k_stabilityRadius = 0.175f;  // metres the look may move and count as still
  static constexpr float k_stableTimeForFullTurn = 3.5f;  // seconds
  static constexpr float k_minStableTurnAngle = 5.0f;     // degrees
  static constexpr float k_neckGrowthPerFrame = 1.25f;

  void ExtendNeck();
  void RestNecks();
  void AimNeck(ConfigurableJoint& joint, const RigidBody& anchor, Vec3 lookPosition);
  void SwayCane(float phase);
  void BobNeck();
  Vec3 GetFlatForward() const;

  Ref<Transform> caneMotionRoot;
  Ref<Transform> waistTrans;
  float yawDeltaForStartTurningTorso = 45.0f;  // degrees
  float yawDeltaForStopTurningTorso = 10.0f;   // degrees
  float durationToExitTorsoTurningState = 0.1f;
  float turtleJointBobMagnitude = 0.05f;  // metres
  float turtleBobWavelength = 0.2f;       // seconds
  float defaultTurtleZExtensionPercent = 0.25f;
  float waistLagLerpMultiplier = 13.0f;
  float caneOscillationDuration = 0.5f;  // seconds per step cycle
  Curve caneZOscillation;
  Curve caneYOscillation;
  Vec2 translationOscillationMagnitude{0.1f, 0.05f};  // metres forward and up
  Curve caneTiltOscillation;
  Curve caneSpeedMultiplierOscillation;
  float tiltOscillationMagnitude = 15.0f;  // degrees
  Ref<VPAudioEvent> caneTapSFX;
  Ref<VPAudioEvent> movementSFX;

  float motionTicker = 0.0f;
  float turtleZExtensionPercent = 0.0f;
  Vec3 turtleAnchorOriginalLocalPos;
  Quat turtleStartLocalRot;
  Quat owlStartLocalRot;
  float nextSoundTs = 1.0f;
  float previousCaneOscillationT = 0.0f;
  float timerToExitTorsoTurningState = 0.0f;
  Vec3 lookStabilityAnchor;
  float lookTargetStabilityTimer = 0.0f;
  float lastLookStabilityCheckTimestamp = 0.0f;
  Vec3 waistWorldFlatForward;
  Vec3 caneOriginalLocalPos;
};
VP_ENUM(DaverudNpcLocomotion::LookWhileMoveBehavior, LookInMotionDir, Strafe);

}  // namespace vp
