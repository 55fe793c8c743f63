/*
 * Walks a three-legged side of a crab by moving one foot at a time. The positioner keeps a
 * floor-level frame under the body, shifted toward the target, and each leg remembers its rest
 * spot in that frame. Every frame the group measures how far idle feet lag behind their rest
 * spots, picks one, and calls Step, whose routine moves the foot on physics steps. A leg's
 * LegState decides whether it may be picked, so it must return to Idle before its next step.
 */
#include "game/chapters/topiary/crabs/crab_legs.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/easing.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

VP_DESCRIBE(CrabStepPositioner, Component) {
  VP_FIELDS(offset, maxDist, floorHeightWS, crabBody, crabTarget);
}

VP_DESCRIBE(CrabLeg, Component) {
  VP_FIELDS(FootRB, LegTip, LegState, OnEndOfStep);
  VP_READOUT("localOffset", self.GetLocalOffset());
}

VP_DESCRIBE(CrabLegGroup, Component) {
  VP_FIELDS(BodyTransform, stepPositioner, MinStepDistance, StepSpeed, StepHeight,
            minTimeBetweenSteps, SequentialBonus, StepCurve, backLeg, midLeg, frontLeg,
            startLegState);
}

namespace {

/// Past its rest spot, as a share of the lag, that a stepping foot lands.
constexpr float kOvershoot = 1.3f;

Vec3 AtHeight(Vec3 point, float height) { return {point.x, height, point.z}; }

}  // namespace

// --- The positioner ---

void CrabStepPositioner::EveryFrame() {
  const Vec3 body = AtHeight(crabBody->GetPosition(), floorHeightWS);
  const Vec3 target = crabTarget ? AtHeight(crabTarget->GetPosition(), floorHeightWS) : body;
  // Leads the body by at most maxDist, so feet step toward where the crab is heading. The offset
  // is added along the world's axes and does not turn with the body.
  GetTransform()->SetPosition(MoveTowards(body, target, maxDist) + Vec3(offset.x, 0.0f, offset.z));
  Vec3 forward = crabBody->GetForward();
  forward.y = 0.0f;
  GetTransform()->SetRotation(Quat::LookRotation(forward, Vec3::Up()));
}

// --- A leg ---

void CrabLeg::Initialize(Ref<CrabLegGroup> clg, State ls) {
  myGroup = clg;
  LegState = ls;
  const Vec3 local = clg->stepPositioner->InverseTransformPoint(currentPosWS());
  // The foot's position at this moment becomes its rest spot, so feet must already stand where
  // they belong when the group starts.
  localOffset = {local.x, 0.0f, local.z};
}

Vec3 CrabLeg::currentPosWS() const { return FootRB->GetPosition(); }

bool CrabLeg::Step(Vec3 targetPosLocal, float duration) {
  if (LegState != State::Idle) return false;
  if (stepRoutine.IsActive()) {
    Log::Error("Stopped Running Step Routine. Why???");
    stepRoutine.Stop();
    stepRoutine = RoutineHandle();
  }
  targetLS = targetPosLocal;
  stepDuration = duration;
  stepRoutine = GlobalCoroutineContainer::AddThread(C_Step(), this);
  LegState = State::Stepping;
  return true;
}

Routine CrabLeg::C_Step() {
  co_yield Wait::PhysicsStep();
  FootRB->SetKinematic(true);
  const Vec3 start = currentPosWS();
  float t = 0.0f;
  while (t < 1.0f) {
    // A 0.5 s step with 0.02 s physics steps advances t by 0.04 and takes 25 of them.
    t = Math::Clamp01(t + Time::GetPhysicsStep() / stepDuration);
    // Worked out anew each time because the frame keeps moving during the step; the start stays
    // fixed in the world.
    const Vec3 target = myGroup->stepPositioner->TransformPoint(targetLS);
    // Scaled by duration too, so longer steps also rise higher.
    const float lift = myGroup->StepCurve.Evaluate(t) * myGroup->StepHeight * stepDuration;
    FootRB->MovePosition(Lerp(start, target, Easing::easeInOutQuad(0.0f, 1.0f, t)) +
                         Vec3::Up() * lift);
    co_yield Wait::PhysicsStep();
  }
  OnEndOfStep.Raise();
  // Cleared before the leg turns Idle, or the next Step could find a routine still marked active.
  // Listeners of OnEndOfStep run earlier and still see the leg as Stepping.
  stepRoutine = RoutineHandle();
  LegState = State::Idle;
  co_yield Wait::NextFrame();
}

// --- The group ---

void CrabLegGroup::WhenStarted() {
  LastStepLeg = backLeg;
  for (const Ref<CrabLeg>& leg : {backLeg, midLeg, frontLeg}) {
    if (leg) leg->Initialize(this, startLegState);
  }
}

bool CrabLegGroup::CanStartStep() const {
  int idle = 0;
  for (const Ref<CrabLeg>& leg : {backLeg, midLeg, frontLeg}) {
    if (leg && leg->CanStep()) ++idle;
  }
  // Two idle legs out of three means at most one foot is in the air.
  return idle >= 2 && Time::Now() - lastStepTime > minTimeBetweenSteps;
}

// Gives the stepping order back, front, mid, back. LastStepLeg starts as the back leg, so the
// front leg is favoured first.
Ref<CrabLeg> CrabLegGroup::Predecessor(const Ref<CrabLeg>& leg) const {
  if (leg == backLeg) return midLeg;
  if (leg == midLeg) return frontLeg;
  return backLeg;
}

void CrabLegGroup::EveryFrame() {
  if (!CanStartStep()) return;
  Ref<CrabLeg> chosen;
  float best = 0.0f;
  Vec3 chosenLag;
  Vec3 chosenFoot;
  float chosenDistance = 0.0f;
  for (const Ref<CrabLeg>& leg : {backLeg, midLeg, frontLeg}) {
    if (!leg || !leg->CanStep()) continue;
    const Vec3 home = stepPositioner->TransformPoint(leg->GetLocalOffset());
    const Vec3 foot = AtHeight(leg->currentPosWS(), stepPositioner->GetPosition().y);
    Vec3 lag = home - foot;
    if (leg != backLeg) lag.y = 0.0f;
    const float m = lag.Length();
    if (m <= MinStepDistance) continue;
    // The bonus favours the leg whose turn it is: with a bonus of 0.3 after a back step, a front
    // lag of 0.8 scores 1.1 and beats a mid lag of 1.0.
    const float score = LastStepLeg == Predecessor(leg) ? m + SequentialBonus : m;
    // The back leg is taken on any lag; the others must beat the choice outright.
    const bool better = leg == backLeg ? score > 0.0f : score > best;
    if (!better) continue;
    chosen = leg;
    best = score;
    chosenLag = lag;
    chosenFoot = foot;
    chosenDistance = m;
  }
  if (!chosen) return;
  // A foot lagging 1 m lands 0.3 m beyond its rest spot, so it falls behind again later. The
  // target is kept in the positioner's frame to travel with it.
  Vec3 target = stepPositioner->InverseTransformPoint(chosenFoot + chosenLag * kOvershoot);
  target.y = 0.0f;
  chosen->Step(target, chosenDistance / StepSpeed);
  lastStepTime = Time::Now();
  LastStepLeg = chosen;
}

}  // namespace vp
