/*
 * Moves two kinds of sculpture piece with routines run by GlobalCoroutineContainer. One glides to
 * a place and back or, as a rivet, watches each frame for arrival, turns its body kinematic and
 * later releases it. The other is an arm that counts throw requests, then frees its pivot and
 * turns on a MoveWithPhysics follower, which C_ResetArm switches off again after a delay. The
 * arm's flags decide whether a throw, a hold or a reset may go ahead, and wasDropped ends them
 * all.
 */
#include "game/enemies/sculptures/garden/garden_arms.h"

#include "engine/content/describe.h"
#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/sculptures/kinds/y_arms.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(MovingRivetSculpture, Component) {
  VP_FIELDS(startTransform, placeToMove, secondsWaitToRetract, movingTime, ignoreColls, _isRivet,
            reachedPlaceEventRivet, rivetIsBack);
  VP_OPERATIONS(MoveTheObject, HasFinished);
}

VP_DESCRIBE(TestingArmPhysics, Component) {
  VP_FIELDS(headEye, armPivotRB, ogPivotTransform, rotationStopHindge, armMWP, dropArm, armLine,
            lineColor, readyToThrowCount, delaySec, dropMeSecs);
  VP_OPERATIONS(HeldByPlayer);
}

VP_DESCRIBE(LasoEffectArms, Component) {}

// ----------------------------------------------------------------------------------------------
// The rivet

void MovingRivetSculpture::WhenStarted() {
  thisVPObject = GetSceneObject()->FindComponent<VPObject>();
  if (!thisVPObject) return;
  // Each listed collider is paired with each of the object's own, so contact between them can't
  // disturb the piece as it moves.
  for (Ref<Collider> ignored : ignoreColls) {
    for (Ref<Collider> own : thisVPObject->colliders) {
      if (ignored && own) Physics::IgnoreCollision(*ignored, *own);
    }
  }
}

void MovingRivetSculpture::MoveTheObject() {
  // Both routines start together, so the wait includes the trip out: with the defaults the piece
  // travels for 2 seconds, rests for about 3 and turns back at 5. Keep the wait longer than
  // movingTime, or the two moves write the position in the same frames.
  moveRoutine = GlobalCoroutineContainer::AddThread(C_Move(placeToMove, movingTime), this);
  GlobalCoroutineContainer::AddThread(C_ReturnAfter(secondsWaitToRetract), this);
}

Routine MovingRivetSculpture::C_Move(Ref<Transform> goal, float time) {
  if (!goal) co_return;
  const Vec3 target = goal->GetPosition();
  for (float elapsed = 0.0f; elapsed < time;) {
    elapsed += Time::Delta();
    // Each step starts from the current position, not the first one, so the piece runs ahead of an
    // even glide: in four equal steps it has covered 25, 62.5, about 91 and then 100 percent.
    GetTransform()->SetPosition(Lerp(GetTransform()->GetPosition(), target, elapsed / time));
    co_yield Wait::EndOfFrame();
  }
  // Lands exactly on the goal, and is the whole move when time is zero and the loop never runs.
  GetTransform()->SetPosition(target);
}

Routine MovingRivetSculpture::C_ReturnAfter(float seconds) {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  if (_isRivet) {
    HasFinished();
  } else {
    moveRoutine = GlobalCoroutineContainer::AddThread(C_Move(startTransform, movingTime), this);
  }
}

void MovingRivetSculpture::EveryFrame() {
  if (!_isRivet || reachedGoal || !placeToMove) return;
  if (Distance(GetTransform()->GetPosition(), placeToMove->GetPosition()) >= kReachedDistance)
    return;
  reachedPlaceEventRivet.Raise();
  // Keeps the event to one per arrival; HasFinished clears it for the next.
  reachedGoal = true;
  if (const Ref<RigidBody> body = GetSceneObject()->FindComponent<RigidBody>())
    body->SetKinematic(true);
  // The raise of 0.5 also takes the rivet out of the 0.1 reach distance, provided both transforms
  // share a parent of unit scale.
  GetTransform()->SetLocalPosition(placeToMove->GetLocalPosition() + Vec3(0.0f, kRaise, 0.0f));
  GlobalCoroutineContainer::AddThread(C_ReturnAfter(secondsWaitToRetract), this);
}

void MovingRivetSculpture::HasFinished() {
  const Ref<RigidBody> body = GetSceneObject()->FindComponent<RigidBody>();
  // Without a rigid body nothing happens, not even the rivetIsBack event.
  if (!body) return;
  rivetIsBack.Raise();
  body->SetKinematic(false);
  reachedGoal = false;
}

// ----------------------------------------------------------------------------------------------
// The testing arm

void TestingArmPhysics::WhenStarted() {
  rb = GetSceneObject()->FindComponent<RigidBody>();
  disVpObect = GetSceneObject()->FindComponent<VPObject>();
  ShowColor(0);
}

void TestingArmPhysics::WhenEnabled() {
  if (dropArm) dropArm->armDroppedEvent.AddUnique(*this, &TestingArmPhysics::DroppedArm);
}

void TestingArmPhysics::WhenDisabled() {
  if (dropArm) dropArm->armDroppedEvent.Remove(*this, &TestingArmPhysics::DroppedArm);
}

void TestingArmPhysics::ShowColor(int step) {
  // Steps beyond the list are ignored, so a short colour list keeps its last shown colour.
  if (armLine && step >= 0 && step < static_cast<int>(lineColor.size())) {
    armLine->colorGradient = lineColor[step];
  }
}

void TestingArmPhysics::Throw(float fireForce, Ref<Transform> punchTarget) {
  // Requests count even while the arm is held. With the default of 3, calls 1 and 2 show colours 1
  // and 2, call 3 leaves the colour alone, and call 4 flings the arm.
  ++countThrowPlayer;
  if (countThrowPlayer < readyToThrowCount) ShowColor(countThrowPlayer);
  if (_isHeldByPlayer || wasDropped || !armMWP || countThrowPlayer <= readyToThrowCount) return;
  if (armPivotRB) armPivotRB->SetKinematic(false);
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  armMWP->_target = punchTarget ? punchTarget : (mech ? mech->eyeCenter : nullptr);
  armMWP->_maxPositionVelocity = fireForce;
  armMWP->SetEnabled(true);
  // A request that gets this far during a fling only updates target and speed, so each fling has a
  // single reset routine.
  if (_thrown) return;
  _thrown = true;
  countThrowPlayer = 0;
  armBack = GlobalCoroutineContainer::AddThread(C_ResetArm(delaySec, false), this);
}

void TestingArmPhysics::HeldByPlayer(bool isHeld) {
  if (wasDropped) return;
  if (rotationStopHindge) rotationStopHindge->SetUseLimits(true);
  _isHeldByPlayer = isHeld;
  isReset = isHeld;
  // Limits how long the player can hold on: after dropMeSecs the routine makes the arm let go if
  // isReset is still set.
  if (isHeld) armBack = GlobalCoroutineContainer::AddThread(C_ResetArm(dropMeSecs, true), this);
}

Routine TestingArmPhysics::C_ResetArm(float seconds, bool drop) {
  if (wasDropped) co_return;
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(seconds, this);
  // Tested again because the arm may have dropped during the wait, and DroppedArm destroys the
  // follower used below.
  if (wasDropped) co_return;
  if (armMWP) armMWP->SetEnabled(false);
  if (armPivotRB) {
    armPivotRB->SetKinematic(true);
    // Returns the pivot to its rest rotation once it is kinematic, so physics no longer swings it.
    if (ogPivotTransform) armPivotRB->GetTransform()->SetRotation(ogPivotTransform->GetRotation());
  }
  _thrown = false;
  if (drop && isReset) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kLetGoDelay, this);
    if (rotationStopHindge) rotationStopHindge->SetUseLimits(false);
    if (disVpObect) disVpObect->DropMe();
    isReset = false;
  }
  ShowColor(0);
}

void TestingArmPhysics::DroppedArm(int) {
  if (armMWP) Destroy(armMWP);
  // Nothing here clears this flag, so later throws, holds and pending resets all stop at it.
  wasDropped = true;
  SetEnabled(false);
}

}  // namespace vp
