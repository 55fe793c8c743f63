/*
 * Steers the mech from its two pulleys, holds it off walls, and keeps it under the player's head
 * during possession. AutoPilot eases two members, a speed multiplier and a turn addition;
 * ManageTurning adds the latter to the pulley input, turns the motion root and drives the turning
 * sound. FollowHead instead takes the position from the camera, levels the tilt state, runs quick
 * turns and checks that the ground still exists.
 */
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/arms/mech_hand_manager.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/eyes/mech_iris.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/onboard_ai/duzu9000.h"
#include "game/mech/player/vp_player.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/mech/transition/fish_eye_manager.h"
#include "game/objects/object/vp_object.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

constexpr float kStraightInput = 0.01f;
constexpr float kSmallestTurn = 0.001f;
constexpr float kSilent = 0.001f;
constexpr float kTurnSoundEaseSpeed = 5.0f;

// The autopilot. Lengths are metres from the motion root's axis.
constexpr float kCenterWhiskerLength = 3.0f;
constexpr float kSideWhiskerLength = 2.0f;
// The blend from straight ahead to sideways: 0.4 points a side whisker about 34 degrees off the
// forward direction.
constexpr float kSideWhiskerSpread = 0.4f;
constexpr float kWhiskerPitchPerTilt = -1.5f;
constexpr int kStepsBeforeAutoPilot = 15;
constexpr float kStopDistance = 1.0f;
constexpr float kSpeedPerMetre = 0.5f;
constexpr float kSteerDistance = 2.5f;
constexpr float kMaxPush = 3.0f;
// Negative, so that the side to steer away from becomes a turn to the other side. At the greatest
// push it adds 0.27 to the input.
constexpr float kTurnPerPush = -0.09f;
constexpr float kFullSteerSpeed = 5.0f;
constexpr float kHardTurnInput = 0.2f;
constexpr float kSlightTurnInput = 0.1f;
constexpr float kAutoPilotEaseSpeed = 4.0f;

float DistanceOf(const RayHit& whisker) { return whisker ? whisker.distance : Math::kInfinity; }

}  // namespace

float MechLocomotion::GetPulleyInput() const {
  // Positive when the right pulley is drawn further; equal pulls cancel out.
  return rightTurningPulley->pulleyDistance - leftTurningPulley->pulleyDistance;
}

float MechLocomotion::ManageTurning() {
  const float input = GetPulleyInput() + autoAimTurnAddition;
  const Ref<MechIris> iris = VPGlobals::GetMech()->iris;
  if (iris && Math::Abs(input) <= kStraightInput) iris->SetIrisLookAngles(Vec2::Zero());

  // The input is a rate, while the override is an angle added whole. An input of 0.5 at 60 degrees
  // a second gives 0.6 degrees in 0.02 s.
  const float angle = Time::Delta() * input * maxRotationSpeedDeg + TurnOverrideAngles;
  if (Math::Abs(angle) >= kSmallestTurn)
    motionRoot->RotateLocal(Quat::AngleAxis(angle, Vec3::Up()));
  // Worked out even when no turn was applied, since the ground normal may have changed.
  currentGroundTangent = Cross(motionRoot->GetRight(), currentGroundNormal).Normalized();
  UpdateTurnSound(Math::Clamp01(Math::Abs(input)));
  return TurnSpeedAppliedThisFrame = angle;
}

void MechLocomotion::UpdateTurnSound(float level) {
  // A missing emitter counts as volume 0, so a new loop fades in from silence.
  const float volume = turnLoopEmitter ? turnLoopEmitter->GetBackingData().volume : 0.0f;
  // Both the wanted and the present volume must be silent before the loop stops, so it fades out
  // instead of being cut off.
  if (level <= kSilent && volume <= kSilent) {
    std::exchange(turnLoopEmitter, nullptr).Stop();
    return;
  }
  if (!turnLoopEmitter && TurnEngineLoop) turnLoopEmitter = TurnEngineLoop->PlayOnSelf();
  if (!turnLoopEmitter) return;
  turnLoopEmitter->GetBackingData().volume =
      Math::Lerp(volume, level, kTurnSoundEaseSpeed * Time::Delta());
}

/// Slows down in front of a wall, and steers away from it.
void MechLocomotion::AutoPilot() {
  const Vec3 forward = motionRoot->GetForward();
  const Vec3 right = motionRoot->GetRight();
  const float eyeHeight = VPGlobals::GetMech()->eyeCenter->GetPosition().y;
  const Vec3 origin = motionRoot->GetPosition().WithY(eyeHeight);
  const Quat pitch = Quat::AngleAxis(kWhiskerPitchPerTilt * currentIncDecTiltDegs, right);
  // The story's triggers share a layer with the walls, and must not stop the mech.
  const auto feel = [&](Vec3 direction, float length) {
    return Physics::Raycast({origin, pitch * direction}, length, AutoPilotMask, Triggers::Ignore);
  };

  // Cleared first, because the side whiskers are felt only in some steps and an old hit would
  // mislead ChooseAutoPilotSide.
  leftWhisker = rightWhisker = {};
  centerWhisker = feel(forward, kCenterWhiskerLength);
  // Counts up while something is ahead and down to zero otherwise, so a brief graze has no effect:
  // from zero it takes 16 steps in a row to act.
  hitInt = Math::Max(0, hitInt + (centerWhisker ? 1 : -1));

  float speedTarget = 1.0f;
  float turnTarget = 0.0f;
  if (centerWhisker && hitInt > kStepsBeforeAutoPilot) {
    leftWhisker = feel(Lerp(forward, -right, kSideWhiskerSpread), kSideWhiskerLength);
    rightWhisker = feel(Lerp(forward, right, kSideWhiskerSpread), kSideWhiskerLength);
    const float ahead = centerWhisker.distance;
    const float toLeft = DistanceOf(leftWhisker);
    const float toRight = DistanceOf(rightWhisker);
    if (!throttle->GetBaseObjSafe()->IsGrabbedByPlayer()) {
      // Full speed at 3 m, half at 2 m and none at 1 m.
      speedTarget = Math::Clamp01((ahead - kStopDistance) * kSpeedPerMetre);
      // A whisker that feels nothing counts as infinitely far, so one open side is enough to
      // prevent the stop.
      if (Math::Max(ahead, toLeft, toRight) < kStopDistance) ForceStop(false);
    }
    if (const float input = GetPulleyInput(); Math::Abs(input) < kHardTurnInput) {
      // With 1.5 m ahead, 1.2 m to the left and nothing to the right, the push is 1.0 + 0.8 + 0 =
      // 1.8. At half the full steering speed that gives a turn of 0.081 to the right.
      const float push = Math::Max(0.0f, kSteerDistance - ahead) +
                         Math::Max(0.0f, kSideWhiskerLength - toLeft) +
                         Math::Max(0.0f, kSideWhiskerLength - toRight);
      turnTarget = ChooseAutoPilotSide(input) * Math::Min(push, kMaxPush) * kTurnPerPush *
                   Math::Clamp01(curMoveSpeed / kFullSteerSpeed);
    }
  }
  const float ease = kAutoPilotEaseSpeed * Time::Delta();
  // Eased in steps without a wall too: the targets are then 1 and 0, which hands control back
  // gradually.
  autoAimSpeedMultiplier = Math::Lerp(autoAimSpeedMultiplier, speedTarget, ease);
  autoAimTurnAddition = Math::Lerp(autoAimTurnAddition, turnTarget, ease);
}

/// The side to steer away from: -1 for the left, +1 for the right.
float MechLocomotion::ChooseAutoPilotSide(float pulleyInput) const {
  if (Math::Abs(pulleyInput) >= kSlightTurnInput) return Math::Sign(pulleyInput);
  // A side that feels nothing is infinitely far, so a single hit decides. With neither, the wall's
  // normal does: a surface that faces right lies to the left.
  const bool wallIsOnLeft = leftWhisker || rightWhisker
                                ? DistanceOf(leftWhisker) < DistanceOf(rightWhisker)
                                : Dot(centerWhisker.normal, motionRoot->GetRight()) > 0.0f;
  return wallIsOnLeft ? -1.0f : 1.0f;
}

void MechLocomotion::FollowHead() {
  const Vec3 head = VPGlobals::GetCameraAccess().GetPosition(true);
  // The height comes from the player root, so that crouching or stretching does not lift or sink
  // the mech.
  motionRoot->SetPosition(head.WithY(VPGlobals::GetPlayerRoot()->GetPosition().y));
  interiorRoot->SetLocalRotation(Quat::Identity());
  currentAirTiltDegs = airStartTiltDegs = groundStartTiltDegs = 0.0f;
  currentIncDecTiltDegs = lastGroundedIncDecTiltDegs = 0.0f;
  bobLerp = 0.0f;
  stepUpRemainder = Vec3::Zero();
  GetDesiredEyeColliderTrans(BodyMode::Mech).applyToAbsoluteValuesOf(*eyeCollider->GetTransform());

  const bool inSlowMotion = Duzu9000::i && Duzu9000::i->InSlowMotion();
  // StartTurn resets the progress, so a press during a turn is ignored rather than restarting it.
  if (!inSlowMotion && !quickTurner.IsInProgress()) {
    if (VPInput::GetButtonDown(VPInput::Intent::QuickTurnLeft)) {
      quickTurner.StartTurn(-1.0f);
    } else if (VPInput::GetButtonDown(VPInput::Intent::QuickTurnRight)) {
      quickTurner.StartTurn(1.0f);
    }
  }
  quickTurner.TickTurn();
  CheckLostGround();
}

/// The possessed mech cannot fall, so possession ends when what it stands on goes away.
void MechLocomotion::CheckLostGround() {
  // Having had no ground yet is different from having lost it: the next line catches a ground that
  // was destroyed or switched off.
  if (!currentGround.WasSet()) return;
  if (currentGround && currentGround->GetSceneObject()->IsActiveInHierarchy()) return;
  currentGround = nullptr;
  timestampAtLastGrounded = timestampAtLastAirborne = Time::Now();
  VPGlobals::I->fishEyeManager->FishEyeTransition([controller = characterController] {
    // The callback belongs to a transition, and the controller may be gone by the time it runs.
    if (!controller) return;
    VPGlobals::GetMech()->transitioner->HardCutToData(false);
    controller->Move(Vec3::Zero());
  });
}

void MechLocomotion::QuickTurner::StartTurn(float direction) {
  turnProgressNormalized = 0.0f;
  shoulderTurnProgressNormalized = 0.0f;
  isQuickTurnInProgress = true;
  turnDir = direction;
}

void MechLocomotion::QuickTurner::TickTurn() {
  if (!isQuickTurnInProgress) return;
  // Progress is signed and runs from 0 to turnDir, so a left turn counts down to -1.
  const float stepped = turnProgressNormalized + turnDir * Time::Delta() / K_TurnDuration;
  const bool atOnce = Duzu9000::i && Duzu9000::i->UseBlinkTeleport();
  const float progress = atOnce ? turnDir : Math::Clamp(stepped, -1.0f, 1.0f);
  Transform& root = *VPGlobals::GetPlayerRoot();
  // Turning about the feet, by the change in progress, keeps the player on the spot and makes the
  // steps add up to K_TurnDegrees.
  root.RotateAround(VPGlobals::GetPlayer()->GetFeetPosition(), root.GetUp(),
                    (progress - turnProgressNormalized) * K_TurnDegrees);

  // A cubic ease-out: at half the turn the shoulders have done 0.875 of theirs. Both reach 1
  // together.
  const float shoulders =
      (1.0f - Math::Pow(1.0f - Math::Abs(progress), 3.0f)) * Math::Sign(progress);
  const float lead = (shoulders - shoulderTurnProgressNormalized) * K_TurnDegrees;
  VPGlobals::GetMech()->handManager->armShouldersRoot->RotateLocal(
      Quat::AngleAxis(lead, Vec3::Up()));

  turnProgressNormalized = progress;
  shoulderTurnProgressNormalized = shoulders;
  isQuickTurnInProgress = !Math::Approximately(progress, turnDir);
}

void MechLocomotion::QuickTurner::Clear() {
  // The rotation applied so far stays. StartTurn resets the shoulder progress before it is used
  // again.
  turnProgressNormalized = 0.0f;
  isQuickTurnInProgress = false;
}

}  // namespace vp
