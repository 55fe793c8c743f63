/*
 * Moves a larva about: strolling to random spots, walking or leaping to a target and closing in on
 * the mech, with conditions for noticing the mech and for age. Each action's start sets the status
 * to Running, then hands the larva a move or a leap, or starts a coroutine. Callbacks, collisions
 * and coroutines later write queuedTaskStatus for the tree to poll, in some tasks after a time or
 * distance check. The LarvaHunting helpers supply the circling and the retry delay used while
 * there is no path to the mech.
 */
#include "game/enemies/larvae/tasks/larva_hunting_tasks.h"

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/enemies/larvae/brain/enemy_larvae_brain.h"
#include "game/enemies/larvae/manager/larvae_manager.h"
#include "game/enemies/sculptures/behaviourtree/vp_b_tree_utility.h"
#include "game/mech/hub/vp_mech.h"
#include "game/objects/object/vp_object.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"

namespace vp {

VP_DESCRIBE(BtlTask_LarvaeWander, BTLarvaeAction) {
  VP_FIELDS(radiusRange, timeoutDuration, maxFindPointAttempts, disallowChangeVpRoom);
}
VP_DESCRIBE(BtlTask_GoToTarget, BTLarvaeAction) {
  VP_FIELDS(target, reachRadiusOverride, stuckFailTime);
}
VP_DESCRIBE(BtlTask_LeapAtTarget, BTLarvaeAction) {
  VP_FIELDS(leapTarget, overrideReachRadius, shouldPlayLeapSound);
}
VP_DESCRIBE(BtlTask_ApproachMech, BTLarvaeAction) {
  VP_FIELDS(idleCircleRadius, reachRadiusOverride, stuckFailTime, abandonAggroRadius);
}
VP_DESCRIBE(BtlCon_CanSeeMech, BTLarvaeConditional) { VP_FIELDS(radius); }
VP_DESCRIBE(BtlCon_CompareAge, BTLarvaeConditional) { VP_FIELDS(compareValue, comparisonOperator); }

namespace {

using Status = BehaviorTreeStatus;

const LayerMask kStaticMask = LayerMask::Of(LarvaeBody::kWorldStaticLayer);

// Wandering, in metres.
constexpr float kWanderRise = 2.0f;
constexpr float kWanderClearance = 0.05f;
constexpr float kWanderDrop = 6.0f;
constexpr float kWanderLift = 0.1f;

// The ground between larva and mech, in metres.
constexpr float kPathRise = 10.0f;
constexpr float kPathDrop = 20.0f;
constexpr float kAbandonCheckDelay = 15.0f;  // pause-friendly seconds

constexpr float kIdleCircleSpeedup = 1.1f;
// The square of 15 m, to compare with a squared distance.
constexpr float kNearMechSqrDistance = 225.0f;
constexpr float kNearMechWait = 0.2f;  // seconds
constexpr float kFarMechWait = 1.0f;
// Makes the near wait 0.18 to 0.22 s and the far one 0.9 to 1.1 s, so larvae that began together
// drift apart in their checks.
constexpr MinMaxRange kWaitSpread{0.9f, 1.1f};

Status ToStatus(bool success) { return VPBTreeUtility::BoolToSuccessStatus(success); }

// Serves the log messages: it gives a name, coordinates or a fixed phrase, so a variable of an
// unusable kind can still be reported.
std::string Describe(const BehaviorTreeValue& value) {
  if (const Ref<Object>* object = std::get_if<Ref<Object>>(&value)) {
    return ZoExtensions::GetNameSafe(*object);
  }
  if (const Vec3* point = std::get_if<Vec3>(&value)) {
    return fmt::format("({}, {}, {})", point->x, point->y, point->z);
  }
  return std::holds_alternative<std::monostate>(value) ? "null" : "a value of another kind";
}

// For code that runs while a mech exists; BtlCon_CanSeeMech tests the pointer itself instead.
VPMech& Mech() { return *VPPlayerGlobals::Mech; }

}  // namespace

namespace LarvaHunting {

std::shared_ptr<LarvaeBody::MoveTask> StartIdleCircling(LarvaeBody& larva, float radius,
                                                        bool bindToLarva) {
  // Taken once, so the circle stays where the larva's head was at the start and does not move
  // along with it.
  const Vec3 center = larva.GetHeadPosition();
  const float startAngle = Random::Range(0.0f, 2.0f * Math::kPi);
  const float startTime = Time::Now();
  // Radians a second; radius divides, so it must be above 0. With a moveSpeed of 1.5 and a radius
  // of 0.75 this is 1.5 / 0.75 * 1.1 = 2.2, and the goal travels at 2.2 * 0.75 = 1.65, a tenth
  // above moveSpeed.
  const float angularSpeed = larva.moveSpeed / radius * kIdleCircleSpeedup;
  auto task = MakePooledShared<LarvaeBody::MoveTask>();
  // The function keeps copies of its inputs, since it is called after this one has returned. The
  // angle comes from elapsed time, so uneven frames do not change the pace.
  task->goal =
      VPSpatialTarget(std::function<Vec3()>([center, startAngle, startTime, angularSpeed, radius] {
                        const float angle = startAngle + (Time::Now() - startTime) * angularSpeed;
                        return center + Vec3(Math::Cos(angle), 0.0f, Math::Sin(angle)) * radius;
                      }),
                      bindToLarva ? Ref<Object>(Ref<LarvaeBody>(larva)) : nullptr);
  // A circle has no end point, so catching up with the goal must not finish the move.
  task->followIndefinitely = true;
  return larva.AssignMovementTask(task);
}

RoutineHandle WaitForBetterMoment(LarvaeBody& larva) {
  const bool isNear =
      DistanceSquared(larva.GetHeadPosition(), Mech().GetRootPosition()) < kNearMechSqrDistance;
  // Within 15 m of the mech the next try comes about five times sooner than farther out.
  const float wait = kWaitSpread.RandomInRange() * (isNear ? kNearMechWait : kFarMechWait);
  return GlobalCoroutineContainer::SafeWaitForSeconds(wait, Ref<LarvaeBody>(larva));
}

Vec3 GetMechEyePoint() {
  const VPMech& mech = Mech();
  const SphereCollider& eye = *mech.eyeHitDetector;
  // The front of the eye's sphere rather than its centre, along the facing of the motion root and
  // not of the eye itself.
  return eye.GetTransform()->GetPosition() + mech.motionRoot->GetForward() * eye.GetRadius();
}

}  // namespace LarvaHunting

void BtlTask_LarvaeWander::OnStart() {
  startTime = Time::Now();
  queuedTaskStatus = Status::Running;
  Vec3 point;
  // With a limit of 3 the test passes for attempts 1 to 3 (3 > 0, 1 and 2), and the third miss
  // queues the failure.
  for (int attempt = 1; maxFindPointAttempts > static_cast<float>(attempt - 1); ++attempt) {
    if (TryFindPoint(point)) {
      // The move reports its end through the callback; until then OnUpdate sees Running and
      // watches the time.
      RegisterTask(larvae->AssignMovementTask(
          VPSpatialTarget(point), [this](bool success) { queuedTaskStatus = ToStatus(success); }));
      return;
    }
    if (static_cast<float>(attempt) == maxFindPointAttempts) queuedTaskStatus = Status::Failure;
  }
}

// Tries one random spot. The caller may use point only on true, as it is already written when the
// room test refuses it.
bool BtlTask_LarvaeWander::TryFindPoint(Vec3& point) const {
  const Vec2 disc = Random::InUnitCircle() * radiusRange.RandomInRange();
  const Vec3 above =
      larvae->larvaeBody->GetPosition() + Vec3(disc.x, 0.0f, disc.y) + Vec3::Up() * kWanderRise;
  const LayerMask mask = larvae->GetFixedQueryMask();
  Ref<Collider> blocker;
  // Turns down a start in or within 5 cm of something solid, from which the ray could miss the
  // real floor. One slot is enough, as only the presence of a blocker matters.
  if (Physics::OverlapSphere(above, kWanderClearance, std::span(&blocker, 1), mask,
                             Triggers::Ignore) > 0) {
    return false;
  }
  // The ray starts 2 m above the body and is 6 m long, so it finds ground from 2 m above to 4 m
  // below the body's position.
  const RayHit ground =
      Physics::Raycast(Ray(above, Vec3::Down()), kWanderDrop, mask, Triggers::Ignore);
  if (!ground) return false;
  point = ground.point + Vec3::Up() * kWanderLift;
  const Ref<VPRoom> room = larvae->vpObject->GetCurrentRoom();
  // A larva that is in no room is not bound to one, even when room changes are disallowed.
  if (!disallowChangeVpRoom || !room) return true;
  return VPRoomManager::GetInstance()->GetRoomForPosition(point, VPSpaces::MechInterior) == room;
}

BehaviorTreeStatus BtlTask_LarvaeWander::OnUpdate() {
  // A finished move takes precedence over the time-out, even if both fall in the same update.
  if (queuedTaskStatus != Status::Running) return queuedTaskStatus;
  return Time::Now() - startTime > timeoutDuration ? Status::Failure : Status::Running;
}

void BtlTask_GoToTarget::OnStart() {
  queuedTaskStatus = Status::Running;
  VPSpatialTarget goal;
  // A variable that yields no target ends the task before a move is made.
  if (!VPBTreeUtility::TryGetTargetFromVar(target.GetVariable(), goal)) {
    Log::Error("Invalid target {0} provided to {1}", Describe(target.GetValue()),
               "BtlTask_GoToTarget");
    queuedTaskStatus = Status::Failure;
    return;
  }
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  move->goal = goal;
  move->reachRadius = reachRadiusOverride;
  move->stuckFailTime = stuckFailTime;
  move->onFinishCallback = [this](bool success) { queuedTaskStatus = ToStatus(success); };
  RegisterTask(larvae->AssignMovementTask(move));
}

void BtlTask_LeapAtTarget::OnStart() {
  queuedTaskStatus = Status::Running;
  if (!VPBTreeUtility::TryGetTargetFromVar(leapTarget.GetVariable(), leapSpatialTarget)) {
    Log::Error("Invalid target {0} provided to {1}", Describe(leapTarget.GetValue()),
               "BtlTask_LeapAtTarget");
    queuedTaskStatus = Status::Failure;
    return;
  }
  // The flag and the listener are set before the leap starts, so that a contact in its first
  // moments counts.
  isJumpMidair = true;
  ListenToPerception(&LarvaePerception::onCollision, &BtlTask_LeapAtTarget::OnCollision);
  if (shouldPlayLeapSound) {
    lManager->TryPlaySfx(brain->IsCharmed() ? lManager->sfx_CharmedLeap : lManager->sfx_LeapAttack,
                         larvae->GetHeadTrans());
  }
  auto leap = MakePooledShared<LarvaeBody::LeapTask>();
  // The aim is the position at take-off. IsLandingOnTarget asks for the position again later, so a
  // target that has moved away can be missed.
  leap->target = leapSpatialTarget.GetPosition();
  // Without a time-out a leap that comes down on anything but the ground waits for ever.
  leap->timeoutDuration = kLeapTimeout;
  RegisterTask(larvae->PhysicsLeap(leap));
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_AwaitLanding(GetSelf(), leap), larvae));
}

// Has the last word on the leap: if the task is still alive, the landing test replaces whatever a
// collision queued.
Routine BtlTask_LeapAtTarget::C_AwaitLanding(std::weak_ptr<BehaviorTreeTask> weak,
                                             std::shared_ptr<LarvaeBody::LeapTask> leap) {
  co_yield leap->coroutine;
  auto* self = Resume<BtlTask_LeapAtTarget>(weak);
  if (!self) co_return;
  self->queuedTaskStatus = ToStatus(self->IsLandingOnTarget(leap->landingCollider));
}

// Being close enough is a hit, and so is touching a collider in the target's hierarchy, which
// helps with big targets whose origin is out of reach. Without an override the reach is twice
// reachTargetThreshold: 0.3 gives 0.6 m, compared as 0.36.
bool BtlTask_LeapAtTarget::IsLandingOnTarget(Ref<Collider> collider) const {
  const float reach =
      overrideReachRadius > 0.0f ? overrideReachRadius : 2.0f * larvae->reachTargetThreshold;
  if (DistanceSquared(larvae->GetHeadPosition(), leapSpatialTarget.GetPosition()) < reach * reach) {
    return true;
  }
  if (!collider || leapSpatialTarget.GetSourceType() != VPSpatialTarget::Source::TransformObject) {
    return false;
  }
  const Ref<Transform> target = leapSpatialTarget.GetTransformObject();
  // Climbs from the collider to its root, so a part of the target counts, but a parent of the
  // target does not.
  for (Ref<Transform> t = collider->GetTransform(); t; t = t->GetParent()) {
    if (t == target) return true;
  }
  return false;
}

void BtlTask_LeapAtTarget::OnCollision(LarvaeBody& /*larva*/, const Collision& collision) {
  // A contact can only bring success. A wrong one proves nothing yet, as the larva may still come
  // down on the target, so failure is left to C_AwaitLanding.
  if (isJumpMidair && IsLandingOnTarget(collision.collider)) queuedTaskStatus = Status::Success;
}

BehaviorTreeStatus BtlTask_LeapAtTarget::OnUpdate() {
  // Keyed to the status rather than the landing, so a target that could not be resolved is heard
  // as a miss too.
  if (queuedTaskStatus == Status::Failure) {
    lManager->TryPlaySfx(
        brain->IsCharmed() ? lManager->sfx_CharmedMissLeap : lManager->sfx_MissLeap,
        larvae->GetHeadPosition(), larvae->spaceType);
  }
  return queuedTaskStatus;
}

void BtlTask_LeapAtTarget::OnEnd() {
  BTLarvaeAction::OnEnd();
  // Keeps a contact after the end from queuing a success.
  isJumpMidair = false;
}

void BtlTask_ApproachMech::OnStart() {
  queuedTaskStatus = Status::Running;
  startTs = VPTimeInfo::Now();
  if (HasPathToMech()) return Approach();
  RegisterCoroutine(GlobalCoroutineContainer::AddThread(C_WaitForPath(GetSelf()), larvae));
}

// A single probe for ground, not a route search. With the mech at x = 0 and the larva at x = 20
// the ray falls at x = 10, from 10 m above to 10 m below the midpoint, and only the static world
// layer can stop it.
bool BtlTask_ApproachMech::HasPathToMech() const {
  const Vec3 halfway = Lerp(Mech().GetRootPosition(), larvae->GetHeadPosition(), 0.5f);
  return static_cast<bool>(Physics::Raycast(Ray(halfway + Vec3::Up() * kPathRise, Vec3::Down()),
                                            kPathDrop, kStaticMask, Triggers::Ignore));
}

void BtlTask_ApproachMech::Approach() {
  auto move = MakePooledShared<LarvaeBody::MoveTask>();
  // The goal is the root's transform rather than a point, so the walk can follow a mech that
  // moves.
  move->goal = VPSpatialTarget(Mech().motionRoot);
  move->reachRadius = reachRadiusOverride;
  move->stuckFailTime = stuckFailTime;
  move->onFinishCallback = [this](bool success) { queuedTaskStatus = ToStatus(success); };
  RegisterTask(larvae->AssignMovementTask(move));
}

bool BtlTask_ApproachMech::IsTooFarFromMech() const {
  return DistanceSquared(larvae->GetHeadPosition(), Mech().GetRootPosition()) >
         abandonAggroRadius * abandonAggroRadius;
}

// Circles until a path opens or the mech is too far away. The path is tested first, so a distant
// larva with ground ahead still sets out. The task is fetched again after each wait, as it may be
// gone by then.
Routine BtlTask_ApproachMech::C_WaitForPath(std::weak_ptr<BehaviorTreeTask> weak) {
  auto* self = Resume<BtlTask_ApproachMech>(weak);
  if (!self) co_return;
  self->RegisterTask(
      LarvaHunting::StartIdleCircling(*self->larvae, self->idleCircleRadius, /*bindToLarva=*/true));
  for (;;) {
    co_yield LarvaHunting::WaitForBetterMoment(*self->larvae);
    self = Resume<BtlTask_ApproachMech>(weak);
    if (!self) co_return;
    if (self->HasPathToMech()) co_return self->Approach();
    if (self->IsTooFarFromMech()) {
      self->queuedTaskStatus = Status::Failure;
      co_return;
    }
  }
}

BehaviorTreeStatus BtlTask_ApproachMech::OnUpdate() {
  // Gives a larva that starts far out 15 s to close in. After that, being out of range overrides
  // even a queued success.
  if (VPTimeInfo::Now() - startTs >= kAbandonCheckDelay && IsTooFarFromMech()) {
    queuedTaskStatus = Status::Failure;
  }
  return queuedTaskStatus;
}

void BtlCon_CanSeeMech::OnAwake() {
  BTLarvaeConditional::OnAwake();
  // There may be no mech yet; OnUpdate then tries again.
  if (VPPlayerGlobals::Mech) mechRoot = VPPlayerGlobals::Mech->motionRoot;
}

BehaviorTreeStatus BtlCon_CanSeeMech::OnUpdate() {
  // A second check in the same frame repeats the answer without repeating the sound, the
  // notification and the chain.
  if (lastSuccessAggroFrame == Time::FrameCount()) return Status::Success;
  // The flag lets a larva notice the mech at any distance, and this call uses it up. Otherwise
  // distance alone decides, with no line-of-sight test; with a radius of 10 a squared distance of
  // 100 already fails.
  if (!brain->TryConsumeAggroFlag()) {
    if (!mechRoot && VPPlayerGlobals::Mech) mechRoot = VPPlayerGlobals::Mech->motionRoot;
    if (!mechRoot) return Status::Failure;
    if (DistanceSquared(mechRoot->GetPosition(), larvae->GetHeadPosition()) >= radius * radius) {
      return Status::Failure;
    }
  }
  lManager->TryPlaySfx(lManager->sfx_NoticePlayer, larvae->GetHeadPosition(), larvae->spaceType);
  lManager->NotifyLarvaeAggroed(*brain);
  brain->PromptAggroChain();
  lastSuccessAggroFrame = Time::FrameCount();
  return Status::Success;
}

BehaviorTreeStatus BtlCon_CompareAge::OnUpdate() {
  const float age = larvae->GetAge();
  const float value = compareValue.Get();
  switch (comparisonOperator) {
    case Operator::LowerThan:
      return ToStatus(age < value);
    case Operator::Equal:
      // Compares with a tolerance, as computed floats seldom match exactly. An age that passes the
      // value between two updates is not seen as equal.
      return ToStatus(Math::Approximately(age, value));
    case Operator::GreaterThan:
      return ToStatus(age > value);
  }
  // Reached only with an operator that no case names; it throws rather than pass for a failed
  // comparison.
  throw std::out_of_range("Unknown age comparison");
}

}  // namespace vp
