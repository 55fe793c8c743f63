/*
 * Drives the claw frame by frame, from hand input to the drawn head, rope and laser. Tick adjusts
 * the leash and notes a click; AfterFrame then acts on that click and clears it, so a click lasts
 * for one frame at most. In between, an empty claw aims, a click grabs or drops, and the head is
 * posed for the result. The leash length, the grab point and clawLerp, the head's place along its
 * flight, are shared with the aiming and holding code.
 */
#include "game/tools/claw/claw_manipulator.h"

#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/math_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/save/vp_game_data.h"
#include "game/shell/scenes/vp_scene_root_settings.h"
#include "game/tools/claw/claw_parts.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"

namespace vp {

VP_DESCRIBE(ClawManipulator, VPTool) {
  VP_FIELDS(scrunchBud);
  VP_FIELDS(touchPadSensitivityY, grabForce, counterForce, weightRotationCutoff,
            grabCourseCorrection, wheel, trigger, claw, laserHitSpot, laser, clawRopeConnector,
            _hapticsProperties, GrabberColliders, leashRayMask, leashSphereMask, clawspeed,
            clawFlightSpeed, laserHit, laserMiss, laserNeutral, laserSpeed, tickDist,
            _spherecastRadius, _minDistToUseRay, _autoAimRadiusAddition,
            _minDelayBetweenHoverHaptics, shockCordSparks, chargeSphereT);
  VP_FIELDS(leashOn, leashOff, leashOnAir, leashOffAir, leashHum, grabMiss, grabMissRand, tic);
  VP_OPERATIONS(AnimateGrabToLength, HardSetGrabDist);
  VP_READOUT("isGrabbing", self.IsGrabbing());
}

namespace {

constexpr float kReach = 30.0f;
constexpr float kShockCoolDown = 0.8f;  // seconds
constexpr float kMinLeash = 0.03f;
// Metres by which the leash may outrun the held thing before it is drawn back.
constexpr float kLeashSlack = 0.25f;
constexpr float kLeashGiveSpeed = 2.5f;  // m/s
constexpr float kLaserLength = 6.0f;
constexpr float kReturnSpeedShare = 0.38f;
constexpr int kRopeSteps = 30;

// How far the fingers open.
constexpr float kHoldingOpening = 0.85f;
constexpr float kEagerOpening = 0.45f;
constexpr float kMissTwitch = 0.1f;

}  // namespace

float ClawManipulator::GetGrabMaxLength() { return VPSceneRootSettings::GrabDistanceMult * kReach; }

void ClawManipulator::EquipTool() {
  VPTool::EquipTool();
  // The exchange returns the old value, so this block runs on the first equip only.
  if (!std::exchange(_initialized, true)) {
    playerGlobalsRoot = VPPlayerGlobals::I->GetTransform();
    clawBezier = FindComponent<ClawBezier>();
    HideShockParts();
  }
  FollowBudUnlock();
  // Off the tool while equipped, so that the spot trails behind the aim in MoveLaser instead of
  // swinging rigidly with the claw.
  laserHitSpot->GetTransform()->SetParent(playerGlobalsRoot);
  laserHitSpot->SetActive(false);
  // The spot lies where the view aims the claw, on what it aims at.
  for (const Ref<Renderer>& spot :
       laserHitSpot->GetTransform()->FindAllInChildren<Renderer>(Search::IncludeInactive)) {
    spot->marksTheAim = true;
  }
}

void ClawManipulator::UnequipTool() {
  VPTool::UnequipTool();
  laserHitSpot->SetActive(false);
  laserHitSpot->GetTransform()->SetParent(GetTransform());
  if (scrunchBudEnabled) scrunchBud->OnUnequip();
  // Skipped when the tool is put away before it was ever equipped.
  if (_initialized) SetIsBeingShocked(false);
  HideShockParts();
}

// Caches the ability. UpdateClaw compares the cache with the live value each frame, so an unlock
// takes effect while the claw is in use.
void ClawManipulator::FollowBudUnlock() {
  scrunchBudEnabled = VPGameData::ABILITIES->CanUseScrunchBud();
  ZoExtensions::SetActiveGentle(*scrunchBud->GetSceneObject(), scrunchBudEnabled);
}

void ClawManipulator::Tick(VPInput::Hand hand) {
  VPTool::Tick(hand);
  ControlLeash(hand);
  // The permission gates every click, so while it is withheld a click can neither drop nor grab.
  clickDown = VPInput::GetButtonDown(VPInput::Intent::PrimaryToolAction, hand) &&
              VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::ClawDropObject);
  if (scrunchBudEnabled) scrunchBud->DoUpdate(hand);
  wasTickedThisFrame = true;
}

void ClawManipulator::ControlLeash(VPInput::Hand hand) {
  const Vec2 stick = VPInput::GetTouchPos(hand);
  // The wheel stands at -33 degrees with the stick at -1, -5 at rest and 23 at 1.
  wheel->SetLocalEuler({MathHelpers::LinMapClamped(-1.0f, 1.0f, -33.0f, 23.0f, stick.y), 0, 0});
  trigger->SetLocalEuler({VPInput::GetTrigger(hand) * -35.0f + 5.0f, 0.0f, 0.0f});
  if (!grabbedObject) return;

  const bool isReeling = Distance(stick, lastTouchPos) > 0.1f || Math::Abs(stick.y) > 0.3f;
  // Ticks once per tickDist of leash, not per frame: with tickDist 1 and the last tick at 4 m, the
  // next comes past 5 m or below 3 m.
  if (isReeling && Math::Abs(grabTargetDistance - lastGrabDist) > tickDist) {
    tic->PlayOnSelf();
    VPInput::TriggerHaptic(0.2f, hand, HapticsPriority::ToolAdd);
    lastGrabDist = grabTargetDistance;
  }
  lastTouchPos = stick;

  const float shortest = Math::Max(grabbedObject->GrabMinLength(), kMinLeash);
  const auto setLeash = [&](float length) {
    grabTargetDistance = Math::Clamp(length, shortest, GetGrabMaxLength());
  };
  if (Math::Abs(stick.y) > 0.1f) {
    setLeash(grabTargetDistance + stick.y * Time::Delta() * touchPadSensitivityY);
  }
  // A thing that is held up, say by a wall at 3 m with the leash at 5 m, draws the leash in at 2.5
  // m/s until it is 3.25 m long, after 0.7 s. Otherwise the offset would keep its strong pull, and
  // the thing would leap off once free. At the default sensitivity the stick pays out only 1 m/s,
  // so it can't outrun this.
  if (grabTargetDistance > hitPointDistance + kLeashSlack) {
    setLeash(
        Math::MoveTowards(grabTargetDistance, hitPointDistance, kLeashGiveSpeed * Time::Delta()));
  }
}

void ClawManipulator::AnimateGrabToLength(float newGrabTargetDistance, float speed,
                                          bool dropObject) {
  if (dropObject) Drop(true);
  grabAnimating = true;
  grabAnimationStartGTD = grabTargetDistance;
  grabAnimationEndGTD = Math::Min(newGrabTargetDistance, GetGrabMaxLength());
  // Timed by the length asked for, not the capped one: from 2 m to 40 m at 0.1 s per metre takes
  // 3.8 s, though a reach of 30 m ends it there.
  animationLength = Math::Abs(newGrabTargetDistance - grabTargetDistance) * speed;
  animationProgress = 0.0f;
}

void ClawManipulator::StepLeashAnimation() {
  animationProgress += Time::Delta();
  // The last step sets the end length exactly. A zero animationLength ends at once, before
  // anything is divided by it.
  grabAnimating = animationProgress < 0.99f * animationLength;
  grabTargetDistance = Math::Lerp(grabAnimationStartGTD, grabAnimationEndGTD,
                                  grabAnimating ? animationProgress / animationLength : 1.0f);
}

void ClawManipulator::AfterFrame() {
  if (isEquipped) UpdateClaw();
  if (!wasTickedThisFrame) scrunchBud->DisableSFXNotHeld();
  wasTickedThisFrame = false;
  // Or a click on the last frame that a hand drove it would repeat on every frame after.
  clickDown = false;
}

void ClawManipulator::UpdateClaw() {
  if (VPGameData::ABILITIES->CanUseScrunchBud() != scrunchBudEnabled) FollowBudUnlock();
  // Aiming stops while something is held, since grabLocationWS then belongs to the hold. It comes
  // before the click, which acts on this frame's target.
  if (!grabAnimating && !grabbedObject) Aim();
  if (clickDown && !scrunchBud->HookTarget->IsScrunchRoutineActive()) {
    HandleClick();
  } else if (grabAnimating) {
    StepLeashAnimation();
  }
  MoveLaser();
  grabbedObject ? PoseHolding() : PoseEmpty();
}

void ClawManipulator::HandleClick() {
  if (grabbedObject) {
    Drop(true);
    // Drop has just recorded the object as having left by itself. Clearing that afterwards lets
    // the next click take it again at once.
    leftByItself = nullptr;
  } else if (canGrab && hitObjectBase && !WasJustLeftByItself(*hitObjectBase)) {
    Grab(*hitObjectBase, grabLocationWS, true);
  } else if (currentGrabbableStatus == grabbableStatus::neutral) {
    grabMiss->PlayOnSelf();
    grabMissRand->PlayOnSelf();
    // Only a nudge: PoseEmpty eases the fingers shut again.
    claw->openLerp += kMissTwitch;
  }
}

void ClawManipulator::MoveLaser() {
  // A share of the remaining gap per frame, whatever the frame's length: 0.26 at the default
  // speed, so a gap of 1 m shrinks to 0.74 m, then 0.55 m.
  const float follow = laserSpeed * kTunedStep;
  Transform& dot = *laserHitSpot->GetTransform();
  dot.SetPosition(Lerp(dot.GetPosition(), grabLocationWS, follow));

  const Vec3 head = claw->GetTransform()->GetPosition();
  laser->SetPosition(0, head);
  // The beam heads for a point at most 6 m from the head, while the spot goes all the way to the
  // target.
  laser->SetPosition(
      1, Lerp(laser->GetPosition(1), MoveTowards(head, grabLocationWS, kLaserLength), follow));
}

void ClawManipulator::ShowLaser(bool show) {
  ZoExtensions::SetActiveGentle(*laserHitSpot, show);
  laser->SetEnabled(show);
}

void ClawManipulator::PoseHolding() {
  const Transform& held = *grabbedObject->GetTransform();
  grabLocationWS = held.TransformPoint(localGrabOffset.position);
  // The head flies at about clawFlightSpeed in metres per second, but beyond 5 m the time stays
  // the same: 30 / 5 fills clawLerp in a sixth of a second. The lower bound keeps the division
  // finite. Physics starts to pull only once HasHeadArrived is true.
  clawLerp = Math::Clamp01(clawLerp + clawFlightSpeed * Time::Delta() /
                                          Math::Clamp(hitPointDistance, 0.3f, 5.0f));

  const Vec3 ropeTip = clawBezier->lineTip->GetTransform()->GetPosition();
  claw->GetTransform()->SetPose(Lerp(ropeTip, grabLocationWS, clawLerp),
                                held.GetRotation() * localClawGrabRot);
  claw->openLerp = Math::Lerp(claw->openLerp, kHoldingOpening, clawLerp);
  if (HasHeadArrived()) ShowLaser(false);
  clawBezier->DrawBezier(ropeTip, GetGrabAnchor().position,
                         clawRopeConnector->GetTransform()->GetPosition(), kRopeSteps);
  // Kept for PoseEmpty, which flies the head back from here after the object is gone.
  lastGrabLocation = grabLocationWS;
}

void ClawManipulator::PoseEmpty() {
  const bool isBudAiming = scrunchBud->GetState() == ScrunchBud::ScrunchBudState::Aiming;
  ShowLaser(!isBudAiming);

  Transform& head = *claw->GetTransform();
  const Transform& ropeTip = *clawBezier->lineTip->GetTransform();
  head.SetLocalRotation(Slerp(head.GetLocalRotation(), Quat::Identity(), Time::Delta() * 20.0f));
  // Not divided by distance, so the way back takes about 0.09 s at the default speed from any
  // range.
  clawLerp = Math::Clamp01(clawLerp - clawFlightSpeed * Time::Delta() * kReturnSpeedShare);
  head.SetPosition(
      Lerp(ropeTip.GetPosition() + ropeTip.GetForward() * 0.05f, lastGrabLocation, clawLerp));
  // While the bud aims, the laser is hidden, and its colour and the fingers are left as they were.
  if (isBudAiming) return;

  const bool isEager = currentGrabbableStatus == grabbableStatus::grabbable;
  const bool isMiss = currentGrabbableStatus == grabbableStatus::noHit;
  laser->colorGradient = isEager ? laserHit : isMiss ? laserMiss : laserNeutral;
  claw->openLerp =
      Math::Lerp(claw->openLerp, isEager ? kEagerOpening : 0.0f, clawspeed * Time::Delta());
}

bool ClawManipulator::TryShockTool(float shockTime, float damageMultiplier) {
  return TryBeginShock(shockTime, damageMultiplier, kShockCoolDown, claw->GetTransform());
}

void ClawManipulator::OnShockBegun() {
  shockCordSparks->GetTransform()->LookAt(VPPlayerGlobals::Mech->eyeCenter->GetPosition());
  shockCordSparks->GetSceneObject()->SetActive(true);
  chargeSphereT->SetLocalScale(Vec3::One());
  chargeSphereT->GetSceneObject()->SetActive(true);
}

void ClawManipulator::OnShockSpark() { PlayShockBurstFrom(*claw->GetTransform()); }

// The held thing is lost when the shock ends, not when it begins. This drop is no click, so at a
// desk a click on the thing within the next second does not take it back.
void ClawManipulator::OnShockOver() {
  HideShockParts();
  Drop(true);
}

void ClawManipulator::HideShockParts() {
  shockCordSparks->GetSceneObject()->SetActive(false);
  chargeSphereT->GetSceneObject()->SetActive(false);
}

}  // namespace vp
