/*
 * Behaviour tree tasks for larvae inside the mech: one places a newcomer in a prop, one picks a
 * prop of its room to hide in, one dives into it, and one bites a socket during a lockdown. The
 * placing task has to come first, because it sets assignedRoom, against which the hiding and
 * biting tasks test their targets. The hiding and biting tasks start a coroutine in OnStart and
 * report through queuedTaskStatus, which OnUpdate returns. Their coroutines hold the task only
 * weakly and fetch it again after a wait.
 */
#include "game/enemies/larvae/invasion/interior_larvae_tasks.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/invasion/interior_larvae_bite_socket.h"
#include "game/enemies/larvae/invasion/interior_larvae_brain.h"
#include "game/enemies/larvae/invasion/larvae_invasion_manager.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/mech/interior/mech_prop_manager.h"
#include "game/objects/object/infestable.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/vp_room.h"

namespace vp {

VP_DESCRIBE(BtlTask_InitInteriorLarvae, BTLarvaeAction) { VP_FIELDS(outFoundVpObject); }
VP_DESCRIBE(BtlTask_FindInteriorHideTarget, BtlTask_FindEatTarget) {}
VP_DESCRIBE(BtlTask_HideInObject, BTLarvaeAction) {
  VP_FIELDS(vpObject, giveInfestedGravity, guaranteedWalkingTime, reachRadius);
}
VP_DESCRIBE(BtlTask_BiteSocket, BTLarvaeAction) {
  VP_FIELDS(queryRadius, jumpDist, stuckFailTime, stayLatchedDuration);
}

namespace {

using Status = BehaviorTreeStatus;

// Without a time-out a leap that comes down short of the socket, on a prop or another larva,
// would keep the socket reserved for ever.
constexpr float kSocketLeapTimeout = 6.0f;  // seconds

Ref<LarvaeInvasionManager> Invasion() {
  const Ref<LarvaeManager> manager = LarvaeManager::I();
  return manager ? manager->invasionManager : nullptr;
}

}  // namespace

// Finishes within one update: it succeeds with the larva inside a prop, or kills the larva and
// fails.
BehaviorTreeStatus BtlTask_InitInteriorLarvae::OnUpdate() {
  const Ref<LarvaeInvasionManager> invasion = Invasion();
  Ref<VPObject> prop;
  Ref<MechRoomPropManager> room;
  if (!invasion || !invasion->GetStartingMechInfestProp(prop, room)) {
    larvae->Kill(false, false);
    return Status::Failure;
  }
  if (!prop || !room || !interiorBrain) {
    Log::Error("BtlTask_InitInteriorLarvae has prop {0}, room {1} and interior brain {2}",
               ZoExtensions::GetNameSafe(prop), ZoExtensions::GetNameSafe(room),
               ZoExtensions::GetNameSafe(interiorBrain));
    // Placed nowhere, it would roam the interior with no room to come back to.
    larvae->Kill(false, false);
    return Status::Failure;
  }
  // The room is set before StartInfest, so the larva already has its room when it enters the prop.
  // The teleport drops its old velocity, which would otherwise carry over to the new place.
  outFoundVpObject.Set(prop);
  interiorBrain->assignedRoom = room;
  larvae->Teleport(VPTransform(prop->GetTransform()->GetPosition()), /*resetVelocity=*/true);
  // Entering the prop puts the larva into its room's list.
  larvae->StartInfest(prop.As<IInfestable>(), /*eatInfested=*/false, /*giveInfestedGravity=*/true);
  return Status::Success;
}

// Staying put comes first: if the current host still passes the filter, no search is made. A host
// that is not a VPObject leaves the cast null and falls through to the base search.
Ref<VPObject> BtlTask_FindInteriorHideTarget::TryFindTarget() {
  if (larvae->infestedObject) {
    const Ref<VPObject> host = larvae->infestedObject->GetMb().As<VPObject>();
    if (host && ShouldConsiderInfestTarget(host)) return host;
  }
  return BtlTask_FindEatTarget::TryFindTarget();
}

// A prop must pass the base test, be registered to a room, still be in that room's
// infestableProps, and belong to the larva's own room. A larva without an assigned room therefore
// finds nothing, since a null room equals no registered one.
bool BtlTask_FindInteriorHideTarget::ShouldConsiderInfestTarget(Ref<VPObject> obj) {
  if (!BtlTask_FindEatTarget::ShouldConsiderInfestTarget(obj)) return false;
  const auto owner = MechRoomPropManager::propsToManagers.find(obj);
  if (owner == MechRoomPropManager::propsToManagers.end()) return false;
  const Ref<MechRoomPropManager> room = owner->second;
  return room && std::ranges::count(room->infestableProps, obj) > 0 && interiorBrain &&
         room == interiorBrain->assignedRoom;
}

void BtlTask_HideInObject::OnStart() {
  queuedTaskStatus = Status::Running;
  Ref<VPObject> object;
  if (!VPBTreeUtility::TryGetVPObjectFromVar(vpObject.GetVariable(), object)) {
    Log::Error("Invalid target {0} provided to BtlTask_HideInObject",
               ZoExtensions::GetNameSafe(vpObject.Get()));
    queuedTaskStatus = Status::Failure;
    return;
  }
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Hide(GetSelf(), object), larvae));
}

// Static, and given a weak pointer, because the task may be gone by the time a wait ends. After a
// co_yield, self has to be fetched again before it is used; null means the routine just stops.
Routine BtlTask_HideInObject::C_Hide(std::weak_ptr<BehaviorTreeTask> weak, Ref<VPObject> object) {
  auto* self = Resume<BtlTask_HideInObject>(weak);
  if (!self) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = VPSpatialTarget(object->GetTransform());
  move->reachRadius = self->reachRadius;
  self->RegisterTask(larva->AssignMovementTask(move));
  const float started = Time::Now();
  const float walk = self->guaranteedWalkingTime.RandomInRange();
  // The drawn time is an upper limit on the walk, not a minimum. With 0.6 seconds drawn, a larva
  // that arrives after 0.3 dives at 0.3, and one still on its way dives at the first frame past
  // 0.6.
  while (Time::Now() - started < walk && move->IsRunning()) {
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_HideInObject>(weak))) co_return;
  }
  // Frames have passed since OnStart looked the object up, so it is tested again before the dive.
  if (!object) {
    self->queuedTaskStatus = Status::Failure;
    co_return;
  }
  const auto dive = self->RegisterTask(larva->DiveAndInfest(
      object.As<IInfestable>(), /*shouldEat=*/false, self->giveInfestedGravity, -1.0f));
  co_yield dive->coroutine;
  if (!(self = Resume<BtlTask_HideInObject>(weak))) co_return;
  self->queuedTaskStatus = Status::Success;
}

void BtlTask_HideInObject::OnConditionalAbort() {
  BTLarvaeAction::OnConditionalAbort();
  if (larvae && larvae->IsInfesting()) larvae->ExitInfest(true);
}

void BtlTask_BiteSocket::OnStart() {
  queuedTaskStatus = Status::Running;
  const Ref<LarvaeInvasionManager> invasion = Invasion();
  socket = FindSocket();
  if (!socket || !invasion || !invasion->isLockedDown) {
    // Forgotten here so that OnEnd has no reservation to give back for a bite that never began.
    socket = nullptr;
    queuedTaskStatus = Status::Failure;
    return;
  }
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_ApproachAndBite(GetSelf()), larvae));
}

// Returns the nearest unowned socket of the larva's room, or null. The sphere is tested against
// colliders, but nearness goes by the squared distance from head to locator: locators 3 and 4
// metres away compare as 9 and 16, and the first wins. Several colliders on one body may yield the
// same socket again, which the >= test skips.
Ref<InteriorLarvaeBiteSocket> BtlTask_BiteSocket::FindSocket() {
  const Ref<VPRoom> ownRoom =
      interiorBrain && interiorBrain->assignedRoom ? interiorBrain->assignedRoom->room : nullptr;
  const Vec3 head = larvae->GetHeadPosition();
  const int count = Physics::OverlapSphere(head, queryRadius, queryResults,
                                           larvae->GetDynamicQueryMask(), Triggers::Ignore);
  Ref<InteriorLarvaeBiteSocket> nearest;
  float nearestDistance = Math::kInfinity;
  for (int i = 0; i < count; ++i) {
    const Ref<RigidBody> body = queryResults[i]->GetBody();
    if (!body) continue;
    const Ref<InteriorLarvaeBiteSocket> found = body->FindComponent<InteriorLarvaeBiteSocket>();
    if (!found || !found->forwardLocator) continue;
    if (found->GetRoom() != ownRoom || found->GetOwnerLarvae()) continue;
    const float distance = DistanceSquared(found->forwardLocator->GetPosition(), head);
    if (distance >= nearestDistance) continue;
    nearestDistance = distance;
    nearest = found;
  }
  return nearest;
}

Routine BtlTask_BiteSocket::C_ApproachAndBite(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_BiteSocket>(weak);
  if (!self || !self->socket) co_return;
  const Ref<LarvaeBody> larva = self->larvae;
  const Ref<InteriorLarvaeBiteSocket> socket = self->socket;
  // Taken before the walk, so that FindSocket passes over this socket for other larvae while this
  // one is still on its way.
  socket->Reserve(self->brain);

  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  const Ref<Transform> locator = socket->forwardLocator;
  const float jumpDist = self->jumpDist;
  // A function instead of a fixed point, so that the goal can follow a socket that moves. It
  // captures copies, not the task, which may end first. A locator at the origin facing +Z gives
  // (0, 0, 2) for a jumpDist of 2.
  move->goal = VPSpatialTarget(
      std::function<Vec3()>([locator, jumpDist] {
        return locator ? locator->GetPosition() + locator->GetForward() * jumpDist : Vec3::Zero();
      }),
      socket);
  move->stuckFailTime = self->stuckFailTime;
  self->RegisterTask(larva->AssignMovementTask(move));
  while (move->IsRunning()) {
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_BiteSocket>(weak))) co_return;
  }
  if (move->state != LarvaeBody::TaskState::Success || !socket->detectorCol) {
    self->queuedTaskStatus = Status::Failure;
    co_return;
  }

  auto leap = MakePooledShared<LarvaeBody::LeapTask>();
  leap->target = socket->detectorCol->GetTransform()->GetPosition();
  leap->detectTriggersForTarget = true;
  leap->targetCollider = socket->detectorCol;
  leap->timeoutDuration = kSocketLeapTimeout;
  self->lManager->TryPlaySfx(self->lManager->sfx_LeapAttack, larva->GetHeadTrans());
  self->RegisterTask(larva->PhysicsLeap(leap));
  co_yield leap->coroutine;
  if (!(self = Resume<BtlTask_BiteSocket>(weak))) co_return;
  // Ending the leap is not enough: coming down on something else, or on nothing, fails the task,
  // and OnEnd then frees the socket.
  if (!leap->landingCollider || leap->landingCollider != Ref<Collider>(socket->detectorCol)) {
    self->queuedTaskStatus = Status::Failure;
    co_return;
  }

  socket->MarkOwnerAttached();
  self->lManager->TryPlayLoopSfx(self->lManager->sfx_BoringIntoMechLoop, self->loopSfxHandle,
                                 larva->GetHeadTrans());
  self->RegisterTask(larva->EnterLatchAndWiggleState(socket->rb, /*shouldWiggle=*/false));
  self->ListenToPerception(&LarvaePerception::onMindHandPull, &BtlTask_BiteSocket::OnMindHandPull);
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(self->stayLatchedDuration.RandomInRange(),
                                                        larva);
  if (!(self = Resume<BtlTask_BiteSocket>(weak))) co_return;
  // A pull by the hand may have set Failure during the wait, and that result must not be
  // overwritten with Success.
  if (self->queuedTaskStatus == Status::Running) self->queuedTaskStatus = Status::Success;
}

void BtlTask_BiteSocket::OnMindHandPull(LarvaeBody& /*larva*/, MindHandTool& /*hand*/) {
  queuedTaskStatus = Status::Failure;
}

void BtlTask_BiteSocket::OnEnd() {
  // The base lets go of the senses, the latch and the routine.
  BTLarvaeAction::OnEnd();
  if (lManager) lManager->StopLoopSfx(lManager->sfx_BoringIntoMechLoop, loopSfxHandle);
  // ClearReservation only works for the owner, so the brain is passed along, and the member is
  // cleared only after the release.
  if (socket) socket->ClearReservation(brain);
  socket = nullptr;
}

}  // namespace vp
