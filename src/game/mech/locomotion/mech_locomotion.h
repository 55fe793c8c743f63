#pragma once

#include <array>
#include <deque>
#include <optional>

#include "engine/math/curve.h"
#include "engine/physics/collision.h"
#include "engine/scene/layers.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/core/game_layers.h"
#include "game/core/math/vp_transform.h"
#include "game/mech/body_mode.h"
#include "game/shell/restrictions/vp_restrictable_ability.h"

namespace vp {

class AnalogMechThrottle;
class CharacterController;
class MechPulleyObjBehavior;

/// The mech's walking body. The data body drives it by the cockpit's controls; possessed, it
/// follows the player's head. It also poses the interior, which every physics step builds anew from
/// its rest pose: bob, landing dip, tilt, eye height, stumble and step smoothing.
class MechLocomotion final : public Component, public IAbilityRestricter {
 public:
  using MechControl = Event<>;

  /// The snap turn of the possessed mech, which the arms lead.
  class QuickTurner {
   public:
    static constexpr float K_TurnDuration = 0.1f;
    static constexpr float K_TurnDegrees = 45.0f;

    bool IsInProgress() const { return isQuickTurnInProgress; }
    /// `direction` is -1 for left and +1 for right.
    void StartTurn(float direction);
    void TickTurn();
    void Clear();

   private:
    float turnProgressNormalized = 0.0f;  // -1..1
    float shoulderTurnProgressNormalized = 0.0f;
    bool isQuickTurnInProgress = false;
    float turnDir = 1.0f;
  };

  Ref<CharacterController> characterController;
  Ref<RigidBody> scrunchProbe;  ///< Runs ahead while a scrunch carries the mech.

  // Walking and jumping, in m/s. Of the stages only full reverse (0) and full forward (3) count.
  std::array<float, 4> moveSpeedByThrottleStages{-2.5f, 0.0f, 2.5f, 5.0f};
  float boostMoveSpeed = 10.0f;
  std::array<float, 4> jumpForwardSpeedByThrottleStages{-5.0f, 0.0f, 5.0f, 10.0f};
  float boostJumpForwardSpeed = 20.0f;
  float maxRotationSpeedDeg = 700.0f;  ///< Per second and unit of pulley input.
  float jumpUpSpeed = 7.0f;
  Vec2 maxHeadBobDisplacement{0.1f, 0.04f};
  float minHeightOffset = 0.0f;    ///< The lowest local height of the interior root.
  float bobSpeed = 25.0f;          ///< Radians a second.
  float groundingDistance = 0.2f;  ///< The widest gap that is closed by snapping down.
  float fallResetDistance = 20.0f;
  /// Seconds without ground in that distance before the level resets; also the time to full air
  /// tilt.
  float fallResetDelay = 3.0f;
  float jumpBufferWindow = 0.5f;  ///< Seconds for which a jump asked for in the air is kept.
  float coyoteTime = 0.5f;        ///< Seconds after leaving the ground in which it can still jump.

  // Hits.
  float mechMass = 105.0f;
  float minHitVelocityChange = 1.0f;
  float forceDataOnHitThresholdVel = 5.0f;  ///< A harder hit ends possession.
  Curve stumbleVelToFreefallDuration = Curve::EaseInOut(0.0f, 0.0f, 20.0f, 0.6f);
  Curve stumbleVelToTiltAngle = Curve::EaseInOut(0.0f, 0.0f, 20.0f, 40.0f);
  Curve stumbleVelToTiltDuration = Curve::EaseInOut(0.0f, 0.0f, 20.0f, 1.8f);
  Curve stumbleTiltScalarOverTimeSmallHit{{{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}}};
  Curve stumbleTiltScalarOverTimeBigHit = stumbleTiltScalarOverTimeSmallHit;

  // The cockpit in the air and on landing. The curves run over 0..1.
  float maxAirDegs = 35.0f;
  Curve airTiltCurve;
  Curve airRecoverTiltCurve;
  Curve airRecoverBobCurve;
  Curve airRecoverRemainderCurve;  ///< What is left of an earlier landing's dip.
  float airRecoverIntensityExpPower = 0.0f;
  float maxAirRecoveryBobExpPower = 0.0f;
  float minAirRecoverTime = 0.5f;
  float maxAirRecoverTime = 0.5f;
  float smallAirRecoverSpeedMult = 0.9f;
  float largeAirRecoverSpeedMult = 0.5f;
  float minAirRecoverBobAmount = 0.0f;
  float maxAirRecoverBobAmount = 0.0f;
  float landingSpeedMultTiltInfl =
      0.0f;  ///< The share of the tilt, against the dip, in regaining speed.

  // The cockpit on slopes and steps.
  float maxIncDecDegs = 7.5f;
  float incDecMaxMoveSpeed = 0.0f;  ///< Degrees a second; at 0 it never tilts.
  float incDecAdjustEaseSpeed = 1.0f;
  float stepUpRemainderLerpSpeed = 10.0f;

  // Each sound is optional.
  Ref<VPAudioEvent> HeavyLandingImpact;
  Ref<VPAudioEvent> LightLandingImpact;
  float LandingAudioImpactThreshold = 0.0f;
  Ref<VPAudioEvent> StepImpact;
  Ref<VPAudioEvent> JumpLightAudio;
  Ref<VPAudioEvent> JumpHeavyAudio;
  float JumpAudioImpactThreshold = 0.0f;
  Ref<VPAudioEvent> TurnEngineLoop;

  bool shouldDrawDebugShapes = false;  ///< Keeps the trail of `GetFeetPosHistory`.
  float feetPosHistorySampleInterval = 0.1f;
  int feetPosHistoryMaxSamples = 1000;
  /// What the autopilot slows down for and steers round.
  LayerMask AutoPilotMask = LayerMask::Of({GameLayers::kExteriorFixed, GameLayers::kMechWalkable});

  Event<> onLandedEvent;
  Event<float> onJump;             ///< With the intensity, 0..1.
  MechControl onExteriorControll;  ///< Whenever exterior control is set, either way.

  /// Degrees added to the turn of every physics step.
  float TurnOverrideAngles = 0.0f;

  // For others to read.
  float curMoveSpeed = 0.0f;   ///< Negative in reverse; 0 while possessed.
  float LastMoveSpeed = 0.0f;  ///< The same, but 0 after any step that did not walk.
  float CurrentVelocityMag = 0.0f;
  float TurnSpeedAppliedThisFrame = 0.0f;  ///< Degrees, in this physics step.
  bool isJumping = false;
  bool IsStumbling = false;
  bool Airborne = false;
  float ProgressToMaxAir = 0.0f;
  bool RecoveringFromLanding = false;
  float LandingIntensity = 0.0f;
  float LandingRecoveryProgress = 0.0f;
  /// Summed over the physics steps of this frame.
  Vec3 AccumulatedMovingPlatformDelta;
  float AccumulatedMovingPlatformTimeDelta = 0.0f;
  /// The interior's world pose without tilt, bob and landing dip.
  VPTransform motionlessInteriorRoot;

  // Walking, the ground and the interior's pose: mech_locomotion.cpp.

  /// Averaged over about 32 frames.
  Vec3 GetVelocity() const { return _runningVelocity; }
  /// The walking speed that the throttle asks for now.
  float GetMoveSpeed() const;
  bool IsBoosting() const;
  Ref<Collider> GetCurrentGround() const { return currentGround; }
  /// What the mech stands on.
  LayerMask GetGroundMask() const { return defCollisionMask; }
  /// The normal is not used.
  void ManuallySetGround(Ref<Collider> ground, Vec3 groundSpaceNormal);
  void ResetMovingPlatform() { currentGround = nullptr; }
  /// The world pose that the eye's collider should take.
  VPTransform GetDesiredEyeColliderTrans(BodyMode mode) const;
  /// Moves and turns whichever root leads in the present body mode. Nothing blocks the move.
  void ApplyTeleportDelta(Vec3 delta);
  void ApplyYRotationDelta(float yRotAng, bool forceShoulderRotation = false);
  const std::deque<Vec3>& GetFeetPosHistory() const { return feetPosHistory; }

  // Jumping and landing: mech_locomotion_air.cpp.

  /// Jumps if it stands or stood a moment ago, and else on landing, if that comes soon enough.
  void ApplyJumpInput() { ApplyAnalogJumpInput(1.0f); }
  void ApplyAnalogJumpInput(float jumpIntensity);
  /// Intensity 0 gives half of `jumpUpSpeed`.
  void ExecuteJump(float jumpIntensity);
  bool IsAirbone() const { return airborne; }
  Vec3 GetCurrentLandingOffset() const { return currentLandingOffset; }

  // Turning and possession: mech_locomotion_steering.cpp.

  /// Turns by the pulleys, and answers the degrees turned.
  float ManageTurning();
  bool IsQuickTurning() const { return quickTurner.IsInProgress(); }

  // What others do to it: mech_locomotion_influences.cpp.

  /// One object counts once a second. `forceInside` ends possession however weak the hit is.
  void ApplyHit(Ref<SceneObject> other, Vec3 otherVelocity, float otherMass,
                bool forceInside = false);
  void ApplyHitVelocityChange(Ref<SceneObject> other, Vec3 velocityChange,
                              bool forceInside = false);
  float GetCurrentStumbleDuration() const { return stumbleTiltDuration; }
  /// -1 unless it stumbles.
  float GetCurrentStumbleTimeElapsed() const;
  Vec3 GetStumbleVelocity() const { return stumbleVelocity; }
  /// Refuses the body switch in the air and after a hit.
  bool IsPermitted(VPRestrictableAbility ability) const override;

  /// Lets a script move the mech's roots. The short form has the controller off meanwhile.
  void SetIsUnderExteriorControl(bool toValue) { SetIsUnderExteriorControl(toValue, !toValue); }
  void SetIsUnderExteriorControl(bool toValue, bool characterControllerEnabled,
                                 bool turningEnabled = false, bool movingPlatformEnabled = false);
  bool IsUnderExteriorControl() const { return isUnderExteriorControl; }
  bool IsUnderExteriorControlTurningEnabled() const { return isUnderExteriorControlTurningEnabled; }
  /// Puts the throttle to neutral. `fullReset` also forgets the ground and any flight.
  void ForceStop(bool fullReset = false);

  bool IsScrunchRoutineActive() const;
  /// Runs a step of the scrunch under way; true when it takes the place of the rest of the step.
  /// A driver that walks the mech in this component's place, as the flat screen's does, calls it.
  bool StepScrunch();
  void SetScrunchProbeActive(bool active);
  /// Placed `instant`ly, it touches nothing for the next three frames.
  void SetScrunchProbePosition(Vec3 position, bool instant = false);

 private:
  VP_DESCRIBED(MechLocomotion);

  /// The number of frames in the velocity average.
  static constexpr int N = 32;
  static constexpr float kNever = -Math::kInfinity;

  void WhenStarted() override;
  void EveryPhysicsStep() override;
  void AfterFrame() override;
  void WhenControllerHit(const ControllerHit& hit) override;
  void WhenDestroyed() override;

  void StepUnderExteriorControl();
  bool HasSceneSettled();
  void BeginBlendFromTransition();
  void ResetInterior();
  void SampleFeetTrail();
  void StepAsDataBody();
  float GetThrottledSpeed(const std::array<float, 4>& stages, float boostSpeed,
                          float forwardFactor) const;
  void MoveHorizontally(float walkSpeed);
  void SmoothStep(Vec3 intendedStep, Vec3 bottomBefore);
  Quat GetInteriorTilt(float blendProgress);
  void PoseInterior(Quat tilt);
  void AdjustInteriorDefaultHeight(Quat interiorRotation);

  void UpdateGroundedness();
  RayHit FindGround();
  void StandOn(const RayHit& ground);
  void RecordGroundPose();
  void CheckHandleMovingPlatform();

  void StartBufferedJump();
  void ApplyVerticalSpeed();
  void ManageAirFeedback();
  void OnAirborneChanged();
  void TiltInAir(float grace);
  void RecoverFromLanding();
  void ApplyBob(float moveSpeed);
  void ApplyBob(float moveSpeed, float& timer, float& weight, bool clearBob, float bobModifier);
  void ManageInclineDecline();

  float GetPulleyInput() const;
  void UpdateTurnSound(float level);
  void AutoPilot();
  float ChooseAutoPilotSide(float pulleyInput) const;
  void FollowHead();
  void CheckLostGround();

  void StartStumble(Vec3 velocityChange);
  void ManageStumble();
  void WakeScrunchProbe();

  Ref<Transform> motionRoot;
  Ref<Transform> interiorRoot;
  Ref<Collider> eyeCollider;
  Ref<AnalogMechThrottle> throttle;
  Ref<MechPulleyObjBehavior> leftTurningPulley;
  Ref<MechPulleyObjBehavior> rightTurningPulley;
  VPTransform dataModeLocalEyeTrans;
  Quat lookStraightDown;
  Quat lookStraightUp;
  bool setFirstFrame = false;
  int firstFrameActive = 0;
  Vec3 _previousPosition;
  Vec3 _mechVelocityExpMATimesN;
  Vec3 _runningVelocity;
  std::deque<Vec3> feetPosHistory;
  float feetPosHistoryTimer = 0.0f;

  LayerMask defCollisionMask;
  std::array<RayHit, 32> hitAlloc;
  Ref<Collider> currentGround;
  Vec3 currentGroundNormal;
  Vec3 currentGroundTangent;
  Vec3 lastGroundPos;
  Quat lastGroundRot;
  bool wasGroundedAtFrameStart = false;
  bool wasGroundedYet = false;
  float fallResetTimer = 0.0f;

  float verticalSpeed = 0.0f;
  bool airborne = false;
  bool pAirborne = false;
  float timestampAtLastGrounded = kNever;
  float timestampAtLastAirborne = kNever;
  float jumpBufferTimestamp = kNever;
  float jumpBufferIntensity = 1.0f;
  float forwardJumpCollisionTS = -9999.0f;
  Vec3 airborneStateStartLandingOffset;
  Vec3 currentLandingOffset;
  float currentAirTiltDegs = 0.0f;  // every tilt is positive upwards
  float airStartTiltDegs = 0.0f;
  float groundStartTiltDegs = 0.0f;
  float groundStartAirInterp = 0.0f;
  float groundedTiltMult = 1.0f;
  float airRecoverySpeedMult = 1.0f;

  float bobTimer = 0.0f;
  float bobLerp = 0.0f;
  float lastGroundedIncDecTiltDegs = 0.0f;
  float currentIncDecTiltDegs = 0.0f;
  Vec3 stepUpRemainder;
  std::optional<float> smoothedCamHeight;
  float easeSpeed = 4.0f;
  // After a body switch or a scrunch, tilt comes back only as the player works the controls.
  bool wasTransitioning = false;
  bool blendFromTransition = false;
  float remainingTransitionBlend = 0.0f;
  bool wasScrunching = false;
  bool blendFromScrunch = false;
  float remainingScrunchBlend = 0.0f;
  int lastScrunchBudInstantSetFrameCount = 0;

  QuickTurner quickTurner;
  VPAudio::HeldEmitter turnLoopEmitter;
  RayHit leftWhisker;
  RayHit centerWhisker;
  RayHit rightWhisker;
  int hitInt = 0;  // up for each step with a wall ahead, down for each without
  float autoAimTurnAddition = 0.0f;
  float autoAimSpeedMultiplier = 1.0f;

  Ref<SceneObject> lastMechHitter;
  float lastHitTimestamp = 0.0f;
  Vec3 stumbleVelocity;
  Vec3 stumbleTiltAxis;
  float stumbleMaxHeadTiltDegrees = 0.0f;
  Curve stumbleTiltCurve;
  float stumbleTiltDuration = 0.0f;
  float stumbleFreefallDuration = 0.0f;

  bool isUnderExteriorControl = false;
  bool isUnderExteriorControlTurningEnabled = false;
  bool isUnderExteriorControlMovingPlatformEnabled = false;
};

}  // namespace vp
