/*
 * Takes the bud from the claw to its landing place and back. Deploy throws it as a rigid body and
 * starts C_Fly, which watches for ground and hands over to C_Land or to Retract, whose C_Return
 * poses the frozen body by hand on its way home. The current routine is held in
 * stateChangeRoutine, and both Deploy and Retract stop the old one before they start theirs.
 * Collisions and ground probes report to C_Fly through shared flags and lastFoundGroundPos, which
 * it clears as it begins.
 */
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/components/scenes/scene_root_lookup.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/components/transform_changed_resetter.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/tools/scrunch/hook_target.h"
#include "game/tools/scrunch/scrunch_bud.h"

namespace vp {
namespace {

// Seconds.
constexpr float kMaxFlight = 2.5f;
constexpr float kMaxOutOfSight = 0.3f;
constexpr float kSettle = 0.3f;
constexpr float kLanding = 0.35f;
constexpr float kMinReturn = 0.2f;
constexpr float kMaxReturn = 0.6f;

constexpr float kReturnSpeed = 40.0f;
// Whole turns, so that at the end of the return the spin adds nothing to the resting rotation.
constexpr float kReturnSpin = -3.0f * 360.0f;  // degrees in all
constexpr float kSpin = 20.0f;                 // radians a second
constexpr float kMaxSpin = 200.0f;
constexpr float kGrowthRate = 6.0f;
constexpr float kTrailWidth = 3.0f;  // in visual scales

Vec3 CubicBezier(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float t) {
  const float s = 1.0f - t;
  return a * (s * s * s) + b * (3.0f * s * s * t) + c * (3.0f * s * t * t) + d * (t * t * t);
}

// World velocity of the mech: what a moving platform lends it plus its own walking. With no
// platform time accumulated the first part is zero, which also avoids a division by zero.
Vec3 GetMechVelocity() {
  const VPMech& mech = *VPGlobals::GetMech();
  const float seconds = mech.locomotion->AccumulatedMovingPlatformTimeDelta;
  const Vec3 carried =
      seconds == 0.0f ? Vec3::Zero() : mech.locomotion->AccumulatedMovingPlatformDelta / seconds;
  return carried + mech.motionRoot->GetForward() * mech.locomotion->LastMoveSpeed;
}

}  // namespace

void ScrunchBud::Deploy() {
  stateChangeRoutine.StopIfActive();
  lastDeployTime = Time::Now();
  FireSFX->PlayEvent(HookTarget->GetTransform());
  scrunchLight->SetEnabled(true);
  State = ScrunchBudState::Deploying;

  GetBud().SetParent(nullptr);
  hookCol->SetEnabled(true);
  RigidBody& body = GetBody();
  // The spin limit is raised before the spin is set. With chargeInterp at 0 the bud turns at 0.25
  // * 20 * 1.6 = 8 radians a second, and at 1 it turns at 32.
  body.SetMaxAngularSpeed(kMaxSpin);
  body.SetKinematic(false);
  body.SetVelocity(GetMechVelocity() + GetDeployVel() * kPace);
  body.SetAngularVelocity(GetBud().GetRight() * ((chargeInterp * 0.75f + 0.25f) * kSpin * kPace));

  stateChangeRoutine = GlobalCoroutineContainer::AddThread(C_Fly(), HookTarget);
  HookTarget->baseObj->UpdateRegurgitateTime();
  ShowPreview(false);
}

// Adds the share of gravity above the normal one: 9.8 * 0.6 = 5.88 m/s². The launch speed is
// scaled by the same kPace, so the throw lasts as long as an unscaled one but reaches 1.6 times as
// far and high. A kinematic bud is left alone.
void ScrunchBud::EveryPhysicsStep() {
  if (State != ScrunchBudState::Deploying || GetBody().IsKinematic()) return;
  GetBody().SetVelocity(GetBody().GetVelocity() +
                        Vec3::Down() * (kGravity * (kPace - 1.0f) * Time::Delta()));
}

void ScrunchBud::SetVisualScale(float scale) {
  hookVisualRoot->SetLocalScale(Vec3::Splat(scale));
  budTrail->widthMultiplier = scale * kTrailWidth;
}

/// In flight it reaches half of its landed size.
void ScrunchBud::Grow(float flightSeconds) {
  // Growth ends after 1/6 s of flight. Where the curve gives 1, share is 0.5, and the default
  // multiplier of 40 yields 20.5 times the resting scale.
  const float share = deployScaleCurve.Evaluate(Math::Clamp01(flightSeconds * kGrowthRate)) * 0.5f;
  SetVisualScale(hookVisRootDefScale * Math::LerpUnclamped(1.0f, deployEndScaleMult, share));
}

// Stops the body and hands its pose to the routines. It may be called twice in a row, as when
// C_Land freezes the bud and then has to retract it.
void ScrunchBud::Freeze() {
  RigidBody& body = GetBody();
  if (body.IsKinematic()) return;
  body.SetVelocity(Vec3::Zero());
  body.SetAngularVelocity(Vec3::Zero());
  body.SetKinematic(true);
}

Routine ScrunchBud::C_Fly() {
  ShowTrail(true);
  lastFoundGroundPos.reset();
  enteredRetractCol = colEntered = goodCloseCollisionOverride = false;
  lastLineOfSightTimer = 0.0f;

  // Starting one frame below zero makes the first pass count as time zero.
  float flown = -Time::Delta();
  bool stoppedEarly = false;
  Vec3 lastPosition = GetBud().GetPosition();
  while (flown < kMaxFlight && !stoppedEarly && !(colEntered && lastFoundGroundPos)) {
    flown += Time::Delta();
    Grow(flown);
    // Judged before this frame's search, which may set the timer back to zero. Losing sight ends
    // the flight only if a landing spot is already known; touching a forbidden collider ends it
    // regardless.
    stoppedEarly =
        enteredRetractCol || (lastLineOfSightTimer > kMaxOutOfSight && lastFoundGroundPos);
    if (!SearchForGround(lastPosition)) stoppedEarly = true;
    lastPosition = GetBud().GetPosition();
    co_yield Wait::NextFrame();
  }
  // Time ran out without a touch, so the bud comes back even if ground was seen on the way.
  // Retract replaces the routine in stateChangeRoutine, which is this one, so nothing may follow
  // it here.
  if (!colEntered && !stoppedEarly) co_return Retract();

  // After a touch the bud rolls on for up to 0.3 s while the spot below it is refreshed. This is
  // skipped when goodCloseCollisionOverride is set, because a new downward check could replace the
  // spot that the collision chose.
  for (float settled = -Time::Delta();
       settled < kSettle && !stoppedEarly && !goodCloseCollisionOverride;) {
    settled += Time::Delta();
    Grow(flown + settled);
    CheckDownForLandingSpot(GetBud().GetPosition(), false, false);
    co_yield Wait::NextFrame();
  }

  // The spot is stored in the space of its ground, so it is of no use once that ground is gone or
  // its spawn count differs from the one saved with the spot.
  if (!lastFoundGroundPos || enteredRetractCol || !lastFoundGround ||
      TransformChangedResetterExtensions::GetSpawnCount(lastFoundGround->GetTransform()) !=
          lastFoundGroundSpawnCount) {
    co_return Retract();
  }
  co_yield GlobalCoroutineContainer::AddThread(C_Land(), HookTarget);
}

// Eases the bud from where it stopped to the hover point. The target is worked out anew each frame
// from the offset in the ground's space, so it follows ground that moves.
Routine ScrunchBud::C_Land() {
  const Ref<Transform> ground = lastFoundGround->GetTransform();
  const Vec3 start = GetBud().GetPosition();
  const Quat startRotation = GetBud().GetRotation();
  const Quat endRotation =
      Quat::LookRotation(GetEye() - ground->TransformPoint(groundToDeployedOffset)) *
      Quat::Euler(90.0f, 0.0f, 0.0f);
  const float startScale = hookVisualRoot->GetLocalScale().x;
  // Velocity and spin must be read before Freeze clears them. At 10 m/s, coast is 3.5 m, which
  // puts the inner curve points 0.44 m past the start and 0.26 m past the target, so the bud keeps
  // some of its momentum.
  const Vec3 coast = GetBody().GetVelocity() * kLanding;
  const Vec3 spin = GetBody().GetAngularVelocity();
  // One whole turn, if it spins fast enough for that.
  const float spinAngle = spin.Length() * Math::kRadToDeg * kLanding >= 360.0f ? 360.0f : 0.0f;
  Freeze();

  for (float timer = 0.0f; timer < kLanding && ground;) {
    timer += Time::Delta();
    const float t = Math::Clamp01(timer / kLanding);
    const float way = deployEndPosCurve.Evaluate(t);
    const Vec3 target = ground->TransformPoint(groundToDeployedOffset);
    SetVisualScale(Math::LerpUnclamped(startScale, deployEndScaleMult * hookVisRootDefScale,
                                       deployScaleCurve.Evaluate(way)));
    // The added spin is either nothing or a full 360 degrees, so the pose ends on endRotation in
    // both cases.
    GetBud().SetPose(
        CubicBezier(start, start + coast * 0.125f, target + coast * 0.075f, target, way),
        Quat::AngleAxis(Easing::easeOutQuad(0.0f, spinAngle, t), spin.Normalized()) *
            SlerpUnclamped(startRotation, endRotation, Easing::easeInOutQuad(0.0f, 1.0f, t)));
    co_yield Wait::NextFrame();
  }
  // The loop also ends when the ground disappears, and then there is nothing to land on.
  lastFoundGround ? FinishLanding(endRotation) : Retract();
}

// Sets the final pose once more, since the ground may have moved after the last frame of C_Land.
// Handlers of both deployed events still see the state Deploying, as it changes after they are
// raised.
void ScrunchBud::FinishLanding(Quat rotation) {
  GetBud().SetPose(lastFoundGround->GetTransform()->TransformPoint(groundToDeployedOffset),
                   rotation);
  if (!std::exchange(firstDeploy, true)) FirstDeployedEvent.Raise();
  DeployedEvent.Raise();
  State = ScrunchBudState::Deployed;
  HookTarget->baseObj->ungrabbable = false;
  HookTarget->SetDeployedTarget(*lastFoundGround, groundToDeployedOffset, lastFoundGroundSpawnCount,
                                groundNormal);
  activeResetRoot = ZoExtensions::GetSceneRoot(*lastFoundGround);
  // A reset of the ground's scene now calls DoReset, which brings the bud back. Retract undoes
  // this registration.
  if (activeResetRoot) activeResetRoot->AddResettable(this);
  hookCol->GetSceneObject()->SetLayer(GameLayers::kExteriorDynamic);
}

// Picks the duration from the distance to the resting place. From 12 m it is 12 / 40 = 0.3 s,
// divided by kPace to give 0.1875 s; the limits work out as 0.125 s and 0.375 s.
void ScrunchBud::Retract(Vec3 offset, float offsetTiming) {
  const float distance =
      Distance(GetBud().GetPosition(), GetTransform()->TransformPoint(defLocalPos));
  Retract(Math::Clamp(distance / kReturnSpeed, kMinReturn, kMaxReturn) / kPace, offset,
          offsetTiming, true);
}

void ScrunchBud::Retract(float duration, Vec3 offset, float offsetTiming, bool showTrail) {
  if (!hookCol) return;  // it has never been out
  stateChangeRoutine.StopIfActive();
  if (activeResetRoot) std::exchange(activeResetRoot, nullptr)->RemoveResettable(this);
  needsRetrigger = true;
  ShowTrail(showTrail);
  Freeze();
  HookTarget->ClearDeployedTarget();
  hookCol->GetSceneObject()->SetLayer(GameLayers::kScrunchReturn);
  RetractSFX->PlayEvent(HookTarget->GetTransform());
  stateChangeRoutine =
      GlobalCoroutineContainer::AddThread(C_Return(duration, offset, offsetTiming), HookTarget);
}

// Flies the bud home without physics. The collider is off, so nothing on the way can stop it, and
// the end point is read from the claw each frame because the claw keeps moving.
Routine ScrunchBud::C_Return(float duration, Vec3 offset, float offsetTiming) {
  State = ScrunchBudState::Retracting;
  if (!std::exchange(firstRetract, true)) FirstRetractingEvent.Raise();
  RetractingEvent.Raise();
  hookCol->SetEnabled(false);
  chargeInterp = chargeOffset = shakePos = 0.0f;

  const Vec3 start = GetBud().GetPosition();
  const Quat startRotation = GetBud().GetRotation();
  const float startScale = hookVisualRoot->GetLocalScale().x;
  const Vec3 hump = GetMechUp() * (kGravity * duration * 0.5f);
  const Vec3 spinAxis = Cross(GetMechUp(), (start - GetEye()).Normalized());

  for (float timer = -Time::Delta(); timer < duration;) {
    timer += Time::Delta();
    const float t = Math::Clamp01(timer / duration);
    // Plays the outward curve backwards, from its end to its start.
    const float way = 1.0f - deployArcCurve.Evaluate(1.0f - t);
    // Runs from -1 to 1, so that 1 - offMiddle² is a parabola over the path: 0 at both ends, 1
    // halfway, and 0.75 when way is 0.25.
    const float offMiddle = 2.0f * way - 1.0f;
    // The start moves along with a scrunch's jump, so the rest of the path stays continuous as
    // seen from the mech.
    const Vec3 from = timer > offsetTiming ? start + offset : start;
    // The bud keeps its starting rotation for three quarters of the flight and turns to its
    // resting one in the last quarter.
    const Quat upright =
        SlerpUnclamped(startRotation, GetTransform()->GetRotation() * defLocalRot,
                       deployEndPosCurve.Evaluate(Math::Clamp01((t - 0.75f) * 4.0f)));
    SetVisualScale(
        Math::LerpUnclamped(hookVisRootDefScale, startScale, deployScaleCurve.Evaluate(1.0f - t)));
    GetBud().SetPose(Lerp(from, GetTransform()->TransformPoint(defLocalPos), way) +
                         hump * (1.0f - offMiddle * offMiddle),
                     Quat::AngleAxis(t * kReturnSpin, spinAxis) * upright);
    co_yield Wait::NextFrame();
  }

  // The parent comes first, because defLocalPos is in the claw's space.
  GetBud().SetParent(GetTransform());
  GetBud().SetLocalPosition(defLocalPos);
  SetVisualScale(hookVisRootDefScale);
  ShowTrail(false);
  scrunchLight->SetEnabled(false);
  State = ScrunchBudState::Inactive;
  UpdateInactive();
  co_yield Wait::NextFrame();
}

}  // namespace vp
