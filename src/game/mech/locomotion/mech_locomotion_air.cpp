/*
 * Turns jump requests into vertical speed and time without ground into the cockpit's tilt, landing
 * dip and slowdown; walking bob and slope tilt are added here too. The last airborne step leaves
 * its progress and time behind, and these set how deep and how long the landing recovery is.
 * ManageInclineDecline reads the airborne flag and tilt multiplier that ManageAirFeedback sets, so
 * if run first it would use those of the step before. Bob and dip are added to the interior's
 * local position, which would drift if it were not rebuilt each step.
 */
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/interpolation.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/scenes/vp_scene_root_settings.h"

namespace vp {
namespace {

constexpr float kWeakestJump = 0.5f;
constexpr float kSlowestVerticalMove = 0.001f;
/// Stepping off a kerb is no flight: that takes more than this many physics steps without ground.
constexpr float kGraceSteps = 3.0f;
constexpr float kAirBlendRate = 4.0f;
/// An earlier landing's dip fades this much faster than the air tilt grows.
constexpr float kDipFadeRate = 10.0f;
constexpr float kFullBobSpeed = 4.0f;
constexpr float kBoostBobModifier = 1.5f;

void Play(Ref<VPAudioEvent> sound) {
  if (sound) sound->PlayOnSelf();
}

float EaseOut(float t, float power) {
  return ZoUtil::EaseExp(t, ZoUtil::EasingFunctions::EaseOut, power);
}

}  // namespace

void MechLocomotion::ApplyAnalogJumpInput(float jumpIntensity) {
  // The isJumping test keeps the grace period for walking off an edge; without it a second press
  // early in a jump would jump again in mid-air.
  const bool justLeftGround = !isJumping && Time::Now() - timestampAtLastGrounded < coyoteTime;
  if (characterController->IsGrounded() || justLeftGround) {
    ExecuteJump(jumpIntensity);
    return;
  }
  jumpBufferTimestamp = Time::Now();
  jumpBufferIntensity = jumpIntensity;
}

void MechLocomotion::StartBufferedJump() {
  if (!characterController->IsGrounded()) return;
  // With no request stored the timestamp is minus infinity, so the difference is infinite and this
  // returns.
  if (Time::Now() - jumpBufferTimestamp >= jumpBufferWindow) return;
  // Cleared before jumping, so one press gives one jump.
  jumpBufferTimestamp = kNever;
  ExecuteJump(jumpBufferIntensity);
}

void MechLocomotion::ExecuteJump(float jumpIntensity) {
  isJumping = true;
  // Replaces any falling speed instead of adding to it, so a late jump off an edge rises as fast
  // as one from the ground. Intensity 0.5 gives 0.75 * 7 = 5.25 m/s by default.
  verticalSpeed = Math::Lerp(kWeakestJump, 1.0f, jumpIntensity) * jumpUpSpeed;
  Play(jumpIntensity > JumpAudioImpactThreshold ? JumpHeavyAudio : JumpLightAudio);
  onJump.Raise(jumpIntensity);
}

void MechLocomotion::WhenControllerHit(const ControllerHit& hit) {
  const int layer = hit.collider->GetSceneObject()->GetLayer();
  if (layer != GameLayers::kExteriorFixed && layer != GameLayers::kMechWalkable) return;
  const ControllerContacts contacts = characterController->GetContacts();
  // Only a pure side contact counts; touching a floor or ceiling at the same moment leaves the
  // timestamp alone.
  if (contacts.sides && !contacts.above && !contacts.below) forwardJumpCollisionTS = Time::Now();
}

void MechLocomotion::ApplyVerticalSpeed() {
  // No gravity builds up while the mech stands with ground below. The timer test adds it again
  // when the controller reports contact but the ground probe finds nothing.
  if (!wasGroundedAtFrameStart || fallResetTimer > 0.0f) {
    verticalSpeed += Physics::GetGravity().y * Time::Delta();
  }
  if (Math::Abs(verticalSpeed) >= kSlowestVerticalMove) {
    characterController->Move(Vec3::Up() * verticalSpeed * Time::Delta());
  }
  // Checked after the move, so a jump's own upward move can lift the mech off before speed and
  // isJumping are cleared.
  if (characterController->IsGrounded()) {
    verticalSpeed = 0.0f;
    isJumping = false;
  }
}

void MechLocomotion::ManageAirFeedback() {
  if (!wasGroundedYet) return;
  const float grace = kGraceSteps * Time::Delta();
  // The flight starts only after the grace, but once started it lasts until the controller is
  // grounded. With steps of 0.02 s the grace is 0.06 s.
  airborne =
      !wasGroundedAtFrameStart && (airborne || Time::Now() - timestampAtLastGrounded > grace);
  // Full slope tilt and walking speed are the defaults; the flight and recovery branches below
  // overwrite them for this step.
  groundedTiltMult = 1.0f;
  airRecoverySpeedMult = 1.0f;
  if (airborne != pAirborne) OnAirborneChanged();

  Airborne = airborne;
  if (airborne) {
    TiltInAir(grace);
  } else {
    ProgressToMaxAir = 0.0f;
    // The window uses the longest recovery time, so a shorter recovery ends inside it and holds
    // its final pose. Before any flight the timestamp is minus infinity and this is false.
    RecoveringFromLanding = Time::Now() < timestampAtLastAirborne + grace + maxAirRecoverTime;
    if (RecoveringFromLanding) {
      RecoverFromLanding();
    } else {
      LandingIntensity = 0.0f;
      LandingRecoveryProgress = 0.0f;
      currentLandingOffset = Vec3::Zero();
      airborneStateStartLandingOffset = Vec3::Zero();
    }
  }
  interiorRoot->SetLocalPosition(interiorRoot->GetLocalPosition() + currentLandingOffset);
  pAirborne = airborne;
}

void MechLocomotion::OnAirborneChanged() {
  // Taken on both changes, so a dip still under way is faded out from where it stands and the
  // cockpit does not jump.
  airborneStateStartLandingOffset = currentLandingOffset;
  if (airborne) {
    // The slope tilt is folded in because ManageInclineDecline drops it to 0 in the air; otherwise
    // the cockpit would snap level at take-off.
    airStartTiltDegs = currentAirTiltDegs + currentIncDecTiltDegs;
    return;
  }
  groundStartTiltDegs = currentAirTiltDegs;
  Play(groundStartAirInterp > LandingAudioImpactThreshold ? HeavyLandingImpact
                                                          : LightLandingImpact);
}

void MechLocomotion::TiltInAir(float grace) {
  remainingTransitionBlend -= kAirBlendRate * Time::Delta();
  timestampAtLastAirborne = Time::Now();
  // Runs from 0 at the end of the grace to 1 after fallResetDelay. With the default 3 s, 1.5 s of
  // flight beyond the grace gives 0.5, and an old dip is gone at 0.1, after 0.3 s.
  const float t = Math::Clamp01((Time::Now() - (timestampAtLastGrounded + grace)) / fallResetDelay);
  ProgressToMaxAir = airTiltCurve.Evaluate(t);
  currentAirTiltDegs = Math::Lerp(airStartTiltDegs, -maxAirDegs, ProgressToMaxAir);
  // Kept for the landing, which derives its sound and intensity from the last airborne value.
  groundStartAirInterp = ProgressToMaxAir;
  groundedTiltMult = 0.0f;
  currentLandingOffset = airborneStateStartLandingOffset * (1.0f - Math::Clamp01(kDipFadeRate * t));
}

void MechLocomotion::RecoverFromLanding() {
  const float intensity = EaseOut(groundStartAirInterp, airRecoverIntensityExpPower);
  const float duration = Math::Lerp(minAirRecoverTime, maxAirRecoverTime, intensity);
  const float t =
      duration > 0.0f ? Math::Clamp01((Time::Now() - timestampAtLastAirborne) / duration) : 1.0f;
  const float levelled = airRecoverTiltCurve.Evaluate(t);
  currentAirTiltDegs = Math::Lerp(groundStartTiltDegs, 0.0f, levelled);
  // The same curve takes the air tilt out and brings the slope tilt in, so the two cross over.
  groundedTiltMult = levelled;

  const float power = Math::Lerp(1.0f, maxAirRecoveryBobExpPower, intensity);
  const float dip = EaseOut(airRecoverBobCurve.Evaluate(t), power);
  const float depth = Math::Lerp(minAirRecoverBobAmount, maxAirRecoverBobAmount, intensity);
  currentLandingOffset =
      airborneStateStartLandingOffset * EaseOut(airRecoverRemainderCurve.Evaluate(t), power);
  // A leftover dip already deeper than this landing's depth only fades; clamping it to -depth
  // would jerk the cockpit up. Otherwise the two add up to that limit: with depth 0.1, a remainder
  // of -0.04 and a new dip of 0.08 stop at -0.1.
  if (airborneStateStartLandingOffset.y >= -depth) {
    currentLandingOffset.y = Math::Max(currentLandingOffset.y - dip * depth, -depth);
  }

  const float slowest = Math::Lerp(smallAirRecoverSpeedMult, largeAirRecoverSpeedMult, intensity);
  // At influence 0 speed returns as the dip does, at 1 as the tilt levels. For a weakest landing
  // with a dip of 0.5 and influence 0, the multiplier is halfway from 0.9 to 1, so 0.95.
  const float regained = Math::LerpUnclamped(1.0f - dip, levelled, landingSpeedMultTiltInfl);
  airRecoverySpeedMult = Math::Lerp(slowest, 1.0f, regained);
  LandingIntensity = intensity;
  LandingRecoveryProgress = t;
}

void MechLocomotion::ApplyBob(float moveSpeed) {
  ApplyBob(moveSpeed, bobTimer, bobLerp, isJumping || !wasGroundedAtFrameStart,
           IsBoosting() ? kBoostBobModifier : 1.0f);
}

/// The cockpit sways once in a stride, and bounces at each of its two steps.
void MechLocomotion::ApplyBob(float moveSpeed, float& timer, float& weight, bool clearBob,
                              float bobModifier) {
  // The clamp comes before the modifier, so boosting reaches a pace of 1.5. A negative speed runs
  // the timer backwards.
  const float pace =
      clearBob ? 0.0f : Math::Clamp(moveSpeed / kFullBobSpeed, -1.0f, 1.0f) * bobModifier;
  const float foot = Math::Sign(Math::Sin(timer));
  timer = Math::Repeat(timer + pace * bobSpeed * Time::Delta(), Math::kTwoPi);
  // The sine changes sign where the vertical bounce touches zero, so the step sounds at the lowest
  // point of the bob.
  if (Math::Sign(Math::Sin(timer)) != foot) Play(StepImpact);

  // Changes by at most 1 a second, so the sway swells and dies away gradually, also when a jump
  // stops the timer.
  weight = Math::MoveTowards(weight, Math::Abs(pace), Time::Delta());
  const Vec2 amplitude = maxHeadBobDisplacement * VPSceneRootSettings::MechMovementSpeedMult;
  const Vec3 offset(amplitude.x * Math::Cos(timer), Math::Abs(amplitude.y * Math::Sin(timer)),
                    0.0f);
  interiorRoot->SetLocalPosition(interiorRoot->GetLocalPosition() + offset * weight);
}

void MechLocomotion::ManageInclineDecline() {
  if (airborne) {
    currentIncDecTiltDegs = 0.0f;
    return;
  }
  // Negative uphill, and 0 before any ground is known.
  const float lean = Math::Clamp(Dot(currentGroundNormal, motionRoot->GetForward()), -1.0f, 1.0f);
  // The dot product is the sine of the slope along the heading. With a slope limit of 45 degrees,
  // facing straight up a 15 degree slope gives 1/3, so a target of 2.5 degrees at the default
  // maximum.
  const float steepness = Math::InverseLerp(0.0f, characterController->GetSlopeLimit(),
                                            Math::Abs(Math::Asin(lean)) * Math::kRadToDeg);
  const float target = -steepness * maxIncDecDegs * Math::Sign(lean);

  float& tilt = lastGroundedIncDecTiltDegs;
  float eased = Math::LerpAngle(tilt, target, incDecAdjustEaseSpeed * Time::Delta());
  // At a blend of 1 the tilt stays as it was; it follows the slope again as the blend falls.
  eased = Math::LerpAngle(eased, tilt, remainingScrunchBlend);
  tilt = Math::MoveTowardsAngle(tilt, eased, incDecMaxMoveSpeed * Time::Delta());
  // The multiplier goes on the result only, so the stored tilt keeps following the ground during a
  // landing recovery.
  currentIncDecTiltDegs = tilt * groundedTiltMult;
}

}  // namespace vp
