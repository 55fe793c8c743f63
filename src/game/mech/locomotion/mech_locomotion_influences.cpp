/*
 * Turns hits, scripted control and the scrunch into changes of the mech's movement state. A hit
 * becomes a velocity change, which ApplyHitVelocityChange filters and StartStumble turns into a
 * push, a tilt axis and two durations. ManageStumble plays these out from lastHitTimestamp, which
 * IsPermitted also reads to refuse a body switch. Releasing exterior control and a full ForceStop
 * both clear the air and landing state that would otherwise carry over. StepScrunch runs the
 * scrunch and reports whether it has used up the step.
 */
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_globals.h"
#include "game/tools/claw/claw_manipulator.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"
#include "game/tools/scrunch/scrunch_manager.h"

namespace vp {
namespace {

constexpr float kSameHitterPause = 1.0f;
/// The share of gravity that brakes a stumble from its start.
constexpr float kStumbleFriction = 0.6f;
// A rate per second: in a step of 0.02 s the slide loses a fifth of its speed.
constexpr float kStumbleDamping = 10.0f;
constexpr float kSlowestStumble = 0.05f;
constexpr float kSmallestTilt = 0.01f;
// Seconds after the end of the tilt.
constexpr float kStumbleTail = 0.1f;
constexpr float kBodySwitchRefusal = 0.5f;
constexpr int kProbeSettleFrames = 3;

}  // namespace

void MechLocomotion::ApplyHit(Ref<SceneObject> other, Vec3 otherVelocity, float otherMass,
                              bool forceInside) {
  // A body of mass 50 at 10 m/s changes the velocity of a mech of mass 500 by 1 m/s.
  ApplyHitVelocityChange(other, otherVelocity * otherMass / mechMass, forceInside);
}

void MechLocomotion::ApplyHitVelocityChange(Ref<SceneObject> other, Vec3 velocityChange,
                                            bool forceInside) {
  if (other) {
    // Returning before the stamp below means that ignored contacts do not prolong the pause.
    if (other == lastMechHitter && Time::Now() - lastHitTimestamp < kSameHitterPause) return;
    lastHitTimestamp = Time::Now();
    lastMechHitter = other;
  }
  const float strength = velocityChange.Length();
  if (strength <= minHitVelocityChange && !forceInside) return;
  IsStumbling = true;
  if (VPGlobals::IsPlayingBodyTransition() || isUnderExteriorControl || IsScrunchRoutineActive()) {
    return;
  }
  if (VPGlobals::GetBodyMode() == BodyMode::Mech) {
    // The possessed mech shrugs off a middling hit. One above the higher threshold, or a forced
    // one, throws the player back to the data body before the stumble starts.
    if (strength <= forceDataOnHitThresholdVel && !forceInside) return;
    VPGlobals::GetMech()->transitioner->HardCutToData(true);
  }
  // The stumble is timed from here, also for a hit that came from no object.
  lastHitTimestamp = Time::Now();
  StartStumble(velocityChange);
}

void MechLocomotion::StartStumble(Vec3 velocityChange) {
  const float strength = velocityChange.Length();
  // The tilt depends on this hit alone, whereas the durations below are read from the speed summed
  // with what is left of an earlier stumble.
  stumbleMaxHeadTiltDegrees = -stumbleVelToTiltAngle.Evaluate(strength);
  stumbleTiltCurve = strength > forceDataOnHitThresholdVel ? stumbleTiltScalarOverTimeBigHit
                                                           : stumbleTiltScalarOverTimeSmallHit;
  const Vec3 up = VPGlobals::GetMech()->motionRoot->GetUp();
  const Vec3 normal = characterController->IsGrounded() ? currentGroundNormal : up;
  // The projection keeps the push along the ground, and the rescaling gives back the length this
  // costs: (3, 4, 0) on flat ground becomes (5, 0, 0), not (3, 0, 0).
  stumbleVelocity += ProjectOnPlane(velocityChange, normal).Normalized() * strength;
  stumbleTiltAxis = Cross(stumbleVelocity.Normalized(), up);
  stumbleFreefallDuration = stumbleVelToFreefallDuration.Evaluate(stumbleVelocity.Length());
  stumbleTiltDuration = stumbleVelToTiltDuration.Evaluate(stumbleVelocity.Length());
}

void MechLocomotion::ManageStumble() {
  if (!IsStumbling) return;
  const float elapsed = Time::Now() - lastHitTimestamp;
  // Gravity's y is negative, so this subtracts: at -9.8 the slide loses 5.88 m/s in a second.
  float speed =
      stumbleVelocity.Length() + kStumbleFriction * Physics::GetGravity().y * Time::Delta();
  if (elapsed > stumbleFreefallDuration && !ZoExtensions::IsZeroLength(stumbleVelocity)) {
    // Easing alone would approach zero without reaching it, hence the cut to zero below the
    // slowest speed.
    speed = Math::Lerp(speed, 0.0f, kStumbleDamping * Time::Delta());
    if (speed < kSlowestStumble) speed = 0.0f;
  }

  if (elapsed < stumbleTiltDuration + kStumbleTail &&
      Math::Abs(stumbleMaxHeadTiltDegrees) > kSmallestTilt) {
    const float progress = Math::InverseLerp(0.0f, stumbleTiltDuration, elapsed);
    const float tilt = stumbleMaxHeadTiltDegrees * stumbleTiltCurve.Evaluate(progress);
    // The axis is stored in world space and converted anew here, so the tilt keeps its world
    // direction while the mech turns.
    const Vec3 axis = motionRoot->InverseTransformDirection(stumbleTiltAxis);
    if (Math::Abs(tilt) > kSmallestTilt) interiorRoot->RotateLocal(Quat::AngleAxis(tilt, axis));
  } else {
    // The end of the tilt, or a tilt too small to see, also drops the remaining speed, so no slide
    // outlasts the tilt.
    IsStumbling = false;
    speed = 0.0f;
  }
  stumbleVelocity = stumbleVelocity.Normalized() * speed;
}

float MechLocomotion::GetCurrentStumbleTimeElapsed() const {
  // -1 stands for no stumble, because 0 is a valid answer in the frame of the hit.
  return IsStumbling ? Time::Now() - lastHitTimestamp : -1.0f;
}

bool MechLocomotion::IsPermitted(VPRestrictableAbility ability) const {
  if (ability != VPRestrictableAbility::SwapPerspective) return true;
  // Switched off, as on a flat screen, it never moves, and so never finds the ground.
  const bool isAirborne = IsEnabled() && !characterController->IsGrounded();
  if (VPGlobals::GetBodyMode() == BodyMode::Data && isAirborne) return false;
  // With a tilt of 1.5 s the switch is refused until 2 s after the last hit.
  return Time::Now() - lastHitTimestamp >= stumbleTiltDuration + kBodySwitchRefusal;
}

void MechLocomotion::SetIsUnderExteriorControl(bool toValue, bool characterControllerEnabled,
                                               bool turningEnabled, bool movingPlatformEnabled) {
  // The flags are set before the event is raised, so its listeners read the new state. The
  // character controller is switched after them.
  isUnderExteriorControlTurningEnabled = turningEnabled;
  isUnderExteriorControlMovingPlatformEnabled = movingPlatformEnabled;
  isUnderExteriorControl = toValue;
  onExteriorControll.Raise();
  characterController->SetEnabled(characterControllerEnabled);
  if (toValue) {
    ForceStop(false);
    return;
  }

  // As after a landing, whatever pitch the script left eases back to level.
  isJumping = false;
  // A move by nothing lets the controller test for ground again without shifting the mech.
  characterController->Move(Vec3::Zero());
  wasGroundedAtFrameStart = true;
  const float pitch = VPGlobals::GetMech()->interiorRoot->GetLocalEuler().x;
  // Brings the Euler angle into a signed range: 350 becomes -10, so the pitch eases back the short
  // way.
  groundStartTiltDegs = Math::DeltaAngle(0.0f, pitch);
  airStartTiltDegs = currentAirTiltDegs = lastGroundedIncDecTiltDegs = 0.0f;
  currentLandingOffset = airborneStateStartLandingOffset = Vec3::Zero();
  timestampAtLastGrounded = timestampAtLastAirborne = Time::Now();
}

void MechLocomotion::ForceStop(bool fullReset) {
  if (throttle) {
    throttle->GetBaseObjSafe()->DropMe();
    throttle->ResetLever();
  }
  // The short form leaves the air, landing and ground state as it is.
  if (!fullReset) return;
  wasGroundedYet = false;
  currentAirTiltDegs = groundStartTiltDegs = 0.0f;
  currentLandingOffset = airborneStateStartLandingOffset = Vec3::Zero();
  currentGround = nullptr;
  isJumping = airborne = pAirborne = false;
  timestampAtLastGrounded = timestampAtLastAirborne = kNever;
}

bool MechLocomotion::IsScrunchRoutineActive() const {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  return mech && mech->clawManipulatorTool->scrunchBud->HookTarget->IsScrunchRoutineActive();
}

/// True when the scrunch takes the place of the rest of this physics step.
bool MechLocomotion::StepScrunch() {
  HookTargetObjBehavior& hook = *VPGlobals::GetMech()->clawManipulatorTool->scrunchBud->HookTarget;
  // Ticked first, so that the two readings below belong to this step.
  hook.TickScrunch();
  const bool isScrunching = ScrunchManager::instance->IsScrunching;
  const bool isPastPause = hook.IsPastScrunchRoutinePause();
  if (isScrunching) {
    wasScrunching = true;
    if (VPGlobals::GetBodyMode() == BodyMode::Data) ManageTurning();
    // Keeps the grounded time current, so that a long scrunch does not count as time in the air.
    if (isPastPause) timestampAtLastGrounded = Time::Now();
    return isPastPause;
  }
  // The exchange lets this pass once, in the first step after a scrunch. That step goes to
  // resetting the interior and starting the blend at full weight.
  if (!std::exchange(wasScrunching, false)) return false;
  blendFromScrunch = true;
  remainingScrunchBlend = 1.0f;
  ResetInterior();
  return true;
}

void MechLocomotion::SetScrunchProbeActive(bool active) {
  SceneObject& probe = *scrunchProbe->GetSceneObject();
  if (probe.IsActiveSelf() == active) return;
  probe.SetActive(active);
  // When next activated, the probe collides with nothing until WakeScrunchProbe gives its layer
  // back.
  if (!active) ZoExtensions::SetLayerRecursively(probe, GameLayers::kNoCollision);
}

void MechLocomotion::SetScrunchProbePosition(Vec3 position, bool instant) {
  if (!instant) {
    scrunchProbe->MovePosition(position);
    return;
  }
  // This is a jump rather than a physics move, so the probe loses its collisions and the frame is
  // noted for WakeScrunchProbe.
  scrunchProbe->SetPosition(position);
  ZoExtensions::SetLayerRecursively(scrunchProbe->GetSceneObject(), GameLayers::kNoCollision);
  lastScrunchBudInstantSetFrameCount = Time::FrameCount();
}

void MechLocomotion::WakeScrunchProbe() {
  // After a jump in frame 100 the layer returns in frame 104 at the earliest.
  if (Time::FrameCount() - lastScrunchBudInstantSetFrameCount <= kProbeSettleFrames) return;
  const Ref<SceneObject> probe = scrunchProbe->GetSceneObject();
  if (probe->IsActiveInHierarchy()) ZoExtensions::SetLayerRecursively(probe, GameLayers::kMech);
}

}  // namespace vp
