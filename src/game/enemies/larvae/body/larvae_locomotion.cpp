/*
 * Moves the larva's head and rigid body and trails the other joints behind them. A move task is
 * ticked from EveryPhysicsStep and slithers toward its goal, and a waypoint path is a chain of
 * such tasks; dives, leaps and the upright stance run as coroutines. Each takes the active slot
 * through ReplaceActiveBodyTask, except a dive started as a subtask. Dives and the stance make the
 * body kinematic and must undo that on every way out, whereas a leap leaves the flight to physics
 * and waits for a contact to report the landing. Move ticks and fall tests both rest while the
 * larva infests something.
 */
#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/larvae/body/larvae_body.h"
#include "game/enemies/larvae/body/larvae_perception.h"
#include "game/npc/locomotion/stuck_detector.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/objects/object/vp_object.h"

namespace vp {

namespace {

// Shorter steering vectors give no usable direction to look along, so the rotation is left as it
// is.
constexpr float kMinSteerLength = 0.00001f;
constexpr int kGroundProjectionInterval = 12;  // frames
constexpr float kGroundednessInterval = 0.2f;  // seconds
constexpr float kGroundednessTolerance = 1.0f;
constexpr float kGroundedRayReach = 1.25f;  // of the collider's half height

// The goal's projection onto the floor below it, in metres.
constexpr float kProjectionRise = 0.95f;
constexpr float kProjectionReach = 3.0f;
constexpr float kProjectionLift = 0.1f;

// Fall test: seconds between tests, metres a second down, metres of empty air below.
constexpr float kFallCheckInterval = 2.0f;
constexpr float kFrequentFallCheckInterval = 0.4f;
constexpr float kFallSpeed = -30.0f;
constexpr float kFrequentFallSpeed = -7.0f;
constexpr float kFallRayReach = 15.0f;
// Failed tests in a row. The third comes about 4 seconds after the first at the normal interval,
// or 0.8 seconds at the frequent one.
constexpr int kFallChecksToKill = 3;

// The dive's t gains 2 a second, so it gets here after one second; the speed added by 2 * t then
// stays at 4.
constexpr float kMaxDiveT = 2.0f;
constexpr float kLeapGroundGrace = 0.25f;    // seconds in which the ground left is no landing
constexpr float kLeapMinHorizontal = 0.01f;  // metres; closer than this, a leap goes straight up

constexpr float kFootRayReach = 2.0f;  // metres
constexpr float kFootLift = 0.1f;
constexpr float kRiseDuration = 0.4f;  // seconds
constexpr float kHeadTurnRate = 8.0f;
constexpr float kMaxLookAwayDegrees = 85.0f;

Vec3 Horizontal(Vec3 v) { return {v.x, 0.0f, v.z}; }

float Clamp01(float t) { return Math::Clamp(t, 0.0f, 1.0f); }

/// `direction` turned toward `from` until it lies within `maxDegrees` of it.
Vec3 LimitAngle(Vec3 direction, Vec3 from, float maxDegrees) {
  const float angle = Angle(from, direction);
  // The second test keeps a zero angle out of the division. With 120 degrees between the vectors
  // and a limit of 85, the result lies 85 / 120, or about 0.71, of the way to direction.
  if (angle <= maxDegrees || angle <= 0.0f) return direction;
  return Slerp(from, direction, maxDegrees / angle);
}

}  // namespace

// Compares horizontal distance, so a goal straight above or below the head counts as reached.
// Without an active move task the answer is false.
bool LarvaeBody::HasReachedMoveTarget() const {
  const MoveTaskPtr task = GetActiveMoveTask();
  if (!task) return false;
  const Vec3 offset = Horizontal(task->goal.GetPosition() - GetHeadPosition());
  return offset.LengthSquared() < task->reachRadius * task->reachRadius;
}

void LarvaeBody::SetBaseSpeed(float speed) {
  // Passing the present modifier on again refreshes the stuck threshold, which depends on both
  // speeds.
  moveSpeed = speed;
  SetSpeedModifier(speedModifier);
}

void LarvaeBody::SetSpeedModifier(float modifier) {
  speedModifier = modifier;
  if (!stuckDetector || defaultMoveSpeed <= 0.0f) return;
  // Worked out from the default each time, so repeated calls do not compound. With a default speed
  // of 2, a speed of 3 and a modifier of 0.5, the threshold is 0.75 of its default, so a slowed
  // larva is not taken for a stuck one.
  stuckDetector->stuckDistanceThreshold =
      defaultStuckDistanceThreshold * (moveSpeed / defaultMoveSpeed) * speedModifier;
}

// Casts from the centre of the collider's bounds, so a quarter of the half height is left as slack
// under the body. With a half height of 0.2 and a tolerance of 1 the ray is 1.25 metres long. hit
// is overwritten on a miss too.
bool LarvaeBody::CheckGrounded(RayHit& hit, float extraFloatTolerance) const {
  const Bounds bounds = bodyCollider->GetBounds();
  hit = Physics::Raycast(Ray(bounds.center, Vec3::Down()),
                         kGroundedRayReach * bounds.extents.y + extraFloatTolerance, fixedQueryMask,
                         Triggers::Ignore);
  return static_cast<bool>(hit);
}

// Goes from head to tail, placing each joint one segmentLength behind the one before it, along
// that one's facing. It uses the pose just given to the predecessor, so the order of the loop
// matters. skipSmoothing snaps the chain into line at once.
void LarvaeBody::UpdateBodySegments(bool skipSmoothing) {
  const float step = Time::Delta();
  if (neckTrans) neckTrans->SetPosition(GetHeadPosition());
  Vec3 previousPosition = GetHeadTrans()->GetPosition();
  Quat previousRotation = GetHeadTrans()->GetRotation();
  for (size_t i = 1; i < joints.size(); ++i) {
    Transform& joint = *joints[i];
    const Vec3 target = previousPosition - previousRotation * Vec3::Forward() * segmentLength;
    // The clamp stops a long frame from carrying a joint past its target: a catch-up speed of 10
    // moves it 0.2 of the way in 0.02 seconds, and all the way from 0.1 seconds up.
    const float follow = skipSmoothing ? 1.0f : Clamp01(step * segmentCatchupSpeed);
    const float turn = skipSmoothing ? 1.0f : Clamp01(step * lookAtLerpSpeed);
    const Vec3 position = Lerp(joint.GetPosition(), target, follow);
    const Quat rotation = Lerp(joint.GetRotation(), previousRotation, turn);
    joint.SetPose(position, rotation);
    previousPosition = position;
    previousRotation = rotation;
  }
}

void LarvaeBody::EveryPhysicsStep() {
  if (IsInfesting()) return;
  // The local pointer keeps the task alive while the tick finishes or aborts it.
  if (const MoveTaskPtr task = GetActiveMoveTask()) TickMoveTask(*task);
  TickFallKillCheck();
}

void LarvaeBody::AfterFrame() {
  if (!IsInfesting() && autoUpdateSegmentFollowing) UpdateBodySegments(/*skipSmoothing=*/false);
}

LarvaeBody::MoveTaskPtr LarvaeBody::AssignMovementTask(VPSpatialTarget goal,
                                                       std::function<void(bool)> onFinish) {
  auto task = MakePooledShared<MoveTask>();
  task->goal = std::move(goal);
  task->onFinishCallback = std::move(onFinish);
  return AssignMovementTask(task);
}

// Fills in what the caller left open, then makes the task active. A reachRadius of zero or less
// means the larva's own threshold.
LarvaeBody::MoveTaskPtr LarvaeBody::AssignMovementTask(MoveTaskPtr task) {
  if (task->reachRadius <= 0.0f) task->reachRadius = reachTargetThreshold;
  task->onAbort.push_back([this](BodyTask& aborted) { HandleMoveAbort(aborted); });
  ReplaceActiveBodyTask(task);
  // Done at once, because the periodic refresh may be several frames off and the offset still
  // belongs to the previous goal.
  UpdateTargetGroundProjection(task->goal.GetPosition());
  // Time spent stuck on an earlier move must not count against this one.
  if (stuckDetector) stuckDetector->ResetStuckData();
  return task;
}

// An ordinary move ends on arrival, or is aborted after being stuck for longer than stuckFailTime,
// where zero turns that limit off. Arrival is tested first, so it wins if both hold. A move that
// follows indefinitely is not ended here: it pauses within the radius and goes on when the goal
// moves away.
void LarvaeBody::TickMoveTask(MoveTask& task) {
  if (!task.followIndefinitely) {
    UpdateSlither(task);
    if (stuckDetector) stuckDetector->TickStuckDetection();
    if (HasReachedMoveTarget()) return FinishMovementTask(true);
    if (task.stuckFailTime > 0.0f && stuckDetector &&
        stuckDetector->timeSinceStuckStarted > task.stuckFailTime) {
      AbortActiveTask();
    }
    return;
  }
  if (HasReachedMoveTarget()) return;
  if (stuckDetector) stuckDetector->TickStuckDetection();
  UpdateSlither(task);
}

// Steers the head at a point that swings from side to side of the goal, then advances along the
// head's own facing. Since the head turns gradually, the path becomes a wave.
void LarvaeBody::UpdateSlither(MoveTask& task) {
  const float step = Time::Delta();
  const Vec3 goal = task.goal.GetPosition();
  if (Time::FrameCount() % kGroundProjectionInterval ==
      instanceNumber % kGroundProjectionInterval) {
    UpdateTargetGroundProjection(goal);
  }
  const Vec3 aim = goal + Vec3::Up() * cachedTargetFloorOffset;
  const Vec3 toAim = aim - noseTrans->GetPosition();
  const float reach = toAim.Length();
  const Vec3 side = Cross(toAim.Normalized(), Vec3::Up());
  // The swing shrinks with distance and is gone within two thresholds of the goal, so the larva
  // comes in straight. With a reach of 3 and a threshold of 0.5 the factor is 2.
  const float amplitude = Math::Max(0.0f, reach - 2.0f * reachTargetThreshold);
  // The wave runs faster with the larva's speed, and slitherOffsetRadians shifts it in time.
  const float phase =
      slitherOffsetRadians + Time::Now() * slitherSineFreq * moveSpeed * speedModifier;
  const Vec3 steer = aim + side * Math::Cos(phase) * slitherSineAmp * amplitude;

  Transform& head = *GetHeadTrans();
  const Vec3 toSteer = steer - head.GetPosition();
  if (toSteer.Length() > kMinSteerLength) {
    const Quat rotation =
        Lerp(head.GetRotation(), Quat::LookRotation(toSteer), Clamp01(step * lookAtLerpSpeed));
    // The head and the body get the same rotation, so the two do not pull apart.
    head.SetRotation(rotation);
    rb->SetRotation(rotation);
  }
  // At speed 2, modifier 1.5 and a step of 0.02 this moves the larva 0.06 metres.
  rb->SetPosition(head.GetPosition() + head.GetForward() * step * moveSpeed * speedModifier);
  TrackGroundedness(task);
}

void LarvaeBody::TrackGroundedness(MoveTask& task) {
  // Despite its name, lastMoveGroundednessCheckTs holds the time from which the next check is due.
  if (!task.trackGroundedness || Time::Now() <= lastMoveGroundednessCheckTs) return;
  lastMoveGroundednessCheckTs = Time::Now() + kGroundednessInterval;
  RayHit hit;
  task.isGrounded = CheckGrounded(hit, kGroundednessTolerance);
  task.wasEverGrounded = task.wasEverGrounded || task.isGrounded;
  // A larva that starts in the air raises no notice until it has touched ground once. While it
  // stays off the ground, each later check calls again.
  if (!task.isGrounded && task.wasEverGrounded) task.NotifyGroundednessLost();
}

// Stores the height to add to the goal so that the larva aims just above the floor. With the floor
// 1.5 metres below the goal the offset is -1.4. With no floor in reach it is 0, and the larva aims
// at the goal itself.
void LarvaeBody::UpdateTargetGroundProjection(Vec3 goal) {
  const RayHit floor = Physics::Raycast(Ray(goal + Vec3::Up() * kProjectionRise, Vec3::Down()),
                                        kProjectionReach, fixedQueryMask, Triggers::Ignore);
  cachedTargetFloorOffset = floor ? floor.point.y + kProjectionLift - goal.y : 0.0f;
}

std::shared_ptr<LarvaeBody::FollowPathTask> LarvaeBody::AssignWaypointPathTask(
    Ref<WaypointPath> path, std::function<void(bool)> onFinish, int startingIndex) {
  auto task = MakePooledShared<FollowPathTask>();
  StartPathLeg(task, path, startingIndex, std::move(onFinish));
  return task;
}

// Starts a move to one point, and has the move's callback start the next. A failed leg ends the
// whole path with false.
void LarvaeBody::StartPathLeg(std::shared_ptr<FollowPathTask> task, Ref<WaypointPath> path,
                              int index, std::function<void(bool)> onFinish) {
  // The path task holds the leg, and the leg holds this callback, so a strong pointer here would
  // close a cycle and keep them all alive. Once the path task is gone, the chain stops without
  // calling onFinish.
  const std::weak_ptr<FollowPathTask> weakTask = task;
  auto step = [this, weakTask, path, index, onFinish](bool success) {
    const std::shared_ptr<FollowPathTask> pathTask = weakTask.lock();
    if (!pathTask) return;
    if (!success) return onFinish(false);
    int next = index + 1;
    const int count = static_cast<int>(path->points.size());
    if (path->isLooping) {
      // On a looping path of four points, index 3 leads to 4 % 4 = 0. Such a path reports no
      // success; it runs until a leg fails or the path task is dropped.
      next %= count;
    } else if (next >= count) {
      return onFinish(true);
    }
    StartPathLeg(pathTask, path, next, onFinish);
  };
  task->activeSubtask = AssignMovementTask(VPSpatialTarget(path->points.at(index)), step);
}

std::shared_ptr<LarvaeBody::CoroutineTask> LarvaeBody::DiveTo(VPSpatialTarget target,
                                                              float timeoutDuration,
                                                              bool isSubtask) {
  auto task = MakePooledShared<CoroutineTask>();
  task->onAbort.push_back([this](BodyTask&) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
  });
  // A subtask leaves the active slot alone, because replacing it would push out the task that is
  // waiting for this dive.
  if (!isSubtask) ReplaceActiveBodyTask(task);
  task->coroutine =
      GlobalCoroutineContainer::AddThread(C_Dive(task, std::move(target), timeoutDuration), this);
  return task;
}

Routine LarvaeBody::C_Dive(std::shared_ptr<CoroutineTask> task, VPSpatialTarget target,
                           float timeoutDuration) {
  // Shared by each way out of the routine, so the body gets its gravity back and stops being
  // kinematic on success, on time-out and when the target is lost.
  const auto finish = [this, &task](TaskState result) {
    MarkTaskFinished(*task, result);
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
  };
  rb->SetUseGravity(false);
  // The loop sets the position itself, so gravity and forces must not move the body as well.
  rb->SetKinematic(true);
  const float startHeight = GetHeadPosition().y;
  float t = 0.0f;
  co_yield Wait::PhysicsStep();
  for (;;) {
    // Tested on each step, as the target may vanish in mid-dive.
    if (!target.IsSetAndValid()) co_return finish(TaskState::Failure);
    const float step = Time::Delta();
    const Vec3 goal = target.GetPosition();
    Transform& head = *GetHeadTrans();
    const Vec3 toGoal = goal - head.GetPosition();
    // With a modifier of 1 the arc peaks at t = 0.5, a quarter of a second in, and is gone from t
    // = 1 on. The clamp at pi keeps the sine from turning negative and pulling the dive down.
    const float arc = Math::Sin(Math::Clamp(t * Math::kPi * speedModifier, 0.0f, Math::kPi));
    const float remaining = Math::Max(0.0f, toGoal.Length() - reachTargetThreshold);
    // The steering point slides from the head to the goal as t grows, lifted by the arc. The lift
    // fades as the head nears the goal, so the last stretch is direct.
    const Vec3 steer = Lerp(head.GetPosition(), goal, Clamp01(t)) +
                       Vec3::Up() * arc * remaining * (goal.y - startHeight + diveHeight);
    const Vec3 toSteer = steer - head.GetPosition();
    if (toSteer.Length() > kMinSteerLength) {
      const Quat look = Quat::LookRotation(toSteer);
      const float near = 2.0f * reachTargetThreshold;
      const Quat rotation =
          toGoal.LengthSquared() > near * near
              ? Lerp(head.GetRotation(), look, Clamp01(step * lookAtLerpSpeed + t))
              : look;
      rb->SetRotation(rotation);
      head.SetRotation(rotation);
    }
    // Capped at the distance left so that a step cannot overshoot. At moveSpeed 3, t = 1 and a
    // step of 0.02 the larva advances 0.1 metres.
    const float advance = Math::Min(step * (moveSpeed + 2.0f * t), toGoal.Length());
    rb->SetPosition(head.GetPosition() + head.GetForward() * advance);
    if (DistanceSquared(rb->GetPosition(), goal) <= reachTargetThreshold * reachTargetThreshold &&
        task->IsRunning()) {
      co_return finish(TaskState::Success);
    }
    t = Math::Min(kMaxDiveT, t + 2.0f * step);
    // As written: t stops at 2, so a time-out of 2 or more never fires.
    if (timeoutDuration > -1.0f && t > timeoutDuration) co_return finish(TaskState::Failure);
    co_yield Wait::PhysicsStep();
  }
}

std::shared_ptr<LarvaeBody::LeapTask> LarvaeBody::PhysicsLeap(Vec3 target) {
  auto task = MakePooledShared<LeapTask>();
  task->target = target;
  return PhysicsLeap(task);
}

std::shared_ptr<LarvaeBody::LeapTask> LarvaeBody::PhysicsLeap(Vec3 target, float timeoutDuration,
                                                              Ref<VPObject> targetObj) {
  auto task = MakePooledShared<LeapTask>();
  task->target = target;
  task->timeoutDuration = timeoutDuration;
  // Contact with this body counts as a landing, even during the grace time after take-off.
  if (targetObj) task->targetRb = targetObj->rb;
  return PhysicsLeap(task);
}

std::shared_ptr<LarvaeBody::LeapTask> LarvaeBody::PhysicsLeap(std::shared_ptr<LeapTask> task) {
  // Must be filled in before C_Leap starts, since GetLeapVelocity divides by this speed.
  if (task->horizJumpSpeed <= 0.0f) task->horizJumpSpeed = leapAttackXSpeed;
  task->onAbort.push_back([this](BodyTask&) { StopListeningForLanding(); });
  ReplaceActiveBodyTask(task);
  task->coroutine = GlobalCoroutineContainer::AddThread(C_Leap(task), this);
  return task;
}

// Picks the launch velocity whose arc passes through the target: the horizontal speed is given, it
// fixes the flight time, and the upward speed follows from that. maxVertSpeed, if above zero, caps
// the upward part, and a capped leap comes down short.
Vec3 LarvaeBody::GetLeapVelocity(const LeapTask& task) const {
  const Vec3 toTarget = task.target - GetHeadPosition();
  const Vec3 horizontal = Horizontal(toTarget);
  const float distance = horizontal.Length();
  const float g = Physics::GetGravity().y;
  // Right under or over the target there is no flight time to solve for: jump straight up to
  // its height instead.
  if (distance < kLeapMinHorizontal) {
    // The speed that just reaches a height: 5 metres under a gravity of 10 needs 10 metres a
    // second. A target below gives 0, so the larva simply drops.
    float up = Math::Sqrt(2.0f * Math::Abs(g) * Math::Max(toTarget.y, 0.0f));
    if (task.maxVertSpeed > 0.0f && task.maxVertSpeed < up) up = task.maxVertSpeed;
    return Vec3::Up() * up;
  }
  const float flightTime = distance / task.horizJumpSpeed;
  // g is negative, so its term adds height. For 6 metres at a speed of 3 the flight takes 2
  // seconds; with the target 1 metre up and g at -10 this gives (1 + 20) / 2 = 10.5.
  float up = (toTarget.y - g * flightTime * flightTime / 2.0f) / flightTime;
  if (task.maxVertSpeed > 0.0f && task.maxVertSpeed < up) up = task.maxVertSpeed;
  return horizontal / distance * task.horizJumpSpeed + Vec3::Up() * up;
}

// Launches the larva once and then just waits. The contact handlers set leapLanded, and this loop
// sees it on its next frame. Without a time-out it waits until a landing or an abort.
Routine LarvaeBody::C_Leap(std::shared_ptr<LeapTask> task) {
  rb->SetUseGravity(true);
  const Vec3 launch = GetLeapVelocity(*task);
  Transform& head = *GetHeadTrans();
  const Vec3 toTarget = task->target - head.GetPosition();
  if (toTarget.LengthSquared() > 0.0f) head.SetRotation(Quat::LookRotation(toTarget));
  // Clears earlier motion, which would otherwise add to the launch and bend the arc.
  rb->SetVelocity(Vec3::Zero());
  rb->AddForce(launch, ForceKind::VelocityChange);

  // The landing state is reset before the handlers are added, so they cannot act on what an
  // earlier leap left behind.
  leapLanded = false;
  leapLandingLayer = spaceType == VPSpaces::World ? kWorldStaticLayer : kInteriorStaticLayer;
  leapStartTimestamp = Time::Now();
  leapTask = task;
  perception->onCollision.Add(*this, &LarvaeBody::OnLeapCollision);
  if (task->detectTriggersForTarget) perception->onTrigger.Add(*this, &LarvaeBody::OnLeapTrigger);
  float timer = 0.0f;
  for (;;) {
    if (leapLanded) {
      if (task->landingCollider) task->landingRb = task->landingCollider->GetBody();
      StopListeningForLanding();
      co_return MarkTaskFinished(*task, TaskState::Success);
    }
    if (task->timeoutDuration > 0.0f) {
      timer += Time::Delta();
      if (timer >= task->timeoutDuration) {
        StopListeningForLanding();
        co_return MarkTaskFinished(*task, TaskState::Failure);
      }
    }
    co_yield Wait::NextFrame();
  }
}

// Each target is tested for being set first; otherwise an unset targetRb would match a collider
// that has no body.
bool LarvaeBody::IsLeapTarget(const LeapTask& task, Collider& collider) const {
  return (task.targetRb && collider.GetBody() == task.targetRb) ||
         (task.targetCollider && Ref<Collider>(collider) == task.targetCollider);
}

// The first landing wins; later contacts are ignored. The target counts at any moment, but static
// ground counts only after the grace time, since the larva still touches the ground it pushes off
// from.
void LarvaeBody::OnLeapCollision(LarvaeBody& /*larva*/, const Collision& collision) {
  const std::shared_ptr<LeapTask> task = leapTask.lock();
  if (!task || leapLanded) return;
  Collider& hit = *collision.collider;
  const bool isLanding =
      IsLeapTarget(*task, hit) || (Time::Now() - leapStartTimestamp >= kLeapGroundGrace &&
                                   hit.GetSceneObject()->GetLayer() == leapLandingLayer);
  if (!isLanding) return;
  leapLanded = true;
  task->landingCollider = collision.collider;
}

// Triggers are not ground, so just the leap's own target counts here.
void LarvaeBody::OnLeapTrigger(LarvaeBody& /*larva*/, Collider& other) {
  const std::shared_ptr<LeapTask> task = leapTask.lock();
  if (!task || leapLanded || !IsLeapTarget(*task, other)) return;
  leapLanded = true;
  task->landingCollider = other;
}

void LarvaeBody::StopListeningForLanding() {
  perception->onCollision.Remove(*this, &LarvaeBody::OnLeapCollision);
  perception->onTrigger.Remove(*this, &LarvaeBody::OnLeapTrigger);
}

// The stance has no end of its own. The abort handler is the way out, and it hands the body back
// to physics and the joints back to AfterFrame.
std::shared_ptr<LarvaeBody::CoroutineTask> LarvaeBody::StandAtAttention(
    VPSpatialTarget lookTarget, std::optional<VPSpatialTarget> footTarget) {
  auto task = MakePooledShared<CoroutineTask>();
  task->onAbort.push_back([this](BodyTask&) {
    rb->SetKinematic(false);
    autoUpdateSegmentFollowing = true;
  });
  ReplaceActiveBodyTask(task);
  task->coroutine = GlobalCoroutineContainer::AddThread(
      C_StandAtAttention(task, std::move(lookTarget), std::move(footTarget)), this);
  return task;
}

// Raises the joints into an upright curve over the foot point, then keeps the head turned toward
// the look target. It needs at least one joint, as the last one serves as the tail.
Routine LarvaeBody::C_StandAtAttention(std::shared_ptr<CoroutineTask> /*task*/,
                                       VPSpatialTarget lookTarget,
                                       std::optional<VPSpatialTarget> footTarget) {
  rb->SetKinematic(true);
  // Otherwise AfterFrame would drag the joints back into a trailing line behind the head.
  autoUpdateSegmentFollowing = false;
  rb->SetVelocity(Vec3::Zero());
  rb->SetAngularVelocity(Vec3::Zero());
  // Decided before footTarget gets its default below, after which a missing target could no longer
  // be told from a given one.
  const bool isFootFixed =
      !footTarget || footTarget->GetSourceType() == VPSpatialTarget::Source::FixedTransform;
  if (!footTarget) {
    const Vec3 tail = joints.back()->GetPosition();
    const RayHit floor =
        Physics::Raycast(Ray(tail, Vec3::Down()), kFootRayReach, fixedQueryMask, Triggers::Ignore);
    footTarget =
        floor ? VPSpatialTarget(floor.point + Vec3::Up() * kFootLift) : VPSpatialTarget(tail);
  }
  PooledVector<Vec3> startPositions;  // as the routine's frame, from the block pool
  startPositions.reserve(joints.size());
  for (const Ref<Transform> joint : joints) startPositions.push_back(joint->GetPosition());
  const Quat startHeadRotation = GetHeadTrans()->GetRotation();
  float t = 0.0f;
  bool isPastTween = false;
  Vec3 frozenLook;
  // Counting at least two joints keeps the divisor at 1 or more.
  const float lastIndex = static_cast<float>(Math::Max<size_t>(joints.size(), 2) - 1);
  for (;;) {
    Transform& head = *GetHeadTrans();
    const Vec3 look = (lookTarget.GetPosition() - head.GetPosition()).Normalized();
    // Once risen, a fixed foot needs no more posing and the joints stay put; a foot that may move
    // has the whole body posed again each frame.
    if (!isPastTween || !isFootFixed) {
      const VPTransform foot = footTarget->GetTransform();
      const Vec3 flatLook = Horizontal(look);
      for (size_t i = 0; i < joints.size(); ++i) {
        // Runs from 1 at the first joint to 0 at the last; five joints give 1, 0.75, 0.5, 0.25 and
        // 0. The first thus stands at full height and the last at the foot.
        const float u = 1.0f - static_cast<float>(i) / lastIndex;
        // flatLook is not normalised, so the spine's displacement shrinks as the larva looks more
        // steeply up or down.
        const Vec3 pose =
            foot.position + foot.GetUp() * u * standAtAttentionHeight -
            flatLook * standAtAttentionSpineDisplacement * standAtAttentionSpineCurve.Evaluate(u);
        joints[i]->SetPosition(Lerp(startPositions[i], pose, t));
      }
      if (neckTrans) neckTrans->SetPosition(head.GetPosition());
    }
    if (!isPastTween) {
      // Keeps the last look direction of the rise, the centre from which the head may later turn
      // by up to 85 degrees.
      frozenLook = look;
      head.SetRotation(Slerp(startHeadRotation, Quat::LookRotation(look), t));
    } else {
      const Vec3 limited = LimitAngle(look, frozenLook, kMaxLookAwayDegrees);
      head.SetRotation(Slerp(head.GetRotation(), Quat::LookRotation(limited),
                             Clamp01(Time::Delta() * kHeadTurnRate)));
    }
    // Set before t advances, so the pass with t = 1 is still drawn as part of the rise and the
    // joints reach their exact end pose.
    isPastTween = isPastTween || t >= 1.0f;
    t = Clamp01(t + Time::Delta() / kRiseDuration);
    co_yield Wait::NextFrame();
  }
}

// Kills the larva after three failed tests in a row; one test that finds it not falling starts the
// count again.
void LarvaeBody::TickFallKillCheck() {
  const float interval =
      useMoreFrequentFallKillChecks ? kFrequentFallCheckInterval : kFallCheckInterval;
  if (Time::Now() - lastFallKillCheckTimestamp < interval) return;
  lastFallKillCheckTimestamp = Time::Now();
  if (!IsFalling()) {
    numFallKillChecks = 0;
    return;
  }
  if (++numFallKillChecks < kFallChecksToKill) return;
  // The count is not reset here, so if the fall goes on the action runs again at each further
  // test.
  if (fallKillOverrideAction) return fallKillOverrideAction();
  Kill(false, false);
}

// Both must hold: a fast enough drop and no static ground within 15 metres below the head. The
// speed is tested first, which spares the raycast for a larva that is not dropping fast.
bool LarvaeBody::IsFalling() const {
  const float fallSpeed = useMoreFrequentFallKillChecks ? kFrequentFallSpeed : kFallSpeed;
  if (rb->GetVelocity().y >= fallSpeed) return false;
  return !Physics::Raycast(Ray(GetHeadPosition(), Vec3::Down()), kFallRayReach, fixedQueryMask,
                           Triggers::Ignore);
}

}  // namespace vp
