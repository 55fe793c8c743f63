/*
 * Drives an NPC along waypoint paths and through his animations, resets and merge. The path
 * coroutine walks him from waypoint to waypoint and stops at those that hold for the player, while
 * EveryFrame sets the agent's speed from the headset's distance. The index and path recorded
 * during the walk are what the teleport, resume and reset methods go back to. BushMerge ends the
 * walk and switches locomotion off before its own routine turns him to the headset.
 */
#include "game/characters/vuzi/vp_bush_npc.h"

#include "engine/animation/animator.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider.h"
#include "engine/render/particles/particle_system.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/chapters/topiary/labs/bush_merge_sequence.h"
#include "game/chapters/topiary/vuzi/bush_puppet_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/paths/npc_waypoint_path.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/vehicles/headset/flight/headset_merge_target.h"
#include "game/vehicles/headset/flight/pilotable_headset.h"

namespace vp {
namespace {

constexpr NameHash kTakeOutPuppet = "Take Out Puppet";
constexpr NameHash kStartJumping = "Start Jumping";
constexpr NameHash kStartWalking = "Start Walking";
constexpr NameHash kIdle = "Idle";
constexpr NameHash kThrow = "Throw";
constexpr NameHash kClickRemote = "Click Remote";

// Null without player globals or without a headset, so callers have to test the result.
Ref<Transform> HeadsetTransform() {
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  return globals && globals->pilotableHeadset ? globals->pilotableHeadset->GetTransform() : nullptr;
}

}  // namespace

VP_DESCRIBE(VPBushNPC, VPNpc) {
  VP_FIELDS(animator, firePFX, fireSFX, mergeTarget, bushMergeSequence, remote, puppetController,
            useAnimationBools, headTransform, movementAgent, maxSpeed, minSpeed, distanceToMaxSpeed,
            distanceToMinSpeed, holdOverride);
  VP_OPERATIONS(TakeOutPuppetAnimation, StartJumpAnimationLoop, StartThrowAnimation,
                StartRemoteClickAnimation, StartWalkAnimationLoop, SetIdleAnimation, EnableFire,
                DisableFire, EnableRemote, SlowDown, GoToLastLookTarget, LookAtPlayer,
                SetLastWaypointPathIndex, TeleportToTarget, TeleportToLastWaypointTarget,
                ResumeLastPath, DoReset, FireMechBarrage, BushMerge);
}

void VPBushNPC::WhenWoken() {
  VPNpc::WhenWoken();
  // The pose that DoReset(false) brings him back to.
  startPos = *GetTransform();
}

void VPBushNPC::TakeOutPuppetAnimation() { animator->SetTrigger(kTakeOutPuppet); }
void VPBushNPC::StartJumpAnimationLoop() { animator->SetTrigger(kStartJumping); }
void VPBushNPC::StartThrowAnimation() { animator->SetTrigger(kThrow); }
void VPBushNPC::StartRemoteClickAnimation() { animator->SetTrigger(kClickRemote); }

void VPBushNPC::StartWalkAnimationLoop() {
  if (!useAnimationBools) {
    animator->SetTrigger(kStartWalking);
    return;
  }
  // This method and SetIdleAnimation each write both bools, because a bool, unlike a trigger,
  // stays set until it is changed.
  animator->SetBool(kStartWalking, true);
  animator->SetBool(kIdle, false);
}

void VPBushNPC::SetIdleAnimation() {
  if (!useAnimationBools) {
    animator->SetTrigger(kIdle);
    return;
  }
  animator->SetBool(kStartWalking, false);
  animator->SetBool(kIdle, true);
}

void VPBushNPC::EnableFire() {
  firePFX->Play();
  fireSFX->PlayOnSelf();
}

void VPBushNPC::DisableFire() {
  firePFX->Stop();
  fireSFX->Stop();
}

void VPBushNPC::EnableRemote(bool /*enable*/) { remote->SetActive(true); }

void VPBushNPC::SlowDown() {
  // From the defaults of 7 and 4, one call gives 1.75 and 1, a second 0.4375 and 0.25. EveryFrame
  // picks the new limits up on its next pass.
  maxSpeed *= k_slowDown;
  minSpeed *= k_slowDown;
}

void VPBushNPC::SetLookTarget(VPSpatialTarget target) {
  // One step of history: GoToLastLookTarget comes through here too, so calling it twice returns to
  // the target he started with.
  lastLookTarget = currentLookTarget;
  currentLookTarget = std::move(target);
  locomotion->GetLookAt()->SetTarget(currentLookTarget, false, 2.0f, false);
}

void VPBushNPC::GoToLastLookTarget() { SetLookTarget(lastLookTarget); }

void VPBushNPC::LookAtPlayer() {
  const Ref<VPPlayerGlobals> globals = VPPlayerGlobals::I;
  // With neither a headset in use nor a mech, the look target stays as it was.
  if (globals && globals->IsInHeadset() && HeadsetTransform()) {
    SetLookTarget(HeadsetTransform());
  } else if (const Ref<VPMech> mech = VPPlayerGlobals::Mech) {
    SetLookTarget(mech->eyeCenter);
  }
}

void VPBushNPC::EveryFrame() {
  const Ref<Transform> headset = HeadsetTransform();
  if (!isOnWaypointPath || !headset || !movementAgent) return;
  // The clamp keeps the blend between 0 and 1. With the defaults, 15 m gives (15 - 5) / 20 = 0.5
  // and so 5.5 m/s; 5 m or nearer gives 7, 25 m or farther gives 4. The two distances must differ,
  // or the division is by zero.
  const float d = Math::Clamp(Distance(GetTransform()->GetPosition(), headset->GetPosition()),
                              distanceToMaxSpeed, distanceToMinSpeed);
  movementAgent->speed = Math::Lerp(
      maxSpeed, minSpeed, (d - distanceToMaxSpeed) / (distanceToMinSpeed - distanceToMaxSpeed));
}

// Visits the waypoints from startIndex to the end of the path: with three waypoints and a start of
// 1 it walks to 1 and 2, then leaves with waypointPathIndex at 3.
Routine VPBushNPC::MoveAlongWaypointPathCoroutine(Ref<NPCWaypointPath> path, int startIndex) {
  isOnWaypointPath = true;
  StartWalkAnimationLoop();
  for (int index = startIndex;; ++index) {
    waypointPathIndex = index;
    if (index >= std::ssize(path->waypointPath)) break;
    didReset = false;
    const Ref<NPCWaypoint> waypoint = path->waypointPath[index];
    SetLookTarget(waypoint->GetTransform());
    currentMovementTaskCoroutine = locomotion->AssignAndAwaitMovementTask(waypoint, true);
    co_yield currentMovementTaskCoroutine;
    waypoint->OnBushEnter.Raise();
    if (waypoint->HoldForMechOrHeadset()) {
      lastHoldWaypoint = waypoint;
      lastHoldWaypointIndex = waypointPathIndex;
      LookAtPlayer();
      SetIdleAnimation();
      // He waits until the target is inside while holdOverride is off. A reset also ends the wait,
      // whatever those two say.
      while (!(waypoint->IsTargetInside() && !holdOverride) && !didReset) {
        co_yield Wait::NextFrame();
      }
      StartWalkAnimationLoop();
    }
    lastWaypointPath = path;
    waypoint->OnBushExit.Raise();
    // Takes up a change made to waypointPathIndex during the wait or by an event handler. The loop
    // then adds one, so an index set to 2 sends him to waypoint 3.
    index = waypointPathIndex;
  }
  isOnWaypointPath = false;
  SetIdleAnimation();
  // The base class refuses a new walk while it holds a handle, so a finished walk clears its own.
  waypointPathCoroutine = {};
}

void VPBushNPC::TeleportToTarget(Ref<Transform> target) {
  locomotion->WarpNpc(target->GetPosition());
}

void VPBushNPC::TeleportToLastWaypointTarget() {
  // The index can also be set from outside through SetLastWaypointPathIndex, so both ends of the
  // range are checked. On failure he stays where he is.
  if (!lastWaypointPath || lastHoldWaypointIndex < 0 ||
      lastHoldWaypointIndex >= std::ssize(lastWaypointPath->waypointPath)) {
    Log::Error("{}: VPBushNPC has no waiting waypoint {} to go back to", GetLabel(),
               lastHoldWaypointIndex);
    return;
  }
  TeleportToTarget(lastWaypointPath->waypointPath[lastHoldWaypointIndex]->GetTransform());
}

RoutineHandle VPBushNPC::ResumeLastPath() {
  // Starts at the holding waypoint itself, not at the one after it.
  return MoveAlongWaypointPath(lastWaypointPath, lastHoldWaypointIndex, false);
}

RoutineHandle VPBushNPC::RunToTarget(VPSpatialTarget target) {
  // A stopped run never gets to its SetIdleAnimation, so it cannot put him into idle in the middle
  // of the new run.
  runRoutine.StopIfActive();
  runRoutine = GlobalCoroutineContainer::AddThread(C_RunToTarget(std::move(target)), this);
  return runRoutine;
}

Routine VPBushNPC::C_RunToTarget(VPSpatialTarget target) {
  StartWalkAnimationLoop();
  co_yield locomotion->AssignAndAwaitMovementTask(target, true);
  SetIdleAnimation();
}

void VPBushNPC::DoReset(bool resetToWaypoint) {
  // The routine is stopped before its movement task is cancelled, so that it cannot take the end
  // of the task for an arrival and go on to the next waypoint.
  waypointPathCoroutine.StopIfActive();
  locomotion->CancelTask();
  if (resetToWaypoint) {
    TeleportToLastWaypointTarget();
    waypointPathIndex = lastHoldWaypointIndex;
    // The base refuses while it still holds the stopped routine's handle: a caller walks him on.
    if (lastWaypointPath) MoveAlongWaypointPath(lastWaypointPath, lastHoldWaypointIndex, false);
    didReset = true;
  } else {
    startPos.applyToAbsoluteValuesOf(*GetTransform());
  }
  SetIdleAnimation();
}

void VPBushNPC::FireMechBarrage() {
  const Ref<BushPuppetController> puppet = FindInChildren<BushPuppetController>();
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // The puppet is looked up among his children on each call; without one, or without a mech,
  // nothing is fired.
  if (!puppet || !mech) return;
  puppet->FireBarrage(VPSpatialTarget(mech->eyeHitDetector->GetTransform()), k_barrageShots,
                      k_barrageAim, 0.0f, false, k_barrageSpread);
}

RoutineHandle VPBushNPC::BushMerge() {
  waypointPathCoroutine.StopIfActive();
  locomotion->CancelTask();
  // Locomotion is switched off so that it does not compete with the rotations that C_TurnToHeadset
  // writes. A second call restarts the turn from the pose he has by then.
  locomotion->SetEnabled(false);
  mergeRoutine.StopIfActive();
  mergeRoutine = GlobalCoroutineContainer::AddThread(C_TurnToHeadset(), this);
  return mergeRoutine;
}

Routine VPBushNPC::C_TurnToHeadset() {
  SetIdleAnimation();
  // Set before the headset is looked for, so IsMerging is true even when there is none and the
  // routine ends at once.
  isMerging = true;
  const Ref<Transform> headset = HeadsetTransform();
  if (!headset) co_return;
  Transform& body = *GetTransform();
  const Vec3 own = body.GetPosition();
  // Raising or lowering the headset's position to his own height keeps him from tilting toward it.
  // The goal is taken once, so a headset that moves during the turn is not followed.
  const Quat goal = Quat::LookRotation(headset->GetPosition().WithY(own.y) - own, body.GetUp());
  const Quat bodyFrom = body.GetRotation();
  const Quat headFrom = headTransform ? headTransform->GetRotation() : bodyFrom;
  // The loop ends only once t has passed 1, and the cap makes the last pass land exactly on the
  // goal. At 0.1875 s a frame, t goes 0.25, 0.5, 0.75, 1 and 1.25, which is five passes.
  for (float t = 0.0f; t <= 1.0f;) {
    t += Time::Delta() / k_mergeTurn;
    body.SetRotation(Lerp(bodyFrom, goal, std::min(t, 1.0f)));
    // Written after the body, because a head parented below it is carried along by the body's
    // turn.
    if (headTransform) headTransform->SetRotation(Lerp(headFrom, goal, std::min(t, 1.0f)));
    co_yield Wait::NextFrame();
  }
  co_yield Wait::NextFrame();
}

VP_DESCRIBE(VPBushAnimatorEventer, Component) {
  VP_FIELDS(duplicatePuppet, originalHand, remoteClickSound);
  VP_OPERATIONS(EnablePuppet, ClickRemote);
}

// Swaps the hand for the duplicate puppet within one call, so that no frame shows both or neither.
void VPBushAnimatorEventer::EnablePuppet() {
  duplicatePuppet->SetActive(true);
  originalHand->SetActive(false);
}

void VPBushAnimatorEventer::ClickRemote() { remoteClickSound->PlayOnSelf(); }

}  // namespace vp
