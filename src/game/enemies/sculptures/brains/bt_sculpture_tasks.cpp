/*
 * Moves sculptures about and times their attacks as behaviour tree tasks. A start picks a goal and
 * hands it either to the locomotion, whose callback later sets the queued status, or to the
 * physics mover, which chases a marker object that the task places or slides. Updates then turn
 * status, distances and elapsed time into the answer for the tree. The marker and mover belong to
 * the body, not to a task, so the task that wrote to them last decides where the body rolls.
 */
#include "game/enemies/sculptures/brains/bt_sculpture_tasks.h"

#include "engine/animation/animator.h"
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/describe.h"
#include "engine/math/random.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/enemies/sculptures/body/sculpture_base.h"
#include "game/enemies/sculptures/body/vp_sculpture_enemy_base.h"
#include "game/enemies/sculptures/body/vulnerable_point_sculpture.h"
#include "game/enemies/sculptures/kinds/dog_attacks.h"
#include "game/enemies/sculptures/kinds/dog_sculpture_legs.h"
#include "game/enemies/sculptures/kinds/physics_fetch.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/objects/behaviors/move_with_physics.h"

namespace vp {
namespace {

using Status = BehaviorTreeStatus;

// These are world axes, so the sides do not turn with the target. The final return covers a value
// outside the enumeration.
Vec3 DirectionOf(NPCGoToTarget::DirState state) {
  switch (state) {
    case NPCGoToTarget::DirState::Front:
      return Vec3::Forward();
    case NPCGoToTarget::DirState::Back:
      return Vec3::Back();
    case NPCGoToTarget::DirState::Right:
      return Vec3::Right();
    case NPCGoToTarget::DirState::Left:
      return Vec3::Left();
  }
  return Vec3::Forward();
}

NPCGoToTarget::DirState NextOf(NPCGoToTarget::DirState state) {
  // Follows the declaration order, so the circle crosses from Front to Back before it takes Right
  // and Left, and 3 + 1 wraps to 0, Front again. The 4 must match the number of `DirState` values.
  return static_cast<NPCGoToTarget::DirState>((static_cast<int>(state) + 1) % 4);
}

/// Puts the marker at the point and makes it the physics mover's target.
void AimMover(Ref<SceneObject> marker, Ref<MoveWithPhysics> mover, Vec3 point) {
  if (!marker) return;
  marker->GetTransform()->SetPosition(point);
  if (mover) mover->_target = marker->GetTransform();
}

}  // namespace

VP_DESCRIBE(NPCGoToTarget, BTNPCAction) {
  VP_FIELDS(target, rollAroundTarget, distanceFromTarget, attackTime, jointAttack);
}

VP_DESCRIBE(BTTaskNPCNonPhysicsWander, BTNPCAction) {
  VP_FIELDS(wanderDistanceRange, _stayCloseToHome, wanderTargets, timeOutDuration, _isInOrder);
}

VP_DESCRIBE(BTTaskNPCPhysicsWander, BTNPCAction) {
  VP_FIELDS(sculptureBase, wanderRadious, blinkChance, distanceForSuccess, moveSphereSpeed,
            timeoutDuration);
}

VP_DESCRIBE(BTScupltureWander, BTSculptureAction) {
  VP_FIELDS(wanderRadious, blinkChance, distanceForSuccess, moveSphereSpeed, timeoutDuration);
}

VP_DESCRIBE(BTSculpturePrepAttack, BTNPCAction) {
  VP_FIELDS(prepTime, dogPrep, vulnerableTargets, physicsFetch);
}

VP_DESCRIBE(BTYellowAttachAction, BTNPCAction) {
  VP_FIELDS(target, waitForAttack, moveDistanceAttack, smallWonderSpeed, minDistancefromTarget,
            sculptureBase, dogYellowAttk, distanceToFindPoint, checkForFloor);
}

// ----------------------------------------------------------------------------------------------
// Going to a target

void NPCGoToTarget::SpinAttack(bool isSpinning) {
  if (jointAttack) jointAttack->Spinning(isSpinning);
}

void NPCGoToTarget::OnStart() {
  BTNPCAction::OnStart();
  // The spin begins before the target is known, so the failure path below has to stop it again.
  SpinAttack(true);
  queuedTaskStatus = Status::Running;
  VPBTreeUtility::TryGetTransformFromVar(target.GetVariable(), targetTrans);
  startTime = 0.0f;
  if (!targetTrans || !npcBase) {
    SpinAttack(false);
    queuedTaskStatus = Status::Failure;
    return;
  }
  const Vec3 goal = targetTrans->GetPosition();
  // Navigation is preferred: a body with both movement flags and a navigator does not get its
  // marker placed here.
  if (npcBase->_moveWithNav && npcBase->GetNavigator()) {
    const Ref<NpcLocomotion> navigator = npcBase->GetNavigator();
    // With the default range the candidate lies 3 to 6 m from the goal in a random direction. It
    // need not be on the mesh, so the nearest mesh point within 6 m replaces it.
    const Vec3 candidate =
        goal + Random::UnitVector() * Random::Range(distanceFromTarget.x, distanceFromTarget.y);
    const NavFilter filter =
        navigator->GetAgent() ? navigator->GetAgent()->GetFilter() : NavFilter();
    const std::optional<NavHit> point =
        Navigation::FindNearest(candidate, distanceFromTarget.y, filter);
    // Nothing is requested without a mesh point. The status stays Running, and unless the physics
    // test in `OnUpdate` reports an arrival, the task spins until `attackTime` fails it.
    if (!point) return;
    // The locomotion first ends any move still going, perhaps this task's own from an earlier run:
    // only the current run's answer counts.
    const int current = ++run;
    // The counter has to go up before this call, because the old move's callback may fire inside
    // it and would otherwise match. The callback holds the task weakly, since the task may be gone
    // by then, and it ignores its flag: any end of the current move counts as success.
    navigator->AssignMovementTask(
        VPSpatialTarget(point->position), false,
        [self = GetSelf(), current](bool) {
          const auto task = std::static_pointer_cast<NPCGoToTarget>(self.lock());
          if (!task || task->run != current) return;
          task->SpinAttack(false);
          task->queuedTaskStatus = Status::Success;
        },
        false, false);
  } else if (npcBase->_movesWithPhysics && !rollAroundTarget) {
    AimMover(npcBase->smallWanderSphere, npcBase->moveWithPhysics, goal);
  }
}

BehaviorTreeStatus NPCGoToTarget::OnUpdate() {
  startTime += Time::Delta();
  if (npcBase && queuedTaskStatus == Status::Running) {
    // Circling does not set a success itself; it goes on until the time limit.
    if (rollAroundTarget) {
      if (npcBase->moveWithPhysics) CloseGoToNext();
    } else if (npcBase->_movesWithPhysics && npcBase->rollingPart && npcBase->smallWanderSphere &&
               Distance(npcBase->rollingPart->GetTransform()->GetPosition(),
                        npcBase->smallWanderSphere->GetTransform()->GetPosition()) < kArrived) {
      // The spin goes on after an arrival by physics.
      queuedTaskStatus = Status::Success;
    }
  }
  // The time limit is tested before the status, so an arrival first seen in the update that passes
  // `attackTime` still returns Failure.
  if (startTime > attackTime) {
    SpinAttack(false);
    return Status::Failure;
  }
  return queuedTaskStatus;
}

// Called on each circling update, so the marker keeps its offset from a target that moves.
void NPCGoToTarget::RollAround() {
  if (!targetTrans) return;
  AimMover(npcBase->smallWanderSphere, npcBase->moveWithPhysics,
           targetTrans->GetPosition() + DirectionOf(dirState) * distanceFromTarget.x);
}

// Places the marker before measuring, so the distance is to the current side. With an offset of 3
// m, a body within 1 m of the Front marker switches to Back, and the next update puts the marker 6
// m away on the far side of the target.
void NPCGoToTarget::CloseGoToNext() {
  RollAround();
  if (npcBase->smallWanderSphere && npcBase->body &&
      Distance(npcBase->smallWanderSphere->GetTransform()->GetPosition(),
               npcBase->body->GetPosition()) < kArrived) {
    dirState = NextOf(dirState);
  }
}

// ----------------------------------------------------------------------------------------------
// Wandering by navigation

void BTTaskNPCNonPhysicsWander::OnStart() {
  BTNPCAction::OnStart();
  // A time stamp here, whereas the other tasks add up elapsed seconds in their `startTime`.
  startTime = Time::Now();
  queuedTaskStatus = Status::Running;
  if (!npcBase) return;
  const Vec3 place = ChooseWanderPosition(_previousIndex);
  // The upper wander distance also limits this search, so a listed target further than that from
  // the mesh, 6 m by default, yields no point.
  const std::optional<NavHit> point = Navigation::FindNearest(place, wanderDistanceRange.y);
  const Ref<NpcLocomotion> navigator = npcBase->GetNavigator();
  // The status is still Running here, so the tree waits for `timeOutDuration` before the task
  // fails.
  if (!point || !navigator) return;
  const int current = ++run;
  navigator->AssignMovementTask(
      VPSpatialTarget(point->position), false,
      [self = GetSelf(), current](bool) {
        const auto task = std::static_pointer_cast<BTTaskNPCNonPhysicsWander>(self.lock());
        if (task && task->run == current) task->queuedTaskStatus = Status::Success;
      },
      false, false);
}

// Returns a listed target when there are any, else a random point around a centre. That last case
// reads `npcBase` unchecked, so callers must have a body, as `OnStart` makes sure.
Vec3 BTTaskNPCNonPhysicsWander::ChooseWanderPosition(int prevIndex) {
  const int count = static_cast<int>(wanderTargets.size());
  if (count > 0) {
    int chosen = _isInOrder ? _order : Random::Range(0, count);
    // Avoids the same target twice running. With three targets, a draw of 2 after a 2 becomes 3,
    // which is past the end and wraps to 0 below. A single target is simply chosen again.
    if (chosen == prevIndex && !_isInOrder) chosen = prevIndex + 1;
    if (chosen < count) {
      _order = _order + 1;
    } else {
      chosen = 0;
      // Index 0 is being used now, so the ordered walk must continue at 1: three targets give 0,
      // 1, 2, 0, 1.
      _order = 1;
    }
    _previousIndex = chosen;
    const Ref<Transform> goal = wanderTargets[chosen];
    // An empty entry yields the task's own position, so the body gets a goal close by instead of a
    // null access.
    return goal ? goal->GetPosition() : GetTransform()->GetPosition();
  }
  const Vec3 center = _stayCloseToHome || !npcBase->GetNavigator()
                          ? npcBase->GetHomePos()
                          : npcBase->GetNavigator()->GetRoot()->GetPosition();
  return center +
         Random::UnitVector() * Random::Range(wanderDistanceRange.x, wanderDistanceRange.y);
}

BehaviorTreeStatus BTTaskNPCNonPhysicsWander::OnUpdate() {
  // Arrival is looked at before the clock, so a move that finished in time is not turned into a
  // timeout.
  if (queuedTaskStatus != Status::Running) return queuedTaskStatus;
  return Time::Now() - startTime < timeOutDuration ? Status::Running : Status::Failure;
}

// ----------------------------------------------------------------------------------------------
// Wandering by physics

template <class Base>
Vec3 PhysicsWanderTask<Base>::GetRandomPosAroundSculpt() {
  // The two bases keep their body under different names and types. The choice is made at compile
  // time, so the branch naming a member that the other base lacks is discarded.
  const auto body = [this] {
    if constexpr (std::is_same_v<Base, BTNPCAction>) {
      return this->npcBase;
    } else {
      return this->sculptureBase;
    }
  }();
  // Centred on home, not on the body, so repeated wandering does not drift away.
  const Vec3 candidate = body->GetHomePos() + Random::InUnitSphere() * wanderRadious;
  if (const std::optional<NavHit> point = Navigation::FindNearest(candidate, wanderRadious)) {
    return point->position;
  }
  // `OnStart` sets Running before it calls this, so the failure survives, and `OnUpdate` then
  // leaves the marker alone and reports it.
  queuedTaskStatus = Status::Failure;
  return candidate;
}

template <class Base>
void PhysicsWanderTask<Base>::OnStart() {
  Base::OnStart();
  startTime = 0.0f;
  queuedTaskStatus = Status::Running;
  const auto body = [this] {
    if constexpr (std::is_same_v<Base, BTNPCAction>) {
      return this->npcBase;
    } else {
      return this->sculptureBase;
    }
  }();
  if (!body || !body->body) {
    queuedTaskStatus = Status::Failure;
    return;
  }
  randomPos = GetRandomPosAroundSculpt();
  const Vec3 from = body->body->GetPosition();
  // A body 5 m from home with a radius of 8 m has candidates up to 13 m away; those nearer than 8
  // m or higher than the body end the run as a failure, with no second draw.
  if (Distance(randomPos, from) < kMinWanderDistance || randomPos.y > from.y) {
    queuedTaskStatus = Status::Failure;
    return;
  }
  if (randomPos != Vec3() && body->smallWanderSphere) {
    target = body->smallWanderSphere->GetTransform();
    // Only the mover's target is set. The marker itself starts from wherever it was left, and
    // `OnUpdate` slides it towards `randomPos`.
    if (body->moveWithPhysics) body->moveWithPhysics->_target = target;
  }
  // A higher `blinkChance` makes this rarer: at 0.8 about one start in five shows it.
  if (body->animator && Random::Value() > blinkChance) ShowDispleasure();
}

template <class Base>
BehaviorTreeStatus PhysicsWanderTask<Base>::OnUpdate() {
  startTime += Time::Delta();
  const auto body = [this] {
    if constexpr (std::is_same_v<Base, BTNPCAction>) {
      return this->npcBase;
    } else {
      return this->sculptureBase;
    }
  }();
  if (target && body && queuedTaskStatus == Status::Running) {
    // Scaling by the frame time keeps the marker's speed steady: at 5 m/s a frame of 0.02 s moves
    // it 0.1 m, and it does not overshoot.
    target->SetPosition(
        MoveTowards(target->GetPosition(), randomPos, Time::Delta() * moveSphereSpeed));
    // Arrival is measured to the marker, which may still be under way, not to `randomPos`. The
    // minimum time keeps a marker that starts beside the body from ending the run at once.
    if (body->rollingPart &&
        Distance(body->rollingPart->GetTransform()->GetPosition(), target->GetPosition()) <
            distanceForSuccess &&
        startTime > kMinTime) {
      queuedTaskStatus = Status::Success;
    }
  }
  if (queuedTaskStatus != Status::Running) return queuedTaskStatus;
  return startTime > timeoutDuration ? Status::Failure : Status::Running;
}

// The template's bodies are defined in this source, so a further base needs its own instantiation
// here or it will not link.
template class PhysicsWanderTask<BTNPCAction>;
template class PhysicsWanderTask<BTSculptureAction>;

// Uses the sculpture assigned in the task's own field, not the body found at the start; when none
// is assigned the wander goes on without the eye.
void BTTaskNPCPhysicsWander::ShowDispleasure() {
  if (sculptureBase) sculptureBase->SetEyeAnimation(SculptureBase::EyeAnimState::NotHappy);
}

void BTScupltureWander::ShowDispleasure() {
  if (sculptureBase) sculptureBase->SetEyeAnimation(VPSculptureEnemyBase::EyeAnimState::NotHappy);
}

// ----------------------------------------------------------------------------------------------
// Preparing the dog's attack

void BTSculpturePrepAttack::OnStart() {
  BTNPCAction::OnStart();
  gotHit = false;
  queuedTaskStatus = Status::Running;
  hasChangedCloseEnough = false;
  if (physicsFetch) {
    // The old distance must be saved before it is overwritten; the flag records that a restore is
    // still owed.
    ogCloseE = physicsFetch->closeEnough;
    physicsFetch->closeEnough = kPrepCloseEnough;
    hasChangedCloseEnough = true;
  }
  for (Ref<DogSculptureLegs> legs : dogPrep) {
    if (!legs) continue;
    legs->PrepForAttack();
    legs->howLongToPrep = prepTime;
  }
}

BehaviorTreeStatus BTSculpturePrepAttack::OnUpdate() {
  // Never reset: once the time is reached, every later run succeeds at once.
  timer += Time::Delta();
  // A hit fails the run only while time remains; once `prepTime` is reached, success wins.
  if (timer < prepTime) return gotHit ? Status::Failure : Status::Running;
  if (physicsFetch) physicsFetch->closeEnough = ogCloseE;
  // Cleared so that `OnEnd` does not restore a second time and overwrite a value set in between.
  hasChangedCloseEnough = false;
  return Status::Success;
}

void BTSculpturePrepAttack::OnEnd() {
  // A run stopped early would leave the fetch stopping 20 m short.
  if (hasChangedCloseEnough && physicsFetch) physicsFetch->closeEnough = ogCloseE;
  hasChangedCloseEnough = false;
  BTNPCAction::OnEnd();
}

// Each token is kept with its point, because it must be removed from the same event that issued
// it. Calling this twice without `UnsubscribeFromDamage` would add the listeners twice.
void BTSculpturePrepAttack::SubscribeToDamage() {
  if (!GetTree()) return;
  for (Ref<VulnerablePointSculpture> point : vulnerableTargets) {
    if (!point) continue;
    damageTokens.emplace_back(
        point,
        point->damageEvent.Add(*GetTree(), [self = GetSelf()](float dmg, Ref<SceneObject> part) {
          if (const auto task = std::static_pointer_cast<BTSculpturePrepAttack>(self.lock())) {
            task->OnDamageReceived(dmg, part);
          }
        }));
  }
}

void BTSculpturePrepAttack::UnsubscribeFromDamage() {
  for (const auto& [point, token] : damageTokens) {
    if (point) point->damageEvent.Remove(token);
  }
  damageTokens.clear();
}

// ----------------------------------------------------------------------------------------------
// The dog's attach attack

void BTYellowAttachAction::OnStart() {
  VPBTreeUtility::TryGetTransformFromVar(target.GetVariable(), targetTrans);
  // Leaves before `StartAttacking`, so a start without a target has no attack to stop.
  if (!targetTrans) {
    queuedTaskStatus = Status::Failure;
    return;
  }
  queuedTaskStatus = Status::Running;
  BTNPCAction::OnStart();
  if (npcBase && npcBase->animator && sculptureBase) {
    sculptureBase->SetEyeAnimation(SculptureBase::EyeAnimState::Watching);
  }
  if (dogYellowAttk) dogYellowAttk->StartAttacking();
  startTime = 0.0f;
}

BehaviorTreeStatus BTYellowAttachAction::OnUpdate() {
  // Failure is the only outcome stored in the status; the others are returned directly below.
  if (queuedTaskStatus == Status::Failure) return Status::Failure;
  startTime += Time::Delta();
  if (npcBase && npcBase->smallWanderSphere && targetTrans) {
    const Ref<Transform> sphere = npcBase->smallWanderSphere->GetTransform();
    sphere->SetPosition(MoveTowards(sphere->GetPosition(), targetTrans->GetPosition(),
                                    smallWonderSpeed * Time::Delta()));
    FindPoint(sphere);
  }
  // The marker already moves during this wait, but closeness is not yet asked, so a fetch that is
  // near from the outset cannot end the attack in its first second.
  if (startTime <= waitForAttack) return Status::Running;
  const Ref<PhysicsFetch> fetch =
      npcBase ? npcBase->GetSceneObject()->FindInChildren<PhysicsFetch>() : nullptr;
  // Tested before the time limit, so a fetch that is close counts as success even after 15 s.
  if (fetch && fetch->isCloseToTarget) {
    if (dogYellowAttk) dogYellowAttk->StopAttacking();
    return Status::Success;
  }
  if (startTime > kGiveUpTime) {
    if (dogYellowAttk) dogYellowAttk->StopAttacking();
    return Status::Failure;
  }
  return Status::Running;
}

void BTYellowAttachAction::FindPoint(Ref<Transform> aimObj) {
  if (!aimObj) return;
  const Vec3 from = aimObj->GetPosition();
  RayHit hit = Physics::Raycast({from, Vec3::Down()}, distanceToFindPoint, checkForFloor);
  // The second ray covers a marker that has sunk below the floor. If neither ray hits within the
  // distance, the height stays as it is.
  if (!hit) hit = Physics::Raycast({from, Vec3::Up()}, distanceToFindPoint, checkForFloor);
  if (!hit) return;
  if (const std::optional<NavHit> point = Navigation::FindNearest(hit.point, distanceToFindPoint)) {
    // Only the height comes from the mesh, so the marker keeps its course: with a mesh height of
    // 0.1, (4, 3, 7) becomes (4, 0.1, 7).
    Vec3 place = aimObj->GetPosition();
    place.y = point->position.y;
    aimObj->SetPosition(place);
  }
}

}  // namespace vp
