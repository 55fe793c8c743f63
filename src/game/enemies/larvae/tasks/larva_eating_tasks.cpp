/*
 * Feeds a larva through behaviour-tree leaves: one picks a target around it, one dives into the
 * target and waits until it is used up, one leaves it again, and three conditions guard these
 * steps. The target travels through shared variables, so the search has to write its variable
 * before the others read it. Eating runs in a coroutine that leaves its result in
 * queuedStatusResult for the tree to poll; the search, the exit and the conditions answer within a
 * single update.
 */
#include "game/enemies/larvae/tasks/larva_eating_tasks.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/charm/puppet_projectile.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(BtlTask_FindEatTarget, BTLarvaeAction) {
  VP_FIELDS(outVpObject, inIgnoreObject, searchRadius, considerAlreadyInfestedObjs,
            respectHideFromAmbient);
}
VP_DESCRIBE(BtlTask_EatVPObject, BTLarvaeAction) { VP_FIELDS(vpObject, timeoutDuration); }
VP_DESCRIBE(BtlTask_ExitInfested, BTLarvaeAction) { VP_FIELDS(isRudeEviction); }
VP_DESCRIBE(BtlCon_IsEatTargetValid, BTLarvaeConditional) { VP_FIELDS(eatTarget); }
VP_DESCRIBE(BtlCon_IsEatTargetUnoccupied, BTLarvaeConditional) { VP_FIELDS(eatTarget); }
VP_DESCRIBE(BtlCon_IsInfesting, BTLarvaeConditional) {}

namespace {

using Status = BehaviorTreeStatus;

Status ToStatus(bool success) { return VPBTreeUtility::BoolToSuccessStatus(success); }

}  // namespace

// One search adds at most one entry for each collider hit, so room for k_hitLimit entries covers
// the fullest result.
PooledVector<Ref<VPObject>> BtlTask_FindEatTarget::Reserved() {
  PooledVector<Ref<VPObject>> list;
  list.reserve(k_hitLimit);
  return list;
}

void BtlTask_FindEatTarget::OnStart() {
  // Resolved once per start: a change to the variable while the task runs is not seen until the
  // next start.
  vpObjectToIgnore = inIgnoreObject.Get().As<VPObject>();
  BTLarvaeAction::OnStart();
}

BehaviorTreeStatus BtlTask_FindEatTarget::OnUpdate() {
  const Ref<VPObject> found = TryFindTarget();
  // Runs on a miss too, so that a target from an earlier search does not linger in the variable.
  LockInTarget(found);
  return ToStatus(static_cast<bool>(found));
}

Ref<VPObject> BtlTask_FindEatTarget::TryFindTarget() {
  foundVPObjects.clear();
  const Vec3 head = larvae->GetHeadPosition();
  const int count = Physics::OverlapSphere(head, searchRadius, possibleTargets,
                                           larvae->GetDynamicQueryMask(), Triggers::Ignore);
  for (int i = 0; i < count; ++i) {
    const Ref<RigidBody> body = possibleTargets[i]->GetBody();
    if (!body) continue;
    const Ref<VPObject> object = body->FindComponent<VPObject>();
    // An object with several colliders is hit several times but listed once: hits A, A, B end as
    // A, B. One that was turned down is not listed, so it is tested again for each further
    // collider.
    if (std::ranges::count(foundVPObjects, object) > 0) continue;
    if (ShouldConsiderInfestTarget(object)) foundVPObjects.push_back(object);
  }
  Ref<VPObject> nearest;
  float nearestDistance = Math::kInfinity;
  for (const Ref<VPObject> object : foundVPObjects) {
    const float distance = DistanceSquared(object->GetTransform()->GetPosition(), head);
    // Squares keep the order of the distances: 2 m and 3 m compare as 4 and 9. An equal distance
    // does not replace the earlier find.
    if (distance >= nearestDistance) continue;
    nearestDistance = distance;
    nearest = object;
  }
  return nearest;
}

void BtlTask_FindEatTarget::LockInTarget(Ref<VPObject> found) { outVpObject.Set(found); }

bool BtlTask_FindEatTarget::ShouldConsiderInfestTarget(Ref<VPObject> obj) {
  if (!LarvaeBody::IsObjectValidInfestable(obj)) return false;
  // When taken objects are excluded, an object with larvae inside passes only if this larva is one
  // of them: with A and B inside, A may pick it and C may not. An empty one is refused if it is
  // already targeted for infesting.
  if (!considerAlreadyInfestedObjs) {
    const std::vector<Ref<LarvaeBody>>& infesters = obj->GetInfestedEnemies();
    if (infesters.empty()) {
      if (LarvaeBody::IsTargetedForInfest(obj.As<IInfestable>())) return false;
    } else if (std::ranges::count(infesters, larvae) == 0) {
      return false;
    }
  }
  if (respectHideFromAmbient && obj->hideFromAmbientLarvae) return false;
  return obj != vpObjectToIgnore;
}

void BtlTask_EatVPObject::OnStart() {
  queuedStatusResult = Status::Running;
  Ref<VPObject> object;
  if (!VPBTreeUtility::TryGetVPObjectFromVar(vpObject.GetVariable(), object)) {
    Log::Error("BtlTask_EatVPObject was given {0}, which is no object to eat",
               ZoExtensions::GetNameSafe(vpObject.Get()));
    queuedStatusResult = Status::Failure;
    return;
  }
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Eat(GetSelf(), object), larvae));
}

// Takes the task as a weak pointer and asks for it again after each yield, since the task can be
// gone by then. The larva and the dive are held in locals, so reading them does not need the task.
Routine BtlTask_EatVPObject::C_Eat(std::weak_ptr<BehaviorTreeTask> weak, Ref<VPObject> object) {
  auto* self = Resume<BtlTask_EatVPObject>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  const auto dive = self->RegisterTask(
      larva->DiveAndInfest(object.As<IInfestable>(), /*shouldEat=*/true,
                           /*giveInfestedGravity=*/false, self->timeoutDuration));
  co_yield dive->coroutine;
  if (!(self = Resume<BtlTask_EatVPObject>(weak))) co_return;
  if (dive->state != LarvaeBody::TaskState::Success) {
    self->queuedStatusResult = Status::Failure;
    co_return;
  }
  // Polled each frame; the wait ends when the object is gone or the larva is no longer in it.
  while (object && larva->infestedObject == object.As<IInfestable>()) {
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_EatVPObject>(weak))) co_return;
  }
  // Only the object's end counts as eaten. A larva that came out of an intact object gets Failure.
  self->queuedStatusResult = ToStatus(!object || object->IsMarkedForDestroy());
}

void BtlTask_EatVPObject::OnEnd() {
  BTLarvaeAction::OnEnd();
  // Covers a task stopped halfway, with the larva still in its food.
  if (larvae && larvae->IsInfesting()) larvae->ExitInfest(false);
}

BehaviorTreeStatus BtlTask_ExitInfested::OnUpdate() {
  // Success means that the exit was requested; whether the larva was inside is not looked at.
  larvae->ExitInfest(isRudeEviction);
  return Status::Success;
}

BehaviorTreeStatus BtlCon_IsEatTargetValid::OnUpdate() {
  const Ref<Object> target = eatTarget.Get();
  // An empty variable is an ordinary failure and logs nothing, unlike a value of the wrong type.
  if (!target) return Status::Failure;
  if (const Ref<VPObject> object = target.As<VPObject>()) {
    return ToStatus(LarvaeBody::IsObjectValidInfestable(object));
  }
  if (const Ref<PuppetProjectile> glob = target.As<PuppetProjectile>()) {
    return ToStatus(glob->isSpawned);
  }
  Log::Error("Bad value type {0} provided to {1}", target->GetClass().GetName(),
             "BtlCon_IsEatTargetValid");
  return Status::Failure;
}

BehaviorTreeStatus BtlCon_IsEatTargetUnoccupied::OnUpdate() {
  const Ref<VPObject> object = eatTarget.Get().As<VPObject>();
  if (!object) {
    Log::Error("Bad value {0} provided to {1}", ZoExtensions::GetNameSafe(eatTarget.Get()),
               "BtlCon_IsEatTargetUnoccupied");
    return Status::Failure;
  }
  const std::vector<Ref<LarvaeBody>>& infesters = object->GetInfestedEnemies();
  // Only the first in the list counts as the occupant: with A and B inside, A succeeds and B
  // fails.
  return ToStatus(infesters.empty() || infesters.front() == larvae);
}

BehaviorTreeStatus BtlCon_IsInfesting::OnUpdate() { return ToStatus(larvae->IsInfesting()); }

}  // namespace vp
