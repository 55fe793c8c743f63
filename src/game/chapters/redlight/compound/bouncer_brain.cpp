/*
 * Makes a bouncer slide along a line to block the mech and shove it when it comes too close.
 * BouncerLine supplies the points to stand on, BouncerArtController the bell and the sound, and
 * BouncerBrain decides each frame where to go, which way to face and whether to shove. Once
 * isPassable is set, he moves to the passable position and stops shoving.
 */
#include "game/chapters/redlight/compound/bouncer_brain.h"

#include "engine/animation/animator.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/math/rotation_helpers.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/scene/transform_helpers.h"
#include "game/dialogue/barks/vp_bark_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/story/questboard/quest_diagrams.h"
#include "game/story/questboard/questboard.h"

namespace vp {

VP_DESCRIBE(BouncerLine, Component) { VP_FIELDS(isStatic, endA, endB); }

VP_DESCRIBE(BouncerArtController, Component) {
  VP_FIELDS(animator, shoveSound);
  VP_OPERATIONS(DoShove, OnPunch);
}

VP_DESCRIBE(BouncerBrain, Component) {
  VP_FIELDS(bouncerRoot, lookRoot, passablePosition, artController, bouncerLine, mechNearbyOutside,
            mechNearbyInside, movementSpeed, rotationSpeed, shoveForce, bouncerMass, shoveCooldown);
  VP_FIELDS(minShoveDistance, shoveBarksOutside, shoveBarksInside, bouncerAnimator, isPassable,
            maxXRotation);
  VP_OPERATIONS(SetPassible);
  VP_READOUT("shoveTimer", self.GetShoveTimer());
}

namespace {

const NameHash kRingBell("RingBell");
const NameHash kDing("Ding");

bool IsInside(const Ref<MechCollisionTrigger>& trigger) {
  return trigger && trigger->IsMechInside();
}

}  // namespace

// --- The line ---

void BouncerLine::WhenWoken() {
  // The ends are cached on waking whatever isStatic says, so both must be assigned. A static line
  // keeps answering with these points even if its ends move later; any other line reads them live.
  cachedA = endA->GetPosition();
  cachedB = endB->GetPosition();
  cachedMid = (cachedA + cachedB) * 0.5f;
}

Vec3 BouncerLine::EndPointA() const { return isStatic ? cachedA : endA->GetPosition(); }
Vec3 BouncerLine::EndPointB() const { return isStatic ? cachedB : endB->GetPosition(); }
Vec3 BouncerLine::MidPoint() const {
  return isStatic ? cachedMid : (EndPointA() + EndPointB()) * 0.5f;
}

Vec3 BouncerLine::GetClosestPoint(Vec3 point) const {
  return ZoUtil::FindNearestPointOnLine(EndPointA(), EndPointB(), point);
}

// t is not clamped: 0 gives A, 1 gives B, and 1.5 gives a point half a length beyond B.
Vec3 BouncerLine::GetPointAlong(float t) const {
  return LerpUnclamped(EndPointA(), EndPointB(), t);
}

// --- The art ---

void BouncerArtController::DoShove() {
  if (animator) animator->SetTrigger(kRingBell);
  if (shoveSound) shoveSound->PlayOnSelf();
}

// Plays the sound alone, without the bell trigger that DoShove sets.
void BouncerArtController::OnPunch() {
  if (shoveSound) shoveSound->PlayOnSelf();
}

// --- The bouncer ---

Vec3 BouncerBrain::MechPosition() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->GetRootPosition() : Vec3::Zero();
}

Vec3 BouncerBrain::MechEye() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Without an eye this falls back to the root position, and without a mech to the origin.
  return mech && mech->eyeCenter ? mech->eyeCenter->GetPosition() : MechPosition();
}

bool BouncerBrain::IsMechNear() const {
  return IsInside(mechNearbyOutside) || IsInside(mechNearbyInside);
}

void BouncerBrain::WhenWoken() { originalRotation = bouncerRoot->GetRotation(); }

void BouncerBrain::EveryFrame() {
  const bool near = IsMechNear();
  const Vec3 mechPosition = MechPosition();
  Quat facing = originalRotation;
  // Being passable is tested first, so it wins even when the mech is near.
  if (isPassable) {
    goalPos = passablePosition->GetPosition();
    facing = passablePosition->GetRotation();
  } else if (near) {
    goalPos = bouncerLine->GetClosestPoint(mechPosition);
    // The tilt toward the mech's eye is held within maxXRotation either way, so a tall or very
    // close mech cannot make him lean further.
    facing = ExtensionMethods::ClampAroundAxisX(
                 ZoExtensions::GetLookAtFlat(*bouncerRoot, MechEye()), -maxXRotation, maxXRotation)
                 .Normalized();
  } else {
    goalPos = bouncerLine->MidPoint();
    // Clearing the timer when the mech leaves lets the next approach be shoved without waiting out
    // an old cooldown.
    shoveTimer = 0.0f;
  }

  const float dt = Time::Delta();
  // The shove test below measures from this position, before the frame's move.
  const Vec3 before = bouncerRoot->GetPosition();
  bouncerRoot->SetPosition(MoveTowards(before, goalPos, dt * movementSpeed));
  // The turn covers a share of the remaining angle: with a frame of 0.02 seconds and a
  // rotationSpeed of 5, that is a tenth, so it slows as it nears the goal. The move above has a
  // constant speed.
  lookRoot->SetRotation(Lerp(lookRoot->GetRotation(), facing, dt * rotationSpeed));

  if (isPassable || !near) return;
  // A frame that counts down never shoves. With a cooldown of 1 second and frames of 0.25, four
  // frames bring the timer to 0 and the fifth can shove again.
  if (shoveTimer > 0.0f) {
    shoveTimer -= dt;
  } else if (Distance(before, mechPosition) < minShoveDistance) {
    ShoveMech();
    shoveTimer = shoveCooldown;
  }
}

// When the mech is inside both triggers, the outside barks win. The push shrinks with the lean: at
// 60 degrees the flat forward has length 0.5, so half of shoveForce remains.
void BouncerBrain::ShoveMech() {
  Questboard::SetFlag(ZodidaQuestDiagram::BouncerHint);
  if (IsInside(mechNearbyOutside) && shoveBarksOutside) {
    shoveBarksOutside->TryInterrupt();
  } else if (IsInside(mechNearbyInside) && shoveBarksInside) {
    shoveBarksInside->TryInterrupt();
  }
  if (artController) artController->DoShove();
  // The flat forward keeps its shortened length: a bouncer that leans pushes less.
  const Vec3 velocity = lookRoot->GetForward().WithY(0.0f) * shoveForce;
  if (bouncerAnimator) bouncerAnimator->SetTrigger(kDing);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Only the physical hit needs the mech's locomotion; the hint flag, bark, bell and animation
  // have already happened by now.
  if (!mech || !mech->locomotion) return;
  mech->locomotion->ApplyHit(bouncerRoot->GetSceneObject(), velocity, bouncerMass, false);
  mech->locomotion->ForceStop(false);
}

}  // namespace vp
