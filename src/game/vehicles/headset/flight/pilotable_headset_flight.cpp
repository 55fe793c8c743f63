// The free flight: throttle, steering, the sweep ahead of each move, hits and health, the hover of
// the visuals and the motion-comfort screen.
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/enemies/lasers/ricochet_projectile_laser.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/damage/damage_ring.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/objects/controls/yole_obj_behavior.h"
#include "game/objects/object/vp_object.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/vehicles/headset/flight/headset_docking_controller.h"
#include "game/vehicles/headset/flight/headset_lazer.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/flight/pilotable_headset_settings_wrapper.h"
#include "game/vehicles/headset/flight/pilotable_headset_vfx.h"
#include "game/vehicles/headset/hazards/pilotable_headset_manager.h"
#include "game/vehicles/headset/sonar/sonar_scanner.h"

namespace vp {

namespace {

constexpr float kThrottleRate = 0.5f;  // of the way to the target speed, a second
constexpr float kBoostFactor = 3.0f;
constexpr float kBoostRate = 30.0f;
constexpr float kVelocityRate = 5.0f;
constexpr float kSteeringRate = 5.0f;
constexpr float kLevelRollAbove = 3.0f;  // degrees
constexpr float kHoverBelowSpeed = 1.0f;
constexpr float kHoverRise = 0.5f;
constexpr float kHoverRate = 2.0f;
constexpr float kVisualRestHeight = -0.95f;
constexpr float kSeatSlide = 0.2f;  // metres back at full boost
constexpr float kMotionScreenRise = 5.0f;
constexpr float kMotionScreenFall = 2.0f;
constexpr float kMotionScreenShownAbove = 0.01f;
constexpr int kNoDamageLayer = GameLayers::kInteriorDataBody;
constexpr std::string_view kOwnBoltName = "LazerPrefab(Clone)";

const PropertyId kAlphaMod("_AlphaMod");

/// 0 when the divisor is 0, where a region stops the headset.
float SafeRatio(float value, float divisor) { return divisor == 0.0f ? 0.0f : value / divisor; }

}  // namespace

// Free flight and the merge move here, while the target autopilot moves in AfterFrame, so only one
// of the two callbacks drives the headset at a time. The motion screen is updated even with the
// headset off, so that it can fade and lastRotation stays current.
void PilotableHeadset::EveryPhysicsStep() {
  const float dt = Time::Delta();
  if (isHeadsetOn) {
    if (!targetAutoPilot) UpdateMovement();
    UpdateDocking();
    if (lazer) lazer->LazerUpdate();
    if (sonarOn && sonarScanner) sonarScanner->SonarUpdate(inFlight);
  }
  UpdateMotionScreen(dt);
}

void PilotableHeadset::AfterFrame() {
  if (targetAutoPilot) UpdateMovement();
}

// Sets the precedence: the target autopilot outranks the merge, and the merge outranks the
// player's controls.
void PilotableHeadset::UpdateMovement() {
  if (targetAutoPilot) return UpdateTargetAutoPilot();
  if (mergeAutoPilot) return UpdateMergeAutoPilot(Time::Delta());
  UpdateFreeFlight(Time::Delta());
}

// Eases the speed toward the throttle, eases the velocity toward the flying direction, then sweeps
// the path before moving. Clearing lookTimer here makes a later merge count its turning time from
// zero.
void PilotableHeadset::UpdateFreeFlight(float dt) {
  lookTimer = 0.0f;
  UpdateSteering(dt);

  const float forwardControl = throttle->ForwardControlInterp;
  float targetSpeed = forwardControl * maxForwardSpeed * OverrideForwardSpeedModifier();
  float rate = kThrottleRate;
  // With a 0.02 s step the normal rate closes 0.5 * 0.02 = 1% of the gap to the target speed,
  // while boost closes 30 * 0.02 = 60% of the gap to a target three times as high.
  if (CanBoost() && throttle->IsBoosting) {
    targetSpeed *= kBoostFactor;
    rate = kBoostRate;
  }
  if (Math::Approximately(forwardControl, 0.0f)) rate *= OverrideDecelerationModifier();
  currentSpeed = Math::Lerp(currentSpeed, targetSpeed, rate * dt);
  // The velocity trails the nose rather than snapping to it, so the headset drifts for a moment
  // after a turn. The minus sign is there because it flies along negative forward.
  currentVelocity =
      Lerp(currentVelocity, GetTransform()->GetForward() * -currentSpeed, kVelocityRate * dt);

  const Vec3 step = currentVelocity * dt;
  if (rb->SweepTest(currentVelocity, step.Length(), sweepResult, Triggers::Ignore)) {
    // True means that the headset was reset, so this step's move is dropped rather than applied on
    // top of the reset.
    if (HandleHit(*sweepResult.collider, sweepResult.point, sweepResult.normal)) return;
  }
  // The move is worked out again instead of reusing step, because HandleHit may have changed
  // currentVelocity.
  rb->MovePosition(rb->GetPosition() + currentVelocity * dt);
  UpdateHover(dt);
}

// Builds one small rotation out of roll, pitch and turn, each about an axis taken from the pose at
// the start of the step. While boosting it returns early, so the heading holds.
void PilotableHeadset::UpdateSteering(float dt) {
  if (throttle->IsBoosting) return;
  const Ref<Transform> t = GetTransform();
  const Vec3 forward = t->GetForward();
  Quat q =
      Quat::AngleAxis(maxForwardRotationSpeed * dt * yole->GetNormalizedForwardAngle(), forward);
  q = Quat::AngleAxis(maxRightRoationSpeed * dt * yole->GetNormalizedRightAngle(), t->GetRight()) *
      q;
  // Steered from a desk, where the view is the yoke, it turns about the upright as a view does, and
  // keeps level: turned about its own up while its nose is down, it would bank with every turn.
  const Vec3 turnAxis = yole->IsSteeredFromDesk() ? Vec3::Up() : t->GetUp();
  q = Quat::AngleAxis(maxUpRotationSpeed * dt * yole->GetNormalizedUpAngle(), turnAxis) * q;
  // With nobody holding the yoke, the headset rolls itself back toward level. The 3 degree band
  // leaves a small roll alone, so the correction does not keep swapping sign around level.
  if (!yole->GetBaseObjSafe()->isGrabbed) {
    const float roll = SignedAngle(t->GetUp(), ProjectOnPlane(Vec3::Up(), forward), forward);
    if (Math::Abs(roll) > kLevelRollAbove) {
      q = q * Quat::AngleAxis(Math::Sign(roll) * dt * maxForwardRotationSpeed, forward);
    }
  }
  // Despite its name this is the rotation for one step, not a rate. Easing toward q makes turns
  // build up and die away gradually.
  currentAngularVelocity = Lerp(currentAngularVelocity, q, kSteeringRate * dt);
  rb->MoveRotation(currentAngularVelocity * t->GetRotation());
}

// Returns true only when the hit led to a reset. The headset's own bolts and the excluded layer
// return false before any damage, so the move goes on as if nothing was struck.
bool PilotableHeadset::HandleHit(Collider& hit, Vec3 point, Vec3 normal) {
  const Ref<SceneObject> object = hit.GetSceneObject();
  if (object->GetName() == kOwnBoltName || object->GetLayer() == kNoDamageLayer) return false;
  const float impactSpeed = currentVelocity.Length();
  // Health lost equals the speed at impact, so a hit at 12 takes 12.
  currentHealth -= impactSpeed;
  // Pushes the headset off the surface, with the speed capped: given a collisionMult of 0.5 and a
  // maxCollisionMult of 10, an impact at 20 adds 5 along the normal. The ring strength below uses
  // the velocity after this push.
  currentVelocity += normal * collisionMult * std::min(maxCollisionMult, impactSpeed);
  if (damageRing) {
    damageRing->TakeHit(point,
                        damageRingMult * SafeRatio(currentVelocity.Length(), MaxForwardSpeed()));
  }
  onHeadsetDamage.Raise(currentHealth);
  const bool wiping = VPGlobals::I && VPGlobals::I->resetFXController &&
                      VPGlobals::I->resetFXController->IsAnimating();
  // Health of exactly 0 still flies on, and a wipe already running holds back a reset for low
  // health. A ricochet laser resets whatever the health and even during a wipe.
  if ((currentHealth < 0.0f && !wiping) || hit.FindInParents<RicochetProjectileLaser>()) {
    PilotableHeadsetManager::ResetHeadset();
    return true;
  }
  return false;
}

// Only the visuals bob; the body stays put, so sweeps and docking are unaffected. With a hoverMag
// of 0.2 the target swings between 0.3 and 0.7, which puts the visuals between -0.65 and -0.25.
// Speed is signed, so flying backwards counts as hovering too.
void PilotableHeadset::UpdateHover(float dt) {
  IsHovering = currentSpeed < kHoverBelowSpeed;
  const float target =
      IsHovering ? hoverMag * Math::Sin(hoverFreq * Time::Now()) + kHoverRise : 0.0f;
  curHoverAmount = Math::Lerp(curHoverAmount, target, kHoverRate * dt);
  if (headsetVisualRoots) {
    Vec3 local = headsetVisualRoots->GetLocalPosition();
    local.y = curHoverAmount + kVisualRestHeight;
    headsetVisualRoots->SetLocalPosition(local);
  }
  const float boost = vfx ? vfx->GetBoostInterp() : 0.0f;
  if (playerPassengerRoot)
    playerPassengerRoot->SetLocalPosition(Vec3::Forward() * kSeatSlide * boost);
}

// Closes the eyelids according to how far the headset turned since the last call, so the
// thresholds are angles per physics step, not per second. lastRotation is stored even when the
// screen is not wanted, or switching it on would see one huge turn.
void PilotableHeadset::UpdateMotionScreen(float dt) {
  const Quat rotation = GetTransform()->GetRotation();
  const float angle = Angle(lastRotation, rotation);
  lastRotation = rotation;

  float target = 0.0f;
  const bool reducedMotion = Duzu9000::i && Duzu9000::i->IsReducedMotion();
  if (reducedMotion || ForcingMotionScreenActive) {
    const float range = MotionScreenMaxRotationThreshold - MotionScreenMinRotationThreshold;
    // With thresholds of 1 and 3, a turn of 2 gives a share of 0.5 for the curve; turns beyond
    // either end are clamped.
    const float share =
        Math::Clamp01(SafeRatio(Math::Abs(angle) - MotionScreenMinRotationThreshold, range));
    target = MotionScreenThresholdCurve.Evaluate(share);
    // Forcing sets a floor, so a hard turn can still close the screen further.
    if (ForcingMotionScreenActive) target = std::max(target, kForcedMotionScreen);
  }
  const float rate = target > motionScreenActiveAmt ? kMotionScreenRise : kMotionScreenFall;
  motionScreenActiveAmt = Math::Lerp(motionScreenActiveAmt, target, dt * rate);
  // Outside the headset the screen goes at once, without the fade.
  if (!playerInside) motionScreenActiveAmt = 0.0f;

  const bool shown = motionScreenActiveAmt > kMotionScreenShownAbove;
  if (!MotionScreenRoot) return;
  if (MotionScreenRoot->IsActiveSelf() != shown) MotionScreenRoot->SetActive(shown);
  if (!shown) return;
  for (const Ref<Transform>& lid : MotionScreenUpperEyelids) {
    lid->SetLocalEuler({Math::Lerp(-55.0f, -80.0f, motionScreenActiveAmt), 0.0f, 0.0f});
  }
  for (const Ref<Transform>& lid : MotionScreenLowerEyelids) {
    lid->SetLocalEuler({Math::Lerp(48.0f, 80.0f, motionScreenActiveAmt), 0.0f, 0.0f});
  }
  if (motionScreenGridMat) motionScreenGridMat->SetFloat(kAlphaMod, motionScreenActiveAmt);
}

// A set controller means the headset is at a dock, and only leaving its landing zone counts as
// taking off. Until then no zone is searched, so the headset is not docked again while it is still
// lifting away.
void PilotableHeadset::UpdateDocking() {
  if (activeDockingController) {
    // The field alone: the room's visibility list stays the hangar's until the headset docks.
    if (!inFlight && !activeDockingController->IsInLandingZone(*this)) {
      inFlight = true;
      activeDockingController = nullptr;
    }
    return;
  }
  Ref<HeadsetDockingController> dock;
  if (inFlight && HeadsetDockingController::IsInAnyLandingZone(*this, dock)) {
    // Set before DockHeadset, so the controller is already in place while docking runs.
    activeDockingController = dock;
    dock->DockHeadset(*this);
  }
}

}  // namespace vp
