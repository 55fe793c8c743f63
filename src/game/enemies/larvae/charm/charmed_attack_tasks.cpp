/*
 * Sends a charmed larva at a puppet projectile, the glob, and has it bite the enemy, or eat the
 * data eater scale, that it lands on. Both tasks are a chain of coroutines: OnStart begins the
 * approach, the approach starts a leap, and a collision during the leap starts the bite or the
 * meal. The chain reports through queuedTaskStatus, which the tree reads on each update. The state
 * field decides whether a contact counts and whether the end of a leap was a miss. OnEnd takes
 * back the loop sound, the ignored glob collision and the target lock, whichever step the task
 * stopped in.
 */
#include "game/enemies/larvae/charm/charmed_attack_tasks.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/dataeater/body/data_eater_scale.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_task_helpers.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(BtlTask_AttackEnemy, BTLarvaeAction) {
  VP_FIELDS(projectile, attachDuration, leapDistance, leapXSpeed, damageAmount,
            groundedCheckInterval);
}
VP_DESCRIBE(BtlTask_AttackDataEaterBoss, BTLarvaeAction) {
  VP_FIELDS(projectile, minLeapDistance, leapXSpeedRange, maxLeapYSpeed);
}

namespace {

using Status = BehaviorTreeStatus;

constexpr float kGroundCheckTolerance = 1.0f;  // metres
// Without a time-out a leap that comes down on a larva or a crate would wait for ever, and the
// larva would keep its target locked.
constexpr float kAttackLeapTimeout = 6.0f;  // seconds
// Factor on the larva's offset from the scale's centre of mass, so the push grows with that
// offset: 0.5 m away gives an acceleration between 2 and 3.5.
constexpr MinMaxRange kScalePushRange{4.0f, 7.0f};

}  // namespace

void BtlTask_AttackEnemy::OnStart() {
  BTLarvaeAction::OnStart();
  // Set before the larva has left the ground. That lets no early contact through, because the
  // collision listener is added in C_Leap.
  state = AttackState::Midair;
  queuedTaskStatus = Status::Running;
  projValue = projectile.Get().As<PuppetProjectile>();
  if (!projValue) {
    // Nothing to go after.
    queuedTaskStatus = Status::Failure;
    return;
  }
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Approach(GetSelf()), larvae));
}

// The coroutine keeps a weak pointer and asks Resume for the task again after every yield, since
// the task may have ended in between. A raw self from before a yield must not be used after it;
// the larva is held in its own Ref for that reason.
Routine BtlTask_AttackEnemy::C_Approach(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_AttackEnemy>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  self->lManager->TryPlayLoopSfx(self->lManager->sfx_CharmedFollowLoop, self->loopSfxHandle,
                                 larva->GetHeadTrans());
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = VPSpatialTarget(self->projValue->GetTransform());
  // The move counts as done while the glob is still leapDistance away, 5 m by default, and the
  // leap covers the rest.
  move->reachRadius = self->leapDistance;
  self->RegisterTask(larva->AssignMovementTask(move));
  CharmedTasks::GroundLossWatch watch(self->groundedCheckInterval, kGroundCheckTolerance);
  for (;;) {
    // However the move ended, by arrival or otherwise, the larva leaps. The boss task differs:
    // there an ended move starts no leap.
    if (!move->IsRunning()) {
      co_yield self->StartLeap();
      co_return;
    }
    if (watch.HasLostGround(*larva)) {
      // The move is stopped first, so that it does not steer the larva while physics carries it.
      move->TryAbort();
      self->StartLeap();
      co_return;
    }
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_AttackEnemy>(weak))) co_return;
  }
}

RoutineHandle BtlTask_AttackEnemy::StartLeap() {
  return RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Leap(GetSelf()), larvae));
}

Routine BtlTask_AttackEnemy::C_Leap(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_AttackEnemy>(weak);
  if (!self || !self->projValue) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  // Stays set through leap and bite until OnEnd clears it.
  self->brain->charmedTargetIsLocked = true;
  self->lManager->StopLoopSfx(self->lManager->sfx_CharmedFollowLoop, self->loopSfxHandle);
  // Listening starts before the leap does, so a contact right at take-off is heard.
  self->ListenToPerception(&LarvaePerception::onCollision, &BtlTask_AttackEnemy::OnCollision);
  // The glob sits at the very point the leap aims for. With collisions on, the larva would strike
  // the glob instead of the enemy beneath it.
  CharmedTasks::IgnoreGlobCollision(*larva, self->projValue, true);
  auto leap = MakePooledShared<LarvaeBody::LeapTask>();
  // The position is read once, at take-off; a glob that moves on during the leap is not followed
  // by this code.
  leap->target = self->projValue->GetTransform()->GetPosition();
  leap->horizJumpSpeed = self->leapXSpeed;
  leap->timeoutDuration = kAttackLeapTimeout;
  self->RegisterTask(larva->PhysicsLeap(leap));
  co_yield leap->coroutine;
  if (!(self = Resume<BtlTask_AttackEnemy>(weak))) co_return;
  // OnCollision changes the state when the larva hits an enemy, and from then on C_Bite settles
  // the result. A state that is still Midair here means that the leap touched none.
  if (self->state != AttackState::Midair) co_return;
  self->lManager->TryPlaySfx(self->lManager->sfx_CharmedMissLeap, larva->GetHeadPosition(),
                             larva->spaceType);
  self->queuedTaskStatus = Status::Failure;
}

void BtlTask_AttackEnemy::OnCollision(LarvaeBody& /*larva*/, const Collision& collision) {
  // One leap gives one bite: the first enemy hit moves the state on, and later contacts stop here.
  if (state != AttackState::Midair) return;
  const Ref<VPEnemy> enemy = VPEnemy::GetEnemyFromCollider(collision.collider);
  // A larva is a VPEnemy as well, so bumping into a fellow larva must not count as a hit. The
  // state stays Midair and the leap goes on.
  if (!enemy || enemy.As<EnemyLarvaeBrain>()) return;
  state = AttackState::AttachedToEnemy;
  RegisterCoroutine(
      GlobalCoroutineContainer::AddThread(C_Bite(GetSelf(), collision.collider, enemy), larvae));
}

Routine BtlTask_AttackEnemy::C_Bite(std::weak_ptr<BehaviorTreeTask> weak, Ref<Collider> collider,
                                    Ref<VPEnemy> enemy) {
  auto* self = Resume<BtlTask_AttackEnemy>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  self->RegisterTask(
      larva->EnterLatchAndWiggleState(collider ? collider->GetBody() : nullptr, true));
  self->lManager->TryPlaySfx(self->lManager->sfx_CharmedLatchOnEnemy, larva->GetHeadTrans());
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(self->attachDuration.RandomInRange(),
                                                        larva);
  // The enemy may have gone while the larva clung to it. No damage is dealt then, but the attack
  // still ends in Success.
  if (!(self = Resume<BtlTask_AttackEnemy>(weak))) co_return;
  if (enemy) enemy->TakeDamage(static_cast<float>(self->damageAmount), larva->GetHeadTrans());
  self->queuedTaskStatus = Status::Success;
}

void BtlTask_AttackEnemy::OnEnd() {
  BTLarvaeAction::OnEnd();
  // C_Leap stops this sound too, but a task that ends during the approach never gets that far.
  lManager->StopLoopSfx(lManager->sfx_CharmedFollowLoop, loopSfxHandle);
  state = AttackState::None;
  // Has to come before projValue is cleared, because it needs the glob to turn the collisions back
  // on.
  if (larvae) CharmedTasks::IgnoreGlobCollision(*larvae, projValue, false);
  projValue = nullptr;
  if (brain) brain->charmedTargetIsLocked = false;
}

void BtlTask_AttackDataEaterBoss::OnStart() {
  BTLarvaeAction::OnStart();
  state = AttackState::Approaching;
  queuedTaskStatus = Status::Running;
  projValue = projectile.Get().As<PuppetProjectile>();
  if (!projValue) {
    queuedTaskStatus = Status::Failure;
    return;
  }
  // The handle is kept so that OnLoseGroundedness can stop the approach from outside.
  approachRoutine =
      RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Approach(GetSelf()), larvae));
}

Routine BtlTask_AttackDataEaterBoss::C_Approach(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_AttackDataEaterBoss>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  self->lManager->TryPlayLoopSfx(self->lManager->sfx_CharmedFollowLoop, self->loopSfxHandle,
                                 larva->GetHeadTrans());
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = VPSpatialTarget(self->projValue->GetTransform());
  // The move does not finish on arrival; the loop below measures the distance itself and decides
  // when to leap.
  move->followIndefinitely = true;
  move->trackGroundedness = true;
  // Holds the weak pointer and not self, as the event can fire after the task is gone.
  move->onLoseGroundedness.Add(*larva, [weak] {
    if (auto* task = Resume<BtlTask_AttackDataEaterBoss>(weak)) task->OnLoseGroundedness();
  });
  self->approachMove = self->RegisterTask(larva->AssignMovementTask(move));
  for (;;) {
    // An approach that ends without a leap leaves the task to the tree.
    if (!move->IsRunning() || !self->projValue) co_return;
    const float reach = self->minLeapDistance;
    // Compares squares to save the root: with minLeapDistance 10 the limit is 100, so a glob 9 m
    // away (81) starts the leap and one 11 m away (121) does not. The larva must also stand on the
    // ground; losing it is handled by OnLoseGroundedness.
    if (move->isGrounded &&
        DistanceSquared(larva->GetHeadPosition(), self->projValue->GetTransform()->GetPosition()) <=
            reach * reach) {
      move->TryAbort();
      self->StartLeap();
      co_return;
    }
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_AttackDataEaterBoss>(weak))) co_return;
  }
}

// Replaces the rest of the approach with a leap from wherever the larva is. Without stopping the
// approach coroutine as well, two coroutines would be handling the same attack.
void BtlTask_AttackDataEaterBoss::OnLoseGroundedness() {
  if (approachMove) approachMove->TryAbort();
  if (ZoExtensions::IsNonNullAndRunningOrPaused(approachRoutine)) approachRoutine.Stop();
  StartLeap();
}

void BtlTask_AttackDataEaterBoss::StartLeap() {
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Leap(GetSelf()), larvae));
}

Routine BtlTask_AttackDataEaterBoss::C_Leap(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_AttackDataEaterBoss>(weak);
  if (!self || !self->projValue) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  self->brain->charmedTargetIsLocked = true;
  self->lManager->StopLoopSfx(self->lManager->sfx_CharmedFollowLoop, self->loopSfxHandle);
  // From here on OnCollision accepts contacts, so this precedes the listener and the leap.
  self->state = AttackState::Midair;
  self->ListenToPerception(&LarvaePerception::onCollision,
                           &BtlTask_AttackDataEaterBoss::OnCollision);
  CharmedTasks::IgnoreGlobCollision(*larva, self->projValue, true);
  self->lManager->TryPlaySfx(self->lManager->sfx_CharmedLeap, larva->GetHeadTrans());
  auto leap = MakePooledShared<LarvaeBody::LeapTask>();
  leap->target = self->projValue->GetTransform()->GetPosition();
  // Drawn anew for each leap, between 15 and 22.5 m/s by default, while maxLeapYSpeed caps the
  // climb.
  leap->horizJumpSpeed = self->leapXSpeedRange.RandomInRange();
  leap->maxVertSpeed = self->maxLeapYSpeed;
  self->RegisterTask(larva->PhysicsLeap(leap));
  co_yield leap->coroutine;
  if (!(self = Resume<BtlTask_AttackDataEaterBoss>(weak))) co_return;
  if (self->state != AttackState::Midair) co_return;
  self->lManager->TryPlaySfx(self->lManager->sfx_CharmedMissLeap, larva->GetHeadPosition(),
                             larva->spaceType);
  self->queuedTaskStatus = Status::Failure;
}

// Walks from the collider to its rigid body, to the object on it and to that object's scale
// behaviour. A contact that fails at any step is ignored, and the larva stays Midair and can still
// hit a scale later in the same leap.
void BtlTask_AttackDataEaterBoss::OnCollision(LarvaeBody& /*larva*/, const Collision& collision) {
  if (state != AttackState::Midair || !collision.collider) return;
  const Ref<RigidBody> body = collision.collider->GetBody();
  if (!body) return;
  const Ref<VPObject> object = body->FindComponent<VPObject>();
  if (!LarvaeBody::IsObjectValidInfestable(object)) return;
  if (!object->TryGetBehavior<DataEaterScale>()) return;
  // Tells C_Leap that the leap was no miss, and turns away further contacts while the larva eats.
  state = AttackState::Infesting;
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_EatScale(GetSelf(), object), larvae));
}

Routine BtlTask_AttackDataEaterBoss::C_EatScale(std::weak_ptr<BehaviorTreeTask> weak,
                                                Ref<VPObject> scale) {
  auto* self = Resume<BtlTask_AttackDataEaterBoss>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  larva->StartInfest(scale.As<IInfestable>(), /*eatInfested=*/true, /*giveInfestedGravity=*/false);
  // Ends when the larva is out again, whether it ate the scale up or was driven out early.
  while (larva->IsInfesting()) {
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_AttackDataEaterBoss>(weak))) co_return;
  }
  if (scale && scale->rb) {
    // Off the scale it came out of, for one physics step.
    const Vec3 away = larva->GetHeadPosition() - scale->rb->GetCenterOfMass();
    larva->rb->AddForce(away * kScalePushRange.RandomInRange(), ForceKind::Acceleration);
    co_yield Wait::PhysicsStep();
    if (!(self = Resume<BtlTask_AttackDataEaterBoss>(weak))) co_return;
  }
  // Judged after the push, so a scale that vanished during the physics step counts as eaten. A
  // scale that is still there and not marked for destruction means that the larva came out too
  // soon.
  self->queuedTaskStatus =
      !scale || scale->IsMarkedForDestroy() ? Status::Success : Status::Failure;
}

// Clears the move and the glob last, so the next OnStart begins without leftovers from this run.
void BtlTask_AttackDataEaterBoss::OnEnd() {
  BTLarvaeAction::OnEnd();
  lManager->StopLoopSfx(lManager->sfx_CharmedFollowLoop, loopSfxHandle);
  state = AttackState::None;
  if (larvae) CharmedTasks::IgnoreGlobCollision(*larvae, projValue, false);
  projValue = nullptr;
  approachMove = nullptr;
  if (brain) brain->charmedTargetIsLocked = false;
}

}  // namespace vp
