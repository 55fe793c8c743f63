/*
 * Holds the calmer half of a charmed larva's behaviour: trailing the puppet's rally point, and
 * checking or eating what a glob sticks to. The idle task follows without end; when the larva
 * loses the ground it leaps back, teleports if the way is blocked, and then follows again. Three
 * small nodes answer within a single update: what the glob is attached to, which object that is,
 * and removing the glob itself. The eating task runs coroutines that approach, get the larva into
 * the object and wait there, reporting through queuedStatusResult.
 */
#include "game/enemies/larvae/charm/charmed_follower_tasks.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/math/random_helpers.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/charmed_task_helpers.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(BtlTask_CharmedIdle, BTLarvaeAction) { VP_FIELDS(centerSeparationRange); }
VP_DESCRIBE(BtlCon_CheckProjectileAttachment, BTLarvaeConditional) {
  VP_FIELDS(projectile, attachType, checkForDataScale);
}
VP_DESCRIBE(BtlTask_GetVPObjectFromProjectile, BTLarvaeAction) {
  VP_FIELDS(inProjectile, outVPObject);
}
VP_DESCRIBE(BtlTask_EatTargetProjectile, BTLarvaeAction) { VP_FIELDS(projectile); }
VP_DESCRIBE(BtlTask_EatGlobbedObject, BTLarvaeAction) {
  VP_FIELDS(projectileVariable, moveStuckFailTime, jumpDistance, groundedCheckInterval);
}

namespace {

using Status = BehaviorTreeStatus;

Status ToStatus(bool success) { return VPBTreeUtility::BoolToSuccessStatus(success); }

const LayerMask kStaticMask = LayerMask::Of(LarvaeBody::kWorldStaticLayer);

// The follow loop is silent within this many reach radii of the goal and full beyond the second.
constexpr float kFollowLoopSilentReach = 1.25f;
// With a reach of 1 m the loop is silent up to 1.25 m from the goal, at half volume at 1.625 m and
// full from 2 m on.
constexpr float kFollowLoopFullReach = 2.0f;

// Leaping back after losing the ground.
constexpr float kLeapBackSpeedFactor = 2.5f;
constexpr float kLeapBackRise = 0.75f;  // metres above the larva's spot
// Without a time-out a follower that comes down on a crate would wait for its landing for ever.
constexpr float kLeapBackTimeout = 6.0f;         // seconds
// Compared with the distance between the landing spot and the spot aimed for, not with the length
// of the leap.
constexpr float kLeapBackCheckDistance = 10.0f;  // metres; beyond it no lip is looked for
constexpr float kRaisedTargetHeight = 0.1f;      // metres above the head
constexpr float kLargeGroundExtents = 12.0f;     // metres
constexpr float kLargeGroundLift = 0.25f;        // metres

constexpr float kEatLeapTimeout = 6.0f;        // seconds
constexpr float kGroundCheckTolerance = 1.0f;  // metres

// Null if the variable is empty or holds something other than a projectile, so each caller checks
// the result.
Ref<PuppetProjectile> GlobIn(const SharedObject& variable) {
  return variable.Get().As<PuppetProjectile>();
}

/// A spot high above the mech's feet on wide ground (a deck, a roof) is lifted a little, so that
/// the ray does not graze that ground.
bool IsMechOnLargeGround() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->locomotion) return false;
  const Ref<Collider> ground = mech->locomotion->GetCurrentGround();
  // The extents are half-sizes, so this is half the diagonal of the ground's box. Half-sizes of
  // 10, 1 and 8 m give about 12.8 and count as large.
  return ground && ground->GetBounds().extents.Length() >= kLargeGroundExtents;
}

}  // namespace

void BtlTask_CharmedIdle::OnStart() {
  BTLarvaeAction::OnStart();
  moveSfxLoopEmitter = nullptr;
  loopEmitterHandle = -1;
  // Gives each larva its own spot around the rally point, so that a group does not crowd onto one
  // place. It has to be drawn before FollowPuppet, which copies it into the goal.
  separationOffset = ZoUtil::RandomDiskVector() * centerSeparationRange.RandomInRange();
  FollowPuppet();
  // Kept for OnEnd to put back. While the task runs, a fall off the world brings the larva back by
  // teleport.
  foundFallKillOverride = larvae->fallKillOverrideAction;
  larvae->fallKillOverrideAction = [ref = GetSelfRef()] {
    if (auto* self = Resume<BtlTask_CharmedIdle>(ref)) self->TeleportToCatchup();
  };
}

// The same sum as the goal in FollowPuppet. Change both together, or the leap back and the volume
// will aim at another spot than the move does.
Vec3 BtlTask_CharmedIdle::GetFollowGoal() const {
  return CharmedLarvaeManager::GetPuppetRallyLocation(false) + separationOffset;
}

// Used at the start and again after each leap back, so it sets up everything anew: the sound, the
// move and the listener for lost ground.
void BtlTask_CharmedIdle::FollowPuppet() {
  moveSfxLoopEmitter = lManager->TryPlayLoopSfx(lManager->sfx_CharmedFollowLoop, loopEmitterHandle,
                                                larvae->GetHeadTrans());
  const std::weak_ptr<BehaviorTreeTask> weak = GetSelf();
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = VPSpatialTarget(
      // Small enough for the function to hold without the heap.
      std::function<VPTransform()>([offset = separationOffset] {
        return VPTransform(CharmedLarvaeManager::GetPuppetRallyLocation(false) + offset);
      }),
      larvae);
  // Reaching the goal does not end the move, so the larva sets off again when the puppet moves
  // away.
  move->followIndefinitely = true;
  move->trackGroundedness = true;
  // The move reports the loss by itself, so this task needs no check of its own per frame.
  move->onLoseGroundedness.Add(*larvae, [weak] {
    if (auto* self = Resume<BtlTask_CharmedIdle>(weak)) self->OnLoseGroundedness();
  });
  followPuppetTask = RegisterTask(larvae->AssignMovementTask(move));
}

void BtlTask_CharmedIdle::OnLoseGroundedness() {
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_LeapBack(GetSelf()), larvae));
}

void BtlTask_CharmedIdle::StopFollowLoop() {
  lManager->StopLoopSfx(lManager->sfx_CharmedFollowLoop, loopEmitterHandle);
  // Dropping the emitter keeps OnUpdate from setting the volume of a sound that is no longer this
  // larva's.
  moveSfxLoopEmitter = nullptr;
}

void BtlTask_CharmedIdle::TeleportToCatchup() { CharmedTasks::TeleportToCatchup(*larvae); }

// Takes the larva from the moment it loses the ground back to following. Each path that is not cut
// short by the end of the task finishes in FollowPuppet, as otherwise the larva would stay where
// it landed.
Routine BtlTask_CharmedIdle::C_LeapBack(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_CharmedIdle>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  if (self->followPuppetTask) self->followPuppetTask->TryAbort();
  // Tells OnUpdate that there is no move to take a reach from, so it leaves the volume alone
  // during the leap.
  self->followPuppetTask = nullptr;
  self->StopFollowLoop();
  self->lManager->TryPlaySfx(self->lManager->sfx_LeapAttack, larva->GetHeadTrans());

  // Fixed at take-off, and the check after landing uses this same point, even if the puppet has
  // moved on by then.
  const Vec3 leapTarget = self->GetFollowGoal() + Vec3::Up() * kLeapBackRise;
  auto leap = MakePooledShared<LarvaeBody::LeapTask>();
  leap->target = leapTarget;
  leap->horizJumpSpeed = larva->leapAttackXSpeed * kLeapBackSpeedFactor;
  leap->timeoutDuration = kLeapBackTimeout;
  self->RegisterTask(larva->PhysicsLeap(leap));
  while (leap->IsRunning()) {
    co_yield Wait::NextFrame();
    if (!Resume<BtlTask_CharmedIdle>(weak)) co_return;
  }
  // The loop tests Resume without storing its result, so self has to be fetched again before it is
  // used.
  if (!(self = Resume<BtlTask_CharmedIdle>(weak))) co_return;

  const Vec3 head = larva->GetHeadPosition();
  // Looks for static ground between the landed larva and the spot it aimed for. A hit means that
  // something like a ledge cuts it off, and it is teleported. From 10 m away or more the check is
  // skipped and the larva simply runs.
  if (DistanceSquared(head, leapTarget) < kLeapBackCheckDistance * kLeapBackCheckDistance) {
    Vec3 target = leapTarget;
    // With the head at a height of 2 m and the target at 5 m, the ray goes to 5.25 m. A target at
    // 2.05 m is less than 0.1 m above the head and stays as it is.
    if (target.y > head.y + kRaisedTargetHeight && IsMechOnLargeGround()) {
      target.y += kLargeGroundLift;
    }
    const Vec3 toTarget = target - head;
    const float distance = toTarget.Length();
    // The first test prevents a division by zero when the head is exactly on the target.
    if (distance > 0.0f &&
        Physics::Raycast(Ray(head, toTarget / distance), distance, kStaticMask, Triggers::Ignore)) {
      self->TeleportToCatchup();
    }
  }
  self->FollowPuppet();
}

BehaviorTreeStatus BtlTask_CharmedIdle::OnUpdate() {
  // The task never finishes by itself; each path returns Running and the tree has to end it.
  // Updates without a move or a loop sound have no volume to set.
  if (!followPuppetTask || loopEmitterHandle < 0) return Status::Running;
  if (!moveSfxLoopEmitter) {
    // The emitter went back to its pool and may play another sound by now.
    StopFollowLoop();
    return Status::Running;
  }
  // A radius of zero means that the move was given none, and the larva's own threshold takes its
  // place.
  const float reach = followPuppetTask->reachRadius > 0.0f ? followPuppetTask->reachRadius
                                                           : larvae->reachTargetThreshold;
  const float distance = Distance(larvae->GetHeadPosition(), GetFollowGoal());
  // Grows louder as the larva falls behind and fades out as it arrives. The clamp keeps the result
  // between 0 and 1 outside the two distances.
  moveSfxLoopEmitter->GetBackingData().volume = Math::Clamp01(
      Math::InverseLerp(kFollowLoopSilentReach * reach, kFollowLoopFullReach * reach, distance));
  return Status::Running;
}

void BtlTask_CharmedIdle::OnEnd() {
  StopFollowLoop();
  followPuppetTask = nullptr;
  // Puts back the handler found in OnStart and empties the saved copy in the same step.
  if (larvae) larvae->fallKillOverrideAction = std::exchange(foundFallKillOverride, nullptr);
  BTLarvaeAction::OnEnd();
}

BehaviorTreeStatus BtlCon_CheckProjectileAttachment::OnUpdate() {
  const Ref<PuppetProjectile> glob = GlobIn(projectile);
  if (!glob) return Status::Failure;
  // With checkForDataScale on, attachType is not looked at: the glob must stick to an object, that
  // object must still exist, and it must be a data eater scale.
  if (checkForDataScale) {
    return ToStatus(glob->attachType == PuppetProjectile::AttachType::VPObject &&
                    glob->attachedObj && glob->attachedObj->TryGetBehavior<DataEaterScale>());
  }
  return ToStatus(glob->attachType == attachType);
}

BehaviorTreeStatus BtlTask_GetVPObjectFromProjectile::OnUpdate() {
  const Ref<PuppetProjectile> glob = GlobIn(inProjectile);
  if (!glob) {
    Log::Error("Invalid value {0} provided to {1}", ZoExtensions::GetNameSafe(inProjectile.Get()),
               "BtlTask_GetVPObjectFromProjectile");
    return Status::Failure;
  }
  // A glob that sticks to no object stores null and still gives Success, so a node that reads the
  // variable has to check it. Failure means that there was no glob at all.
  outVPObject.Set(glob->attachedObj);
  return Status::Success;
}

BehaviorTreeStatus BtlTask_EatTargetProjectile::OnUpdate() {
  // A glob that is already gone counts as eaten, so this node succeeds either way.
  if (const Ref<PuppetProjectile> glob = GlobIn(projectile)) glob->ExplodeAndDespawn(false);
  return Status::Success;
}

void BtlTask_EatGlobbedObject::OnStart() {
  BTLarvaeAction::OnStart();
  queuedStatusResult = Status::Running;
  projectile = GlobIn(projectileVariable);
  // Read once here; the rest of the task works on this object, even if the glob changes later.
  targetVpObject = projectile ? projectile->attachedObj : nullptr;
  if (!projectile || !targetVpObject) {
    // A glob that sticks to no object leaves nothing to eat.
    Log::Error("Invalid value {0} provided to {1}",
               ZoExtensions::GetNameSafe(projectileVariable.Get()), "BtlTask_EatGlobbedObject");
    queuedStatusResult = Status::Failure;
    return;
  }
  // Without this the larva would bump into the glob that sticks to its meal.
  CharmedTasks::IgnoreGlobCollision(*larvae, projectile, true);
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_EatGlobbed(GetSelf()), larvae));
}

LarvaeBody::MoveTaskPtr BtlTask_EatGlobbedObject::ApproachTarget() {
  lManager->TryPlayLoopSfx(lManager->sfx_CharmedFollowLoop, loopSfxHandle, larvae->GetHeadTrans());
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = VPSpatialTarget(targetVpObject->GetTransform());
  move->stuckFailTime = moveStuckFailTime;
  // Stops the move a jump short of the object's surface, leaving the rest to the dive. With a
  // jumpDistance of 3 m, a half-diagonal of 0.5 m and a threshold of 0.2 m, that is 3.7 m from the
  // object.
  move->reachRadius = jumpDistance +
                      ZoExtensions::GetBounds(targetVpObject->GetColliders()).extents.Length() +
                      larvae->reachTargetThreshold;
  return RegisterTask(larvae->AssignMovementTask(move));
}

// Two ways lead into the object: the planned dive from the ground after the approach, or a leap if
// the larva loses the ground on its way. Both end in C_WaitWhileEating, which decides the result.
Routine BtlTask_EatGlobbedObject::C_EatGlobbed(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_EatGlobbedObject>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  const Ref<VPObject> object = self->targetVpObject;
  const LarvaeBody::MoveTaskPtr move = self->ApproachTarget();
  CharmedTasks::GroundLossWatch watch(self->groundedCheckInterval, kGroundCheckTolerance);
  while (move->IsRunning()) {
    if (watch.HasLostGround(*larva)) {
      // Off a ledge or knocked loose: straight at the glob.
      self->lManager->StopLoopSfx(self->lManager->sfx_CharmedFollowLoop, self->loopSfxHandle);
      const auto leap = self->RegisterTask(larva->PhysicsLeap(
          self->projectile->GetTransform()->GetPosition(), kEatLeapTimeout, object));
      co_yield leap->coroutine;
      if (!(self = Resume<BtlTask_EatGlobbedObject>(weak))) co_return;
      // Nothing but landing on the object's own body counts here; coming down beside it fails. The
      // test for a missing body keeps two nulls from being taken for a match.
      if (!object || !leap->landingRb || leap->landingRb != object->rb) {
        self->queuedStatusResult = Status::Failure;
        co_return;
      }
      // The larva already touches the object, so it goes straight in without the dive.
      larva->StartInfest(object.As<IInfestable>(), /*eatInfested=*/true,
                         /*giveInfestedGravity=*/false);
      co_yield self->RegisterCoroutine(
          GlobalCoroutineContainer::AddThread(C_WaitWhileEating(weak), larva));
      co_return;
    }
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_EatGlobbedObject>(weak))) co_return;
  }
  self->lManager->StopLoopSfx(self->lManager->sfx_CharmedFollowLoop, self->loopSfxHandle);
  // A move that fell short fails the task only if the larva was stuck. If it ended in another way,
  // the dive is still tried.
  if (!object ||
      (move->state != LarvaeBody::TaskState::Success && CharmedTasks::WasStuck(*larva, *move))) {
    self->queuedStatusResult = Status::Failure;
    co_return;
  }
  const auto dive = self->RegisterTask(larva->DiveAndInfest(
      object.As<IInfestable>(), /*shouldEat=*/true, /*giveInfestedGravity=*/false, -1.0f));
  co_yield dive->coroutine;
  if (!(self = Resume<BtlTask_EatGlobbedObject>(weak))) co_return;
  // A dive that missed or was broken off leaves the larva outside, with nothing to wait for.
  if (dive->state != LarvaeBody::TaskState::Success) {
    self->queuedStatusResult = Status::Failure;
    co_return;
  }
  co_yield self->RegisterCoroutine(
      GlobalCoroutineContainer::AddThread(C_WaitWhileEating(weak), larva));
}

// Shared by both ways in. It must start after the larva has entered the object, or the loop would
// end at once and judge the meal too early.
Routine BtlTask_EatGlobbedObject::C_WaitWhileEating(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_EatGlobbedObject>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  const Ref<VPObject> object = self->targetVpObject;
  // Stops when the object is gone, when the larva has come out, or when it sits in some other
  // object.
  while (object && larva->infestedObject == object.As<IInfestable>()) {
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_EatGlobbedObject>(weak))) co_return;
  }
  // Out before the object was eaten up: evicted.
  self->queuedStatusResult = ToStatus(!object || object->IsMarkedForDestroy());
}

void BtlTask_EatGlobbedObject::OnEnd() {
  lManager->StopLoopSfx(lManager->sfx_CharmedFollowLoop, loopSfxHandle);
  if (larvae) larvae->SetAnimation(LarvaeBody::AnimState::Idle);
  // Needs the glob to turn its collisions back on, so projectile is cleared after it.
  if (larvae) CharmedTasks::IgnoreGlobCollision(*larvae, projectile, false);
  projectile = nullptr;
  targetVpObject = nullptr;
  BTLarvaeAction::OnEnd();
}

}  // namespace vp
