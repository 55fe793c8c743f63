/*
 * Finds a loose piece of goo or an enemy shard and has a charmed larva carry it to the puppet's
 * rally point. The query picks the nearest object that nobody has claimed, claims it and stores it
 * in its fetchTarget variable; the fetch task reads its own fetchTarget and runs one long
 * coroutine: approach, leap if needed, grab, return, present, drop. The coroutine reports through
 * queuedStatusResult, while OnUpdate watches each frame for someone else taking the object. The
 * claim, held by the charm manager, keeps other queries off the object until OnEnd releases it.
 */
#include "game/enemies/larvae/charm/charmed_fetch_tasks.h"

#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/physics/collider_helpers.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/framework/vp_enemy.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/charm/charmed_larvae_manager.h"
#include "game/enemies/larvae/charm/charmed_task_helpers.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/npc/body/npc_hand.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/tools/goo/va_dov.h"
#include "game/tools/puppet/puppet_tool.h"

namespace vp {

VP_DESCRIBE(BtlCon_QueryFetchTarget, BTLarvaeConditional) {
  VP_FIELDS(fetchTarget, queryTargetInterval, searchRadius);
}
VP_DESCRIBE(BtlTask_FetchObject, BTLarvaeAction) {
  VP_FIELDS(fetchTarget, moveStuckFailTime, jumpDistance, queryHeightInterval,
            presentFetchedDuration, standAfterDroppedDuration);
}

namespace {

using Status = BehaviorTreeStatus;

Status ToStatus(bool success) { return VPBTreeUtility::BoolToSuccessStatus(success); }

const LayerMask kStaticMask = LayerMask::Of(LarvaeBody::kWorldStaticLayer);

// Objects nearer the rally point than this many return radii are already fetched.
constexpr float kFetchedRadiusFactor = 1.25f;
// Times kFetchedRadiusFactor this gives 3.75 m, the distance from the rally point within which an
// object counts as fetched.
constexpr float kDefaultFetchReturnRadius = 3.0f;  // metres, without a puppet
constexpr float kHeightRayLength = 10.0f;          // metres
constexpr float kLeapHeightMargin = 0.5f;          // metres above the object's half-height
constexpr float kFetchLeapTimeout = 6.0f;          // seconds
constexpr float kMissedLeapDistance = 0.5f;        // metres from the object
constexpr float kMaxReturnReach = 1.0f;            // metres
constexpr float kStandingMechSpeed = 0.01f;        // metres a second

// Null without a mech, so callers must check the result before use.
Ref<PuppetTool> MechPuppet() {
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->puppetTool : nullptr;
}

float FetchReturnRadius() {
  const Ref<PuppetTool> puppet = MechPuppet();
  return puppet ? puppet->larvaeFetchReturnRadius : kDefaultFetchReturnRadius;
}

CharmedLarvaeManager& Charms() { return LarvaeManager::I()->GetCharmManager(); }

}  // namespace

// Each collider adds at most one candidate, so room for k_hitLimit entries means that a search
// does not grow the list.
PooledVector<Ref<VPObject>> BtlCon_QueryFetchTarget::Reserved() {
  PooledVector<Ref<VPObject>> list;
  list.reserve(k_hitLimit);
  return list;
}

void BtlCon_QueryFetchTarget::OnStart() {
  BTLarvaeConditional::OnStart();
  // The random first delay spreads out the searches of larvae that start together. With an
  // interval of 1 s and a draw of 0.3, the first search comes just after 0.3 s and later ones at
  // least 1 s apart.
  nextQueryTimestamp = Time::Now() + Random::Range(0.0f, queryTargetInterval);
}

BehaviorTreeStatus BtlCon_QueryFetchTarget::OnUpdate() {
  // No search runs while the variable is filled, so a target stays until someone clears it, as the
  // fetch task does to its variable in OnEnd.
  if (!fetchTarget.Get() && Time::Now() > nextQueryTimestamp) {
    nextQueryTimestamp = Time::Now() + queryTargetInterval;
    const Ref<VPObject> target = TryFindFetchTarget();
    fetchTarget.Set(target);
    // Claimed in the same update that found it, so a larva that searches next already sees it as
    // taken.
    if (target) Charms().ClaimFetchTarget(target, brain);
  }
  return ToStatus(static_cast<bool>(fetchTarget.Get().As<VPObject>()));
}

// Collects the distinct fetchable objects around the head and returns the nearest, or null if
// there is none. On equal distances the one met first wins.
Ref<VPObject> BtlCon_QueryFetchTarget::TryFindFetchTarget() {
  fetchCandidates.clear();
  const Vec3 head = larvae->GetHeadPosition();
  const Vec3 rallyPoint = CharmedLarvaeManager::GetPuppetRallyLocation(false);
  const int count = Physics::OverlapSphere(head, searchRadius, possibleTargets,
                                           larvae->GetDynamicQueryMask(), Triggers::Ignore);
  for (int i = 0; i < count; ++i) {
    const Ref<RigidBody> body = possibleTargets[i]->GetBody();
    if (!body) continue;
    const Ref<VPObject> object = body->FindComponent<VPObject>();
    // An object with several colliders turns up once for each of them; only its first one adds it
    // to the list.
    if (!object || std::ranges::count(fetchCandidates, object) > 0) continue;
    if (IsFetchable(object, rallyPoint)) fetchCandidates.push_back(object);
  }
  Ref<VPObject> nearest;
  float nearestDistance = Math::kInfinity;
  for (const Ref<VPObject> object : fetchCandidates) {
    const float distance = DistanceSquared(object->GetTransform()->GetPosition(), head);
    if (distance >= nearestDistance) continue;
    nearestDistance = distance;
    nearest = object;
  }
  return nearest;
}

// Rules out objects that are held, that are neither goo nor an enemy shard, that have a claimant,
// or that already lie near the rally point. Without the last test, larvae would pick up again what
// was just delivered.
bool BtlCon_QueryFetchTarget::IsFetchable(Ref<VPObject> object, Vec3 rallyPoint) const {
  if (object->isGrabbed) return false;
  if (!object->TryGetBehavior<vaDov>() && !VPEnemy::IsVpObjectAnEnemyShard(object)) return false;
  if (Charms().GetFetchClaimant(*object)) return false;
  const float fetched = kFetchedRadiusFactor * FetchReturnRadius();
  return DistanceSquared(object->GetTransform()->GetPosition(), rallyPoint) > fetched * fetched;
}

void BtlTask_FetchObject::OnStart() {
  BTLarvaeAction::OnStart();
  fetchVpObject = nullptr;
  fetchGoo = nullptr;
  queuedStatusResult = Status::Running;
  // The handler found here is kept and put back in OnEnd. Until then, falling off the world fails
  // the fetch and teleports the larva.
  foundFallKillOverride = larvae->fallKillOverrideAction;
  larvae->fallKillOverrideAction = [ref = GetSelfRef()] {
    if (auto* self = Resume<BtlTask_FetchObject>(ref)) self->OnFallOffWorld();
  };
  const std::weak_ptr<BehaviorTreeTask> weak = GetSelf();
  fetchRoutine = RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_Fetch(weak), larvae));
}

BehaviorTreeStatus BtlTask_FetchObject::OnUpdate() {
  // A result from the coroutine or the fall handler comes first; the check on the mouth matters
  // only while the fetch is still going.
  if (queuedStatusResult != Status::Running) return queuedStatusResult;
  return IsTakenFromMouth() ? Status::Failure : Status::Running;
}

// No grabber is fine, as the object is not picked up yet or has been dropped. One grabber is fine
// if it is this larva's mouth. Any other single grabber, or a second one beside the mouth, means
// that the object was taken.
bool BtlTask_FetchObject::IsTakenFromMouth() const {
  if (!fetchVpObject) return false;
  const auto& grabbers = fetchVpObject->grabbers;
  if (grabbers.size() > 1) return true;
  return grabbers.size() == 1 && grabbers.front() != larvae->mouthGrabber.As<IGrabber>();
}

void BtlTask_FetchObject::OnFallOffWorld() {
  CharmedTasks::TeleportToCatchup(*larvae);
  queuedStatusResult = Status::Failure;
  // The coroutine must not go on from the new spot, where it could still grab the object or
  // replace the Failure.
  if (ZoExtensions::IsNonNullAndRunningOrPaused(fetchRoutine)) fetchRoutine.Stop();
}

LarvaeBody::MoveTaskPtr BtlTask_FetchObject::Approach() {
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = VPSpatialTarget(fetchVpObject->GetTransform());
  move->stuckFailTime = moveStuckFailTime;
  // The length of the box's half-extents reaches from its centre to a corner, so the larva stops
  // at the object whatever its shape. Half-extents of 0.3, 0.4 and 0 m add 0.5 m to the threshold.
  move->reachRadius = ZoExtensions::GetBounds(fetchVpObject->colliders).extents.Length() +
                      larvae->reachTargetThreshold;
  return RegisterTask(larvae->AssignMovementTask(move));
}

LarvaeBody::MoveTaskPtr BtlTask_FetchObject::ReturnToRallyPoint() {
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  // Passed as a function and not as a point, because the rally point can move while the larva
  // runs.
  move->goal = VPSpatialTarget(
      std::function<Vec3()>([] { return CharmedLarvaeManager::GetPuppetRallyLocation(false); }),
      larvae);
  // At most 1 m, and less if the return radius is smaller. With the default radius of 3 m, the
  // larva stops well inside the 3.75 m that count as fetched.
  move->reachRadius = std::min(kMaxReturnReach, FetchReturnRadius());
  move->stuckFailTime = moveStuckFailTime;
  return RegisterTask(larvae->AssignMovementTask(move));
}

// Presenting needs a mech that stands: at most 0.01 m/s and not jumping.
bool BtlTask_FetchObject::CanPresent() const {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!mech || !mech->locomotion) return false;
  return mech->locomotion->GetMoveSpeed() <= kStandingMechSpeed && !mech->locomotion->isJumping;
}

// Lets go as soon as the vacuum pulls at the object, without waiting for the presentation to run
// out.
void BtlTask_FetchObject::OnPresentedSucked(ShopVacTool& /*vacuum*/, float /*distance*/) {
  if (fetchVpObject) larvae->MouthDrop(fetchVpObject);
}

// Removes the listener from the object, so it has to run while fetchVpObject is still set. Without
// a token it does nothing, which makes a second call harmless.
void BtlTask_FetchObject::StopListeningToSuck() {
  if (!vacuumSuckToken) return;
  if (fetchVpObject) fetchVpObject->onVacuumSuck.Remove(*vacuumSuckToken);
  vacuumSuckToken.reset();
}

Routine BtlTask_FetchObject::C_Fetch(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_FetchObject>(weak);
  if (!self) co_return;
  Ref<VPObject> object;
  if (!VPBTreeUtility::TryGetVPObjectFromVar(self->fetchTarget.GetVariable(), object)) {
    Log::Error("Invalid target {0} provided to {1}",
               ZoExtensions::GetNameSafe(self->fetchTarget.Get()), "BtlTask_FetchObject");
    self->queuedStatusResult = Status::Failure;
    co_return;
  }
  const Ref<LarvaeBody> larva = self->larvae;
  const Ref<LarvaeManager> sounds = self->lManager;
  self->fetchVpObject = object;
  self->fetchGoo = object->TryGetBehavior<vaDov>();
  // Repeats the query's claim, and so also covers a target that reached the variable in another
  // way.
  Charms().ClaimFetchTarget(object, self->brain);
  sounds->TryPlayLoopSfx(sounds->sfx_CharmedFollowLoop, self->followLoopSfxHandle,
                         larva->GetHeadTrans());

  // Up to it, or near enough to see that it lies up on something.
  const LarvaeBody::MoveTaskPtr approach = self->Approach();
  bool shouldJump = false;
  // Infinity stands for no ground found yet. If the first ray meets none within 10 m, the object
  // counts as high up and the larva leaps.
  float heightAboveGround = Math::kInfinity;
  // Makes the first check run as soon as the larva is within jumpDistance; later ones wait for
  // queryHeightInterval.
  float nextHeightCheck = -Math::kInfinity;
  while (approach->IsRunning()) {
    // The object's own list rather than a copy, as this is asked every frame of the approach.
    const Bounds bounds = ZoExtensions::GetBounds(object->colliders);
    const Vec3 toObject = bounds.center - larva->GetHeadPosition();
    const float jump = self->jumpDistance;
    // Only x and z count, since an object high overhead should still be near enough to leap at.
    if (toObject.x * toObject.x + toObject.z * toObject.z < jump * jump) {
      // Set while the larva closes in on the goo, and taken back in OnEnd however the fetch ends.
      if (self->fetchGoo) self->fetchGoo->ignoreSplitCollisions = true;
      if (Time::Now() > nextHeightCheck) {
        const RayHit ground = Physics::Raycast(Ray(bounds.center, Vec3::Down()), kHeightRayLength,
                                               kStaticMask, Triggers::Ignore);
        if (ground) heightAboveGround = bounds.center.y - ground.point.y;
        nextHeightCheck = Time::Now() + self->queryHeightInterval;
        if (heightAboveGround > bounds.extents.y + kLeapHeightMargin) {
          shouldJump = true;
          approach->TryAbort();
          break;
        }
      }
    }
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_FetchObject>(weak))) co_return;
    if (!object) co_return;
  }
  sounds->StopLoopSfx(sounds->sfx_CharmedFollowLoop, self->followLoopSfxHandle);
  // The leap branch aborted the approach itself, so its state says nothing in that case. Otherwise
  // anything but Success, such as getting stuck, ends the fetch.
  if (!shouldJump && approach->state != LarvaeBody::TaskState::Success) {
    self->queuedStatusResult = Status::Failure;
    co_return;
  }
  if (shouldJump) {
    // Measured again, because the object may have moved since the approach began.
    const Vec3 center = ZoExtensions::GetBounds(object->colliders).center;
    const auto leap = self->RegisterTask(larva->PhysicsLeap(center, kFetchLeapTimeout, object));
    sounds->TryPlaySfx(sounds->sfx_CharmedLeap, larva->GetHeadTrans());
    co_yield leap->coroutine;
    if (!(self = Resume<BtlTask_FetchObject>(weak))) co_return;
    if (!object) co_return;
    // The first test keeps a leap with no landing body from matching an object with no body.
    // Coming down beside the object is good enough too: 0.4 m away gives 0.16, under the limit of
    // 0.25, and the larva still grabs it.
    const bool onObject = leap->landingRb && leap->landingRb == object->rb;
    const float missed = kMissedLeapDistance;
    if (!onObject && DistanceSquared(larva->GetHeadPosition(),
                                     object->GetTransform()->GetPosition()) >= missed * missed) {
      self->queuedStatusResult = Status::Failure;
      co_return;
    }
  }

  // Take it, and bring it back.
  larva->MouthGrab(object);
  sounds->TryPlaySfx(sounds->sfx_BiteFinger, larva->GetHeadTrans());
  larva->SetAnimation(LarvaeBody::AnimState::Threaten);
  sounds->TryPlayLoopSfx(sounds->sfx_CharmedFetchLoop, self->fetchLoopSfxHandle,
                         larva->GetHeadTrans());
  const LarvaeBody::MoveTaskPtr back = self->ReturnToRallyPoint();
  while (back->IsRunning()) {
    co_yield Wait::NextFrame();
    if (!(self = Resume<BtlTask_FetchObject>(weak))) co_return;
  }
  sounds->StopLoopSfx(sounds->sfx_CharmedFetchLoop, self->fetchLoopSfxHandle);
  const Ref<PuppetTool> puppet = MechPuppet();
  // Without a puppet or a standing mech, the larva skips the show and drops the object at once.
  if (object && puppet && self->CanPresent()) {
    const auto present = self->RegisterTask(larva->StandAtAttention(puppet->GetTransform()));
    sounds->TryPlaySfx(sounds->sfx_PresentFetchedObj, larva->GetHeadTrans());
    // The token is stored so that the listener can be removed, both after the presentation and in
    // OnEnd if the task is cut short.
    self->vacuumSuckToken = object->onVacuumSuck.Add(*larva, [weak](ShopVacTool& vac, float d) {
      if (auto* task = Resume<BtlTask_FetchObject>(weak)) task->OnPresentedSucked(vac, d);
    });
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        self->presentFetchedDuration.RandomInRange(), larva);
    if (!(self = Resume<BtlTask_FetchObject>(weak))) co_return;
    self->StopListeningToSuck();
    larva->MouthDrop();
    larva->SetAnimation(LarvaeBody::AnimState::Idle);
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        self->standAfterDroppedDuration.RandomInRange(), larva);
    if (!(self = Resume<BtlTask_FetchObject>(weak))) co_return;
    // Ends the pose only after the second wait, so the larva keeps facing the puppet for a moment
    // after it has let go.
    present->TryAbort();
  }
  if (object) larva->MouthDrop(object);
  larva->SetAnimation(LarvaeBody::AnimState::Idle);
  // Takes the speed of the carry out of the object, so that it stays near the rally point instead
  // of rolling off.
  if (object && object->rb) {
    object->rb->SetVelocity(Vec3());
    object->rb->SetAngularVelocity(Vec3());
  }
  self->queuedStatusResult = Status::Success;
}

// Runs after every outcome, so it cannot assume that the object was grabbed, the presentation
// begun or the sounds stopped. Everything that needs fetchVpObject or fetchGoo comes before they
// are cleared.
void BtlTask_FetchObject::OnEnd() {
  if (fetchVpObject) {
    larvae->MouthDrop();
    StopListeningToSuck();
  }
  vacuumSuckToken.reset();
  fetchTarget.Set(nullptr);
  lManager->StopLoopSfx(lManager->sfx_CharmedFollowLoop, followLoopSfxHandle);
  lManager->StopLoopSfx(lManager->sfx_CharmedFetchLoop, fetchLoopSfxHandle);
  if (fetchGoo) fetchGoo->ignoreSplitCollisions = false;
  // Releases the claim only if it is still this larva's, so that a claim which has passed to
  // another larva is left alone.
  if (fetchVpObject && Charms().GetFetchClaimant(*fetchVpObject) == brain) {
    Charms().ReleaseFetchTarget(*fetchVpObject);
  }
  larvae->SetAnimation(LarvaeBody::AnimState::Idle);
  // The exchange also empties the saved handler, so the task holds on to nothing that it captured.
  larvae->fallKillOverrideAction = std::exchange(foundFallKillOverride, nullptr);
  fetchVpObject = nullptr;
  fetchGoo = nullptr;
  BTLarvaeAction::OnEnd();
}

}  // namespace vp
