/*
 * Keeps a leg's foot on the ground and moves it with timed routines. Each frame the leg copies
 * this object's pose, and legState then selects stepping or kicking. Stepping compares aim, the
 * point that is moved, with target, which FindPoint sets at ground height, and starts ActivateMove
 * when they are too far apart. BodyTresk connects its trigger zones to StartAttack and StopAttack
 * and uses the same ActivateMove to send aim towards the mech's eye.
 */
#include "game/enemies/sculptures/body/sculpture_legs.h"

#include "engine/content/describe.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/body/tresk_sculpture.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(SculptureLegs, Component) {
  VP_FIELDS(legState, leg, target, aim, lerpCurve, legRaise, lerpTime, isMoveDistance, distance,
            stepSoundEvent, distanceToFindPoint, checkTouchLeg, yOffset);
}

VP_DESCRIBE(BodyTresk, SculptureLegs) {
  VP_FIELDS(attackCurve, attackPlayer, heighAttack, attackTime, attackTarget);
  VP_OPERATIONS(StartAttack, StopAttack);
}

void SculptureLegs::WhenStarted() {
  // The lift is worked out once here, so a later change of legRaise does not reach the steps.
  _offSetMovement = {0.0f, legRaise, 0.0f};
  FindPoint(aim);
}

void SculptureLegs::EveryFrame() {
  if (leg) leg->SetPose(GetTransform()->GetPosition(), GetTransform()->GetRotation());
  StateUpdate();
}

void SculptureLegs::StateUpdate() {
  switch (legState) {
    case State::PrepAttack:
      return PrepAttack();
    case State::Attack:
      return AttackPlayer();
    case State::Step:
      return CheckStep();
    case State::Nothing:
      return;
  }
}

// Only the height of target changes; its x and z stay as they were. When neither ray hits, or no
// navigable ground lies near the hit, target keeps its old place.
void SculptureLegs::FindPoint(Ref<Transform> aimObj) {
  if (!aimObj || !target) return;
  const Vec3 from = aimObj->GetPosition();
  Vec3 place = target->GetPosition();
  if (const RayHit below =
          Physics::Raycast({from, Vec3::Down()}, distanceToFindPoint, checkTouchLeg)) {
    const std::optional<NavHit> ground = Navigation::FindNearest(below.point, distanceToFindPoint);
    if (!ground) return;
    // With ground at height 3.0 and the default yOffset of 0.1, target lands at 2.9. A hit above
    // takes the ground height as it is.
    place.y = ground->position.y - yOffset;
  } else if (const RayHit above =
                 Physics::Raycast({from, Vec3::Up()}, distanceToFindPoint, checkTouchLeg)) {
    const std::optional<NavHit> ground = Navigation::FindNearest(above.point, distanceToFindPoint);
    if (!ground) return;
    place.y = ground->position.y;
  } else {
    return;
  }
  target->SetPosition(place);
}

void SculptureLegs::CheckStep() {
  if (!aim || !target) return;
  if (Distance(aim->GetPosition(), target->GetPosition()) > distance) {
    // A step starts in every frame in which the foot is still too far; earlier ones run on.
    tempInitialPos = aim->GetPosition();
    // A new step may sound again. The flag then holds the sound to one play, once aim comes within
    // isMoveDistance of target.
    stepSoundPlayed = false;
    canStep = true;
    FindPoint(aim);
    stepRoutine = GlobalCoroutineContainer::AddThread(
        ActivateMove(lerpCurve, tempInitialPos, _offSetMovement, target, aim, lerpTime), this);
  } else {
    canStep = false;
  }
  if (Distance(aim->GetPosition(), target->GetPosition()) < isMoveDistance && stepSoundEvent &&
      !stepSoundPlayed) {
    stepSoundEvent->PlayEvent(target);
    stepSoundPlayed = true;
  }
}

// The start point is fixed, but the target is read anew each frame, so the foot still arrives when
// the target moves on the way. With a moveTime of 1 second, at 0.5 seconds the foot is halfway,
// raised by offSet times the curve's value at 0.5.
Routine SculptureLegs::ActivateMove(Curve animationCurve, Vec3 prevPos, Vec3 offSet,
                                    Ref<Transform> stepTarget, Ref<Transform> stepAim,
                                    float moveTime) {
  elapsedTime = 0.0f;
  while (elapsedTime < moveTime && stepTarget) {
    elapsedTime += Time::Delta();
    const float t = elapsedTime / moveTime;
    if (stepAim) {
      // The last frame can overshoot, for example 1.01 seconds of 1. The clamp then puts the
      // foot's path exactly at the target, while the curve still receives the unclamped 1.01.
      stepAim->SetPosition(Lerp(prevPos, stepTarget->GetPosition(), Math::Clamp01(t)) +
                           offSet * animationCurve.Evaluate(t));
    }
    co_yield Wait::EndOfFrame();
  }
}

void BodyTresk::WhenEnabled() {
  SculptureLegs::WhenEnabled();
  for (Ref<PlayerTriggerTreskLeg> trigger : attackPlayer) {
    if (!trigger) continue;
    trigger->playerInRangeEvent.AddUnique(*this, &BodyTresk::StartAttack);
    trigger->playerOutOfRangeEvent.AddUnique(*this, &BodyTresk::StopAttack);
  }
}

void BodyTresk::WhenDisabled() {
  // Takes off the same two handlers that WhenEnabled added, before the base is disabled.
  for (Ref<PlayerTriggerTreskLeg> trigger : attackPlayer) {
    if (!trigger) continue;
    trigger->playerInRangeEvent.Remove(*this, &BodyTresk::StartAttack);
    trigger->playerOutOfRangeEvent.Remove(*this, &BodyTresk::StopAttack);
  }
  SculptureLegs::WhenDisabled();
}

void BodyTresk::WhenStarted() {
  SculptureLegs::WhenStarted();
  _offSetAttack = {0.0f, heighAttack, 0.0f};
}

// Without a mech, its eye detector or aim, the leg keeps its present state and goes on stepping.
void BodyTresk::StartAttack() {
  Log::Info("StartAttackEvent");
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->eyeHitDetector || !aim) return;
  attackTarget = mech->eyeHitDetector->GetTransform();
  tempInitialPos = aim->GetPosition();
  // Leaving Step keeps CheckStep from starting new steps that would pull aim back during the kick.
  legState = State::Attack;
  // The kick uses the step's curve, lift and time.
  stepRoutine = GlobalCoroutineContainer::AddThread(
      ActivateMove(lerpCurve, aim->GetPosition(), _offSetMovement, attackTarget, aim, lerpTime),
      this);
}

void BodyTresk::AttackPlayer() {
  // The kick counts as done near the eye. From the next frame CheckStep measures aim against its
  // ground target again and brings it back if it is too far away.
  if (attackTarget && aim &&
      Distance(aim->GetPosition(), attackTarget->GetPosition()) < isMoveDistance) {
    legState = State::Step;
  }
}

// Changes the state only; a kick routine that is already running is not stopped here.
void BodyTresk::StopAttack() { legState = State::Step; }

}  // namespace vp
