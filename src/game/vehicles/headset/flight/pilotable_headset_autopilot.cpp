// The two autopilots: the target autopilot flies to a transform and then follows it; the merge
// autopilot turns the headset toward a character and flies into it.
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/transform_helpers.h"
#include "game/dialogue/beats/vp_conversation_beat_data.h"
#include "game/mech/cockpit/analog_mech_throttle.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/headset_merge_target.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"
#include "game/vehicles/headset/flight/pilotable_headset_sfx.h"

namespace vp {

namespace {

constexpr float kAtTargetDistance = 0.2f;
constexpr float kTurnRate = 0.5f;          // of the turn a second: it takes 2 s
constexpr float kApproachStep = 0.5f;      // metres a frame at a time factor of 1
constexpr float kApproachDistance = 3.0f;  // over which a time factor other than 1 is spread
constexpr float kArrivedDistance = 0.01f;
constexpr float kMergeLookDot = 0.9f;
constexpr float kMergeLockAfter = 3.5f;   // seconds of turning
constexpr float kMergeSpeed = 5.0f;       // metres a second
constexpr float kMergeTurnSpeed = 40.0f;  // degrees a second
constexpr float kMergeArrivedDistance = 0.05f;

}  // namespace

// The flags are set before the routine starts: targetAutoPilot turns UpdateMovement away from the
// controls at once, and movingToInitialTarget keeps UpdateTargetAutoPilot idle so that it does not
// fight the approach over the transform. With skipMatch the headset jumps to the target and the
// returned handle is empty, which callers must expect.
RoutineHandle PilotableHeadset::MoveToTargetAndStartAutoPilot(Ref<Transform> target,
                                                              Ref<VPConversationBeatData> beat,
                                                              bool skipMatch, float timeMod) {
  if (beat) beat->Play(this);
  rb->SetKinematic(true);
  targetAutoPilot = true;
  movingToInitialTarget = true;
  targetAutoPilotTarget = target;
  DropYoleAndThrottle(false);
  DisableYoleAndThrottleAndKey();
  if (throttle) throttle->SetThrottleToMax();
  if (!skipMatch) {
    // A factor of zero or less would give the approach a step that never closes the distance, and
    // its loop would run forever.
    if (timeMod <= 0.0f) {
      Log::Error("{}: an autopilot time factor of {} never arrives; 1 is used", GetLabel(),
                 timeMod);
      timeMod = 1.0f;
    }
    return GlobalCoroutineContainer::AddThread(C_MoveToTarget(target, timeMod), this);
  }
  movingToInitialTarget = false;
  GetTransform()->SetPosition(target->GetPosition());
  GetTransform()->SetRotation(target->GetRotation());
  return {};
}

// Runs in three stages: turn to face the target, fly straight to it, then turn to match its
// rotation. The goal position is read once at the start, while the final rotation is read afresh
// each frame.
Routine PilotableHeadset::C_MoveToTarget(Ref<Transform> target, float timeMod) {
  const Ref<Transform> t = GetTransform();
  const Vec3 p = target->GetPosition();
  const Quat r0 = rb->GetRotation();
  // Its flying side, the negative forward axis, faces the target.
  const Quat facing =
      Quat::AngleAxis(180.0f, Vec3::Up()) * Quat::LookRotation(p - rb->GetPosition());
  for (float turn = 0.0f; turn <= 1.0f; turn += kTurnRate * Time::Delta()) {
    t->SetRotation(Slerp(r0, facing, turn));
    co_yield Wait::NextFrame();
  }
  const float distance = Distance(t->GetPosition(), p);
  // Spreads the factor over the distance: at 6 m a factor of 2 becomes 2 / (6 / 3) = 1, so 0.5 m a
  // frame; at 12 m it becomes 0.5, so 0.25 m a frame. The check for zero avoids a division by
  // zero.
  if (timeMod != 1.0f && distance > 0.0f) timeMod /= distance / kApproachDistance;
  while (Distance(t->GetPosition(), p) > kArrivedDistance) {
    t->SetPosition(MoveTowards(t->GetPosition(), p, kApproachStep * timeMod));
    co_yield Wait::NextFrame();
  }
  const Quat from = t->GetRotation();
  for (float turn = 0.0f; turn <= 1.0f; turn += kTurnRate * Time::Delta()) {
    t->SetRotation(Slerp(from, target->GetRotation(), turn));
    co_yield Wait::NextFrame();
  }
  // The loops stop within 0.01 m and just short of a full turn, so the exact pose is set here
  // before UpdateTargetAutoPilot takes over.
  t->SetPosition(p);
  t->SetRotation(target->GetRotation());
  movingToInitialTarget = false;
}

bool PilotableHeadset::IsAtTarget() const {
  return targetAutoPilot && targetAutoPilotTarget &&
         Distance(rb->GetPosition(), targetAutoPilotTarget->GetPosition()) <= kAtTargetDistance;
}

// Copies the target's pose on each call once the approach is over. If the target is gone, the
// autopilot switches itself off and UpdateMovement falls through to the merge or free flight.
void PilotableHeadset::UpdateTargetAutoPilot() {
  if (movingToInitialTarget) return;
  if (!targetAutoPilotTarget) {
    targetAutoPilot = false;
    return;
  }
  const Vec3 position = targetAutoPilotTarget->GetPosition();
  const Quat rotation = targetAutoPilotTarget->GetRotation();
  GetTransform()->SetPosition(position);
  GetTransform()->SetRotation(rotation);
  // The body gets the same pose as the transform, since IsAtTarget measures from the body.
  rb->SetPosition(position);
  rb->SetRotation(rotation);
}

void PilotableHeadset::StartMerge(HeadsetMergeTarget& target) {
  if (mergeAutoPilot) return;
  StartMergeAutopilot();
  mergeFinalTarget = target.target;
  mergeTarget = target;
}

void PilotableHeadset::StartMergeAutopilot() {
  if (mergeAutoPilot || !VPPlayerGlobals::I || !VPPlayerGlobals::I->IsInHeadset()) return;
  mergeAutoPilot = true;
  if (sfx) sfx->PlayGenericAutoPilotSFX();
  rb->SetKinematic(true);
}

void PilotableHeadset::UpdateMergeAutoPilot(float dt) {
  if (!mergeFinalTarget) return;
  const Ref<Transform> t = GetTransform();
  const Vec3 goal = mergeFinalTarget->GetPosition();
  // Any one of the three conditions starts the flight, and locked then holds it, so the headset
  // stops turning for good. At 40 degrees a second, 3.5 s cover about 140 degrees, so a goal right
  // behind may be flown to before the turn is complete.
  if (locked || lookTimer > kMergeLockAfter || QuarnTools::IsLookingAt(*t, goal, kMergeLookDot)) {
    locked = true;
    const Vec3 next = MoveTowards(t->GetPosition(), goal, kMergeSpeed * dt);
    rb->MovePosition(next);
    if (Distance(rb->GetPosition(), next) <= kMergeArrivedDistance && mergeTarget) {
      mergeTarget->OnMerge();
    }
    return;
  }
  // The direction is negated because the headset flies along its negative forward axis.
  const Quat look = Quat::LookRotation(-(goal - t->GetPosition()), Vec3::Up());
  t->SetRotation(RotateTowards(t->GetRotation(), look, kMergeTurnSpeed * dt));
  lookTimer += dt;
}

}  // namespace vp
