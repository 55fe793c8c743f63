/*
 * Animates Daverud's necks, cane, waist and torso on top of the base walk. EveryFrame extends the
 * lower neck and lets the hips trail the body, TickWalkWithVel adds the gait, and TickLookAt turns
 * the torso and aims both necks. One clock, motionTicker, drives cane, speed surge, sounds and
 * neck bob, so they stay in step. In a Strafe walk the walk tick calls the look and hip ticks
 * itself, which is why EveryFrame then leaves the hips alone.
 */
#include "game/characters/daverud/daverud_npc_locomotion.h"

#include "engine/math/random.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/physics/body_helpers.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(DaverudNpcLocomotion, NpcLocomotion) {
  VP_FIELDS(turtleNeckJoint, turtleNeckAnchor, owlNeckJoint, owlNeckAnchor, caneMotionRoot,
            waistTrans, yawDeltaForStartTurningTorso, yawDeltaForStopTurningTorso,
            durationToExitTorsoTurningState, turtleJointBobMagnitude, turtleBobWavelength,
            defaultTurtleZExtensionPercent, waistLagLerpMultiplier, caneOscillationDuration,
            caneZOscillation, caneYOscillation, translationOscillationMagnitude,
            caneTiltOscillation, caneSpeedMultiplierOscillation, tiltOscillationMagnitude,
            caneTapSFX, movementSFX, lookWhileMoveBehavior);
}

void DaverudNpcLocomotion::WhenWoken() {
  NpcLocomotion::WhenWoken();
  // These rest poses are the base for later offsets, so they must be read before any tick moves
  // the neck anchor or the cane.
  turtleZExtensionPercent = defaultTurtleZExtensionPercent;
  turtleStartLocalRot = turtleNeckJoint->GetTransform()->GetLocalRotation();
  owlStartLocalRot = owlNeckJoint->GetTransform()->GetLocalRotation();
  turtleAnchorOriginalLocalPos = turtleNeckAnchor->GetTransform()->GetLocalPosition();
  caneOriginalLocalPos = caneMotionRoot->GetLocalPosition();
  // The neck, cane and body overlap by design.
  for (size_t i = 0; i < Colliders.size(); ++i) {
    // Starting at i + 1 takes each pair once and skips a collider paired with itself: four
    // colliders give six calls.
    for (size_t j = i + 1; j < Colliders.size(); ++j) {
      Physics::IgnoreCollision(*Colliders[i], *Colliders[j]);
    }
  }
}

void DaverudNpcLocomotion::EveryFrame() {
  NpcLocomotion::EveryFrame();
  ExtendNeck();
  if (GetLocomotionStrategy() != LocomotionStrategy::Idle) {
    RestNecks();
    if (lookWhileMoveBehavior == LookWhileMoveBehavior::Strafe) return;
  }
  TickRotateHipsInWorldDir(GetFlatForward());
}

void DaverudNpcLocomotion::ExtendNeck() {
  // Once he has had something to look at, the neck grows to full length and stays there.
  if (GetLookAt()->GetTarget().IsSetAndValid()) {
    // Growth is by factor and per frame, not per second: from 0.25 it goes 0.3125, 0.39 and so on,
    // reaching 1 on the seventh frame. A start value of 0 would stay 0.
    turtleZExtensionPercent = std::min(1.0f, turtleZExtensionPercent * k_neckGrowthPerFrame);
  }
  // Maps 0..1 onto +limit..-limit, so full length lies at negative z: with a limit of 0.2, an
  // extension of 0.25 gives 0.1 and 1 gives -0.2.
  const float limit = turtleNeckJoint->linearLimit;
  const Vec3 target = turtleNeckJoint->GetTargetPosition();
  turtleNeckJoint->SetTargetPosition(
      target.WithZ(Math::Lerp(limit, -limit, Math::Clamp01(turtleZExtensionPercent))));
}

// Straightens both necks while he walks. The start rotations from WhenWoken are the reference the
// joint helper needs to turn a local rotation into a joint target.
void DaverudNpcLocomotion::RestNecks() {
  ConfigurableJointExtensions::SetTargetRotationLocal(*turtleNeckJoint, Quat::Identity(),
                                                      turtleStartLocalRot);
  ConfigurableJointExtensions::SetTargetRotationLocal(*owlNeckJoint, Quat::Identity(),
                                                      owlStartLocalRot);
}

Vec3 DaverudNpcLocomotion::GetFlatForward() const {
  return GetRoot()->GetForward().WithY(0.0f).Normalized();
}

bool DaverudNpcLocomotion::IsInDataBodyMode() const {
  return VPGlobals::GetBodyMode() == BodyMode::Data;
}

Vec3 DaverudNpcLocomotion::GetLookerOrigin() const {
  return owlNeckAnchor->GetTransform()->GetPosition();
}

bool DaverudNpcLocomotion::IsStrafing() const {
  return lookWhileMoveBehavior == LookWhileMoveBehavior::Strafe &&
         GetLocomotionStrategy() == LocomotionStrategy::NavMesh &&
         GetLookAt()->GetTarget().IsSetAndValid();
}

bool DaverudNpcLocomotion::IsObjectInFov(Vec3 objectPosition) const {
  const Transform& anchor = *owlNeckAnchor->GetTransform();
  // Only the sign counts, so the offset needs no normalising. A point exactly at the side gives 0
  // and is out of view; distance plays no part.
  return Dot(objectPosition - anchor.GetPosition(), anchor.GetForward()) > 0.0f;
}

void DaverudNpcLocomotion::SetLookTarget(VPSpatialTarget target, bool isFleeting,
                                         float fleetingDuration) {
  GetLookAt()->SetTarget(std::move(target), isFleeting, fleetingDuration);
  // The position is read back from the controller because `target` has been moved from. Forcing
  // the check keeps the interval from skipping it, but a new target within the stability radius of
  // the old anchor keeps both the anchor and the time gathered.
  TickLookAtStabilityDetection(GetLookAt()->GetTarget().GetPosition(), true);
}

void DaverudNpcLocomotion::TickRotateHipsInWorldDir(Vec3 targetDir) {
  // Closes a share of the remaining angle each frame, about 0.22 at 60 frames a second with a
  // multiplier of 13, so the waist trails a turning body and then catches up.
  waistWorldFlatForward =
      Slerp(waistWorldFlatForward, targetDir, Time::Delta() * waistLagLerpMultiplier);
  // The waist is a child of the turning body, so the lag is undone locally: a body 30 degrees
  // ahead of the waist direction gives a local yaw of -30.
  const float angle = SignedAngle(waistWorldFlatForward, GetFlatForward(), Vec3::Up());
  waistTrans->SetLocalEuler({0.0f, -angle, 0.0f});
}

void DaverudNpcLocomotion::TickLookAtStabilityDetection(Vec3 lookAtPosition,
                                                        bool shouldForceCheck) {
  const float now = Time::Now();
  if (!shouldForceCheck && now - lastLookStabilityCheckTimestamp < k_stabilityCheckInterval) return;
  // The anchor stays put during small moves, so slow drift adds up: at 0.05 m per check the fourth
  // check is 0.2 m away, which resets the timer and moves the anchor.
  if (DistanceSquared(lookAtPosition, lookStabilityAnchor) >=
      k_stabilityRadius * k_stabilityRadius) {
    lookTargetStabilityTimer = 0.0f;
    lookStabilityAnchor = lookAtPosition;
  } else {
    // Adds the whole time since the last check, not one frame's delta, because the frames in
    // between returned early.
    lookTargetStabilityTimer += now - lastLookStabilityCheckTimestamp;
  }
  lastLookStabilityCheckTimestamp = now;
}

void DaverudNpcLocomotion::TickLookAt() {
  const NpcAttentionController& attention = *GetLookAt();
  const Vec3 lookPosition = attention.GetTarget().GetPosition();
  const Vec3 to =
      ProjectOnPlane((lookPosition - GetRoot()->GetPosition()).Normalized(), GetRoot()->GetUp())
          .Normalized();
  const float angle = Angle(GetFlatForward(), to);
  // Two thresholds keep the torso from flickering at the edge: with the defaults, a target 30
  // degrees off starts no turn by angle alone, but a turn already under way goes on until 10.
  const float threshold =
      isInTorsoTurningState ? yawDeltaForStopTurningTorso : yawDeltaForStartTurningTorso;
  TickLookAtStabilityDetection(lookPosition, false);

  // A target that has stayed put gets a full turn even when it is only a little off.
  bool wantTurn = angle > threshold || (angle >= k_minStableTurnAngle &&
                                        lookTargetStabilityTimer >= k_stableTimeForFullTurn);
  bool mayTurn = true;
  // Tested before the fleeting case, so while strafing the body follows the target at whatever
  // angle, even for a glance.
  if (IsStrafing()) {
    wantTurn = true;
  } else if (attention.IsLookTargetFleeting()) {
    // A glance never turns the body, and ends a turn under way.
    timerToExitTorsoTurningState = durationToExitTorsoTurningState + 1.0f;
    mayTurn = false;
  }
  if (mayTurn && wantTurn) {
    isInTorsoTurningState = true;
    timerToExitTorsoTurningState = 0.0f;
    TickRotateInDirection(to);
  } else if (isInTorsoTurningState) {
    // A turn no longer wanted runs on for the exit duration, which bridges short dips below the
    // threshold. After a glance the timer is already past that limit, so the turn ends in this
    // same frame.
    timerToExitTorsoTurningState += Time::Delta();
    if (timerToExitTorsoTurningState > durationToExitTorsoTurningState) {
      isInTorsoTurningState = false;
    } else {
      TickRotateInDirection(to);
    }
  }
  // The necks aim on every look tick, whether or not the torso turns, so the head covers the
  // angles that the torso leaves.
  AimNeck(*turtleNeckJoint, *turtleNeckAnchor, lookPosition);
  AimNeck(*owlNeckJoint, *owlNeckAnchor, lookPosition);
}

void DaverudNpcLocomotion::AimNeck(ConfigurableJoint& joint, const RigidBody& anchor,
                                   Vec3 lookPosition) {
  // Each neck takes its direction from its own anchor, so the two aim at different angles when the
  // target is near.
  const Transform& from = *anchor.GetTransform();
  ConfigurableJointExtensions::SetTargetRotationLocal(
      joint, Quat::LookRotation(lookPosition - from.GetPosition(), Vec3::Up()), from.GetRotation());
}

void DaverudNpcLocomotion::TickWalkWithVel(Vec3 velocity, bool faceWalkDir) {
  motionTicker += Time::Delta();
  // Position within the step cycle, from 0 up to 1: at 1.2 s with a 0.5 s cycle, 0.2 s remain,
  // which gives 0.4. The ticker advances only in this method, so the gait pauses when the walk
  // does.
  const float phase = Math::Repeat(motionTicker, caneOscillationDuration) / caneOscillationDuration;
  if (motionTicker > nextSoundTs) {
    // The next time is drawn even when no sound may play, so silent stretches leave no backlog.
    nextSoundTs = motionTicker + Random::Range(0.35f, 1.8f);
    if (IsInDataBodyMode() && movementSFX) movementSFX->PlayOnSelf();
  }
  // One tap per step cycle, heard only inside the mech.
  if (phase < previousCaneOscillationT && IsInDataBodyMode() && caneTapSFX) {
    caneTapSFX->PlayOnSelf();
  }
  // Must follow the tap test above, which spots a new cycle by the phase falling, as from 0.96 to
  // 0.02.
  previousCaneOscillationT = phase;

  const Vec3 surge = velocity * caneSpeedMultiplierOscillation.Evaluate(phase);
  NpcLocomotion::TickWalkWithVel(
      surge, faceWalkDir && lookWhileMoveBehavior == LookWhileMoveBehavior::LookInMotionDir);
  // A surge of almost nothing has no direction to turn the hips to, so they keep their last one.
  if (lookWhileMoveBehavior == LookWhileMoveBehavior::Strafe && surge.Length() > 1e-5f) {
    TickLookAt();
    TickRotateHipsInWorldDir(surge.WithY(0.0f).Normalized());
  }
  SwayCane(phase);
  BobNeck();
}

void DaverudNpcLocomotion::SwayCane(float phase) {
  // Offsets are added to the original position, so the sway cannot drift. The magnitude's x goes
  // to local z and its y to local y.
  caneMotionRoot->SetLocalPosition(
      caneOriginalLocalPos +
      Vec3(0.0f, translationOscillationMagnitude.y * caneYOscillation.Evaluate(phase),
           translationOscillationMagnitude.x * caneZOscillation.Evaluate(phase)));
  caneMotionRoot->SetLocalEuler(
      {-tiltOscillationMagnitude * caneTiltOscillation.Evaluate(phase), 0.0f, 0.0f});
}

void DaverudNpcLocomotion::BobNeck() {
  const float bobPhase = Math::Repeat(motionTicker, turtleBobWavelength) / turtleBobWavelength;
  Transform& anchor = *turtleNeckAnchor->GetTransform();
  // Replaces only y and leaves x and z as they are. With the default wavelength of 0.2 s the neck
  // bobs five times a second, peaking 0.05 m up at a quarter of each wave.
  anchor.SetLocalPosition(
      anchor.GetLocalPosition().WithY(turtleAnchorOriginalLocalPos.y +
                                      turtleJointBobMagnitude * std::sin(Math::kTwoPi * bobPhase)));
}

}  // namespace vp
