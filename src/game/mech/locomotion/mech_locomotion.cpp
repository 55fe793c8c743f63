/*
 * Moves the mech through its character controller in each physics step, then poses the cockpit
 * inside it, so that tilt and step smoothing do not move the mech itself. EveryPhysicsStep first
 * handles the states that take over: exterior control, an unsettled scene, a body transition and a
 * scrunch. Only then does it follow the player's head or run StepAsDataBody, depending on the body
 * mode. StepAsDataBody moves and turns before it poses the interior, because the pose uses what
 * the movement left in members such as stepUpRemainder. AfterFrame derives a smoothed velocity
 * from the positions that result.
 */
#include "game/mech/locomotion/mech_locomotion.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/body/roro_3rd_person_body_controller.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/controls/pinball_plunger.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_root_settings.h"
#include "game/shell/time/vp_time_info.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {
namespace {

constexpr int kSettleFrames = 2;
/// Seconds for which a jump does not push on against a wall that it touched.
constexpr float kWallContactPause = 0.25f;
constexpr float kMaxTiltDegrees = 85.0f;
constexpr float kMaxHeightEaseSpeed = 4.0f;
constexpr float kHeightEaseGain = 0.3f;
constexpr float kShortestFrame = 0.0001f;

BaseMindBodyTransitioner& GetTransitioner() { return *VPGlobals::GetMech()->transitioner; }

}  // namespace

VP_DESCRIBE(MechLocomotion, Component) {
  VP_FIELDS(characterController, scrunchProbe, moveSpeedByThrottleStages, boostMoveSpeed,
            jumpForwardSpeedByThrottleStages, boostJumpForwardSpeed, maxRotationSpeedDeg,
            jumpUpSpeed, maxHeadBobDisplacement, minHeightOffset, bobSpeed, groundingDistance,
            fallResetDistance, fallResetDelay, jumpBufferWindow, coyoteTime, curMoveSpeed);
  VP_FIELDS(mechMass, minHitVelocityChange, forceDataOnHitThresholdVel,
            stumbleVelToFreefallDuration, stumbleVelToTiltAngle, stumbleVelToTiltDuration,
            stumbleTiltScalarOverTimeSmallHit, stumbleTiltScalarOverTimeBigHit);
  VP_FIELDS(maxAirDegs, airTiltCurve, airRecoverTiltCurve, airRecoverBobCurve,
            airRecoverRemainderCurve, airRecoverIntensityExpPower, maxAirRecoveryBobExpPower,
            minAirRecoverTime, maxAirRecoverTime, smallAirRecoverSpeedMult,
            largeAirRecoverSpeedMult, minAirRecoverBobAmount, maxAirRecoverBobAmount,
            landingSpeedMultTiltInfl);
  VP_FIELDS(maxIncDecDegs, incDecMaxMoveSpeed, incDecAdjustEaseSpeed, stepUpRemainderLerpSpeed);
  VP_FIELDS(HeavyLandingImpact, LightLandingImpact, LandingAudioImpactThreshold, StepImpact,
            JumpLightAudio, JumpHeavyAudio, JumpAudioImpactThreshold, TurnEngineLoop);
  VP_FIELDS(shouldDrawDebugShapes, feetPosHistorySampleInterval, feetPosHistoryMaxSamples,
            AutoPilotMask, onLandedEvent);
  VP_OPERATIONS(ApplyJumpInput, ApplyAnalogJumpInput, ExecuteJump, ForceStop, ResetMovingPlatform);
  VP_OPERATION_AS("ForceStop", [](MechLocomotion& self) { self.ForceStop(); });
  VP_OPERATION_AS("SetIsUnderExteriorControl",
                  [](MechLocomotion& self, bool on) { self.SetIsUnderExteriorControl(on); });
  VP_READOUT("speed", self.GetVelocity().Length());
  VP_READOUT("isJumping", self.isJumping);
  VP_READOUT("isAirborne", self.Airborne);
}

void MechLocomotion::WhenStarted() {
  defCollisionMask = ZoExtensions::GetCollisionMask(*characterController->GetSceneObject());
  ZoExtensions::SetLayerRecursively(scrunchProbe->GetSceneObject(), GameLayers::kNoCollision);

  const VPMech& mech = *VPGlobals::GetMech();
  const MechControlCenter& controls = *mech.controlCenter;
  motionRoot = mech.motionRoot;
  interiorRoot = mech.interiorRoot;
  eyeCollider = mech.eyeHitDetector;
  throttle = controls.Throttle;
  leftTurningPulley = controls.Pulleys.at(0);
  rightTurningPulley = controls.Pulleys.at(1);
  for (const Ref<PinballPlunger> plunger : controls.JumpPlungers) {
    if (plunger->AnalogMode) {
      plunger->OnAnalogPlunge.Add(*this, &MechLocomotion::ApplyAnalogJumpInput);
    } else {
      plunger->OnPlunge.Add(*this, &MechLocomotion::ApplyJumpInput);
    }
  }

  // The second argument makes both of these a pure pitch of 90 degrees: looking down, the old up
  // axis points forward, and looking up, it points back. GetInteriorTilt can thus turn towards
  // them without any roll.
  lookStraightDown = Quat::LookRotation(Vec3::Down(), Vec3::Forward());
  lookStraightUp = Quat::LookRotation(Vec3::Up(), Vec3::Back());
  // Kept relative to the parent, so that GetDesiredEyeColliderTrans can work out the resting place
  // again wherever the mech has gone.
  dataModeLocalEyeTrans = VPTransform::FromLocalValues(*eyeCollider->GetTransform());
  // Without this, the first AfterFrame would count the way from the default position as one
  // frame's travel.
  _previousPosition = motionRoot->GetPosition();
  VPAbilityPermission::Instance().AddRestricter(this);
}

// Paired with AddRestricter in WhenStarted, so that the shared permission object is not left with
// a destroyed component.
void MechLocomotion::WhenDestroyed() { VPAbilityPermission::Instance().RemoveRestricter(this); }

void MechLocomotion::EveryPhysicsStep() {
  // One frame can hold several physics steps. The platform's movement adds up over them and starts
  // anew with the first.
  if (VPTimeInfo::I->FixedUpdateIteration == 0) {
    AccumulatedMovingPlatformDelta = Vec3::Zero();
    AccumulatedMovingPlatformTimeDelta = 0.0f;
  }
  TurnSpeedAppliedThisFrame = 0.0f;
  LastMoveSpeed = 0.0f;

  if (isUnderExteriorControl) {
    StepUnderExteriorControl();
    return;
  }
  if (!HasSceneSettled()) return;
  if (VPGlobals::IsPlayingBodyTransition()) {
    // A platform still carries the mech during a transition, though nothing else here moves it.
    // The flag makes the first step afterwards start the blend.
    CheckHandleMovingPlatform();
    wasTransitioning = true;
    return;
  }
  if (std::exchange(wasTransitioning, false)) BeginBlendFromTransition();

  wasGroundedAtFrameStart = characterController->IsGrounded();
  wasGroundedYet |= wasGroundedAtFrameStart;
  CheckHandleMovingPlatform();
  if (IsScrunchRoutineActive() && StepScrunch()) return;

  ResetInterior();
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
    FollowHead();
    curMoveSpeed = 0.0f;
  } else {
    quickTurner.Clear();
    StepAsDataBody();
  }
  if (shouldDrawDebugShapes) SampleFeetTrail();
  CurrentVelocityMag = characterController->GetVelocity().Length();
}

void MechLocomotion::AfterFrame() {
  const bool recentlyScrunching =
      ScrunchManager::instance && ScrunchManager::instance->IsRecentlyScrunching();
  const Vec3 position = motionRoot->GetPosition();
  // While a scrunch is recent, both velocity values are held at zero, so its movement does not
  // show up as speed.
  if (recentlyScrunching) {
    WakeScrunchProbe();
    _mechVelocityExpMATimesN = Vec3::Zero();
    _runningVelocity = Vec3::Zero();
  } else if (Time::Delta() > kShortestFrame) {
    // Frames of 0.0001 s or less do not get here, since dividing by so short a time would give
    // huge speeds; the average then stays as it was.
    const Vec3 velocity = (position - _previousPosition) / Time::Delta();
    // The sum stands for the average times the divisor, so each frame takes out one share and adds
    // the new velocity. With a divisor of 10 and a sum of 20, a velocity of 4 gives 20 + 4 - 2 =
    // 22, which moves the average from 2 to 2.2.
    _mechVelocityExpMATimesN += velocity - _mechVelocityExpMATimesN / N;
    _runningVelocity = _mechVelocityExpMATimesN / N;
  }
  _previousPosition = position;
}

void MechLocomotion::StepUnderExteriorControl() {
  if (isUnderExteriorControlTurningEnabled) ManageTurning();
  if (isUnderExteriorControlMovingPlatformEnabled) CheckHandleMovingPlatform();
  IsStumbling = false;
  stumbleVelocity = Vec3::Zero();
  motionlessInteriorRoot = *interiorRoot;
}

bool MechLocomotion::HasSceneSettled() {
  // The exchange records the frame of the first call only. If that is frame 100, the answer is
  // false until frame 102.
  if (!std::exchange(setFirstFrame, true)) firstFrameActive = Time::FrameCount();
  return Time::FrameCount() >= firstFrameActive + kSettleFrames;
}

void MechLocomotion::BeginBlendFromTransition() {
  // Air time and landing offsets from before the transition are dropped, so they cannot act on the
  // new state. A remaining blend of 1 means that GetInteriorTilt shows almost no tilt at first.
  timestampAtLastAirborne = kNever;
  currentLandingOffset = Vec3::Zero();
  airborneStateStartLandingOffset = Vec3::Zero();
  blendFromTransition = true;
  remainingTransitionBlend = 1.0f;
}

void MechLocomotion::ResetInterior() {
  // Takes off the last step's tilt and offsets, so that this step builds them from the rest pose
  // instead of adding to them.
  interiorRoot->SetLocalPose(GetTransitioner().GetLastMechInteriorLocalPos(), Quat::Identity());
  motionlessInteriorRoot = *interiorRoot;
}

void MechLocomotion::SampleFeetTrail() {
  feetPosHistoryTimer += Time::Delta();
  if (feetPosHistoryTimer < feetPosHistorySampleInterval) return;
  feetPosHistoryTimer = 0.0f;
  feetPosHistory.push_back(motionRoot->GetPosition());
  if (std::ssize(feetPosHistory) > feetPosHistoryMaxSamples) feetPosHistory.pop_front();
}

void MechLocomotion::StepAsDataBody() {
  if (wasGroundedYet && wasGroundedAtFrameStart) timestampAtLastGrounded = Time::Now();
  AutoPilot();
  StartBufferedJump();

  LastMoveSpeed = GetMoveSpeed();
  MoveHorizontally(LastMoveSpeed);
  ApplyVerticalSpeed();
  ApplyBob(LastMoveSpeed);
  curMoveSpeed = LastMoveSpeed;

  // The blends advance with the player's own input, not with time alone: turning or throttle runs
  // them down, and standing still holds them. With no turn and one throttle value at 1.0, a blend
  // of 1 lasts one second.
  const float turned = Math::Abs(ManageTurning());
  const float blendProgress =
      (turned + throttle->ForwardControlInterp + throttle->ReverseControlInterp) * Time::Delta();
  if (blendFromScrunch) {
    remainingScrunchBlend -= blendProgress;
    blendFromScrunch = remainingScrunchBlend > 0.0f;
  }

  UpdateGroundedness();
  ManageAirFeedback();
  ManageInclineDecline();
  PoseInterior(GetInteriorTilt(blendProgress));
}

bool MechLocomotion::IsBoosting() const { return throttle && throttle->IsBoosting; }

float MechLocomotion::GetMoveSpeed() const {
  return GetThrottledSpeed(moveSpeedByThrottleStages, boostMoveSpeed, autoAimSpeedMultiplier);
}

float MechLocomotion::GetThrottledSpeed(const std::array<float, 4>& stages, float boostSpeed,
                                        float forwardFactor) const {
  if (!throttle) return 0.0f;  // asked before it has started
  // The last stage is the full forward speed and the first is the one for reversing. With a last
  // stage of 8, a ForwardControlInterp of 0.5 and a factor of 1, this gives 4. A boost replaces
  // the value whatever the throttle's position.
  float speed = stages.back() * throttle->ForwardControlInterp * forwardFactor;
  if (throttle->IsBoosting) {
    speed = boostSpeed;
  } else if (throttle->IsReversing) {
    speed = stages.front() * throttle->ReverseControlInterp;
  }
  // Both multipliers apply to boosting and reversing as well.
  return speed * airRecoverySpeedMult * VPSceneRootSettings::MechMovementSpeedMult;
}

void MechLocomotion::MoveHorizontally(float walkSpeed) {
  // Has to be read before any Move, because SmoothStep compares it with the bottom afterwards.
  const Vec3 bottomBefore = ZoExtensions::GetBotttom(*characterController);
  const Vec3 ahead = motionRoot->GetForward() * Time::Delta();
  Vec3 step;
  if (isJumping) {
    step = ahead * GetThrottledSpeed(jumpForwardSpeedByThrottleStages, boostJumpForwardSpeed, 1.0f);
    if (Time::Now() - forwardJumpCollisionTS > kWallContactPause) characterController->Move(step);
  } else {
    step = ahead * walkSpeed;
    // A stumble pushes the mech only in this branch, so not during a jump, and does so even with
    // the throttle at rest.
    if (!ZoExtensions::IsZeroLength(stumbleVelocity)) step += stumbleVelocity * Time::Delta();
    if (!ZoExtensions::IsZeroLength(step)) characterController->Move(step);
  }
  SmoothStep(step, bottomBefore);
}

/// Whatever the controller rose or sank unasked, the cockpit catches up with gradually.
void MechLocomotion::SmoothStep(Vec3 intendedStep, Vec3 bottomBefore) {
  const Vec3 moved = ZoExtensions::GetBotttom(*characterController) - bottomBefore;
  // Only the vertical part is kept. If the controller lifts a level step by 0.3 m onto a ledge,
  // this adds -0.3, which holds the cockpit back at its old height until PoseInterior has eased
  // the rest away.
  stepUpRemainder += Project(intendedStep - moved, Vec3::Up());
}

Quat MechLocomotion::GetInteriorTilt(float blendProgress) {
  // The two tilts add up with their signs: 20 from a slope and -30 from the air give -10, which is
  // 10 degrees downwards.
  const float tilt = currentIncDecTiltDegs + currentAirTiltDegs;
  float degrees = Math::Min(Math::Abs(tilt), kMaxTiltDegrees);
  if (blendFromTransition) {
    remainingTransitionBlend -= blendProgress;
    // The tilt fades in as the blend runs out: with 0.75 remaining, a tilt of 40 degrees shows as
    // 10.
    degrees *= 1.0f - Math::Clamp01(remainingTransitionBlend);
    blendFromTransition = remainingTransitionBlend >= 0.0f;
  }
  return RotateTowards(Quat::Identity(), tilt < 0.0f ? lookStraightDown : lookStraightUp, degrees);
}

void MechLocomotion::PoseInterior(Quat tilt) {
  const Vec3 rest = GetTransitioner().GetLastMechInteriorLocalPos();
  // Reduced motion drops the tilt and whatever has shifted the interior since ResetInterior. The
  // height, stumble and step corrections below still apply.
  if (Duzu9000::i && Duzu9000::i->IsReducedMotion()) {
    interiorRoot->SetLocalPosition(rest);
    tilt = Quat::Identity();
  }
  interiorRoot->SetLocalRotation(tilt);
  // Taken before the corrections below, so that they can be told apart from the tilt at the end.
  const VPTransform swaying = *interiorRoot;

  AdjustInteriorDefaultHeight(tilt);
  ManageStumble();
  // The whole remainder is applied before it shrinks, so a sudden rise is countered in the same
  // physics step.
  interiorRoot->SetLocalPosition(interiorRoot->GetLocalPosition() + stepUpRemainder);
  stepUpRemainder = Lerp(stepUpRemainder, Vec3::Zero(), Time::Delta() * stepUpRemainderLerpSpeed);

  const VPTransform atRest(motionRoot->TransformPoint(rest), motionRoot->GetRotation());
  // The difference is what the height, stumble and step corrections changed. Added to the rest
  // pose, it gives a root that follows them but leaves out the tilt.
  motionlessInteriorRoot = (VPTransform(*interiorRoot) - swaying) + atRest;
}

/// Keeps the data body's eye where the eye would be if the player possessed the mech.
void MechLocomotion::AdjustInteriorDefaultHeight(Quat interiorRotation) {
  // Outside the control area the speed is zero, which freezes the smoothed height, so moving about
  // elsewhere does not shift the cockpit. Inside, it grows by 0.3 a second and reaches 4 after
  // about 13 seconds, so that entering causes no jolt.
  easeSpeed = MechControlCenter::IsPlayerInControlArea
                  ? Math::Min(easeSpeed + kHeightEaseGain * Time::Delta(), kMaxHeightEaseSpeed)
                  : 0.0f;
  const float tracked = VPGlobals::GetCameraAccess().GetCameraHeight();
  // The first call has no smoothed height yet and starts from the tracked one, instead of easing
  // up from zero.
  smoothedCamHeight =
      Math::Lerp(smoothedCamHeight.value_or(tracked), tracked, Time::Delta() * easeSpeed);
  const Roro3rdPersonBodyController& body = *VPGlobals::GetMech()->thirdPersonBodyController;
  const float height =
      Math::Lerp(*smoothedCamHeight, body.ThirdPersonHeight, body.FirstToThirdPersonBlend);

  BaseMindBodyTransitioner& transitioner = GetTransitioner();
  const Vec3 oldBase = transitioner.GetLastMechInteriorLocalPos();
  const Vec3 eye = transitioner.GetDataBodyDefaultStartTrans()->GetPosition() + Vec3::Up() * height;
  const Vec3 eyeOnMech = interiorRotation * eye * interiorRoot->GetLocalScale().x + oldBase;
  // This is a world height, and rise is how far the eye falls short of it: an eye at 29.8 with
  // 30.0 wanted gives 0.2.
  const float wanted =
      motionRoot->GetPosition().y + height * transitioner.GetPlayerScaleAsPossessedMech();
  const float rise = wanted - motionRoot->TransformPoint(eyeOnMech).y;

  // As a vector, so that the rounding of far-off world positions cannot add up in the base.
  const Vec3 shift = motionRoot->InverseTransformVector(Vec3::Up() * rise);
  // The stored base moves along with the current position. Otherwise the next ResetInterior would
  // undo the correction, and it would have to be made again in full.
  transitioner.SetLastMechInteriorLocalPos(oldBase + shift);
  const Vec3 position = interiorRoot->GetLocalPosition() + shift;
  interiorRoot->SetLocalPosition(position.WithY(Math::Max(position.y, minHeightOffset)));
}

VPTransform MechLocomotion::GetDesiredEyeColliderTrans(BodyMode mode) const {
  if (mode == BodyMode::Data) {
    const Transform& eye = *VPGlobals::GetMech()->eyeHitDetector->GetTransform();
    return dataModeLocalEyeTrans.localToGlobal(*eye.GetParent());
  }
  // As the mech, the eye goes with the camera, set forward by the local z that it had at the
  // start.
  VPTransform pose = *VPGlobals::GetCameraAccess().GetMainCameraTransform();
  pose.position += pose.GetForward() * dataModeLocalEyeTrans.position.z;
  return pose;
}

}  // namespace vp
