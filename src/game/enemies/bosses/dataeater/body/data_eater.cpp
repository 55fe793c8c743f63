/*
 * Moves a segmented worm by running one body task at a time and letting the segments trail the
 * head. Move tasks are stepped from EveryFrame, while spline, look and burrow tasks run as
 * coroutines that write the head's pose themselves. Whichever of them drives the head,
 * TickSegmentChain then pulls the body after it. Tasks report their end through SetResultState,
 * and starting a new one first aborts the one still running. The burrowed flag changes only when a
 * burrow or unburrow routine completes, and it selects the head's height, the ground bump and the
 * movement loop.
 */
#include "game/enemies/bosses/dataeater/body/data_eater.h"

#include <cmath>

#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/core/routines/frame_time.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/scene/scene_searches.h"
#include "game/enemies/bosses/dataeater/body/data_eater_body_segment.h"
#include "game/enemies/bosses/dataeater/body/data_eater_mouth.h"
#include "game/enemies/bosses/dataeater/body/data_eater_perception.h"
#include "game/enemies/bosses/dataeater/topiary/data_eater_weak_spot.h"
#include "game/render/materials/vp_material_manager_extensions.h"
#include "game/render/ropes/spline_shader_rope.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {
namespace {

const PropertyId kBumpHeightId("_DataEaterBumpHeight");
const PropertyId kBumpRadiusId("_DataEaterBumpRadius");
const PropertyId kPositionId("_DataEaterPosition");

constexpr float kLookDoneDegrees = 1;
// Spline steps shorter than this leave the head's pose alone, as they give no usable direction to
// look along.
constexpr float kSplinePointEpsilon = 1e-5f;
constexpr MinMaxRange kHeadTwistWait{12, 20};    // seconds between twists
constexpr MinMaxRange kHeadTwistStep{140, 200};  // degrees added at each

}  // namespace

VP_DESCRIBE(DataEater, Component) {
  VP_FIELDS(raycastOffset, isGroundBound, useVpObjectScales, moveSpeed, jointSeparationDist,
            headAboveGroundDist, headLookLerpMultiplier, defaultReachRadius, antiDeathSpiralRange,
            burrowJumpStrength, burrowJumpTime, burrowFxBumpSize, burrowFxBumpRadius,
            eatObjectDuration, eatObjectRbVelocity, eatShaderVacPower, eatPullForce, perception,
            mouthController, head, bodySegments, weakSpots, centerMouthLocator, groundTrackerTrans,
            sfx_MoveLoop, sfx_BurrowedMoveLoop, sfx_BurrowingTransitionLoop, sfx_Scream,
            sfx_movePulse, isChargingPlayer, isAggro, isRestrictingMovement);
  VP_OPERATIONS(Burrow, UnBurrow, AbortActiveTask, DoReset);
}

// Tasks

void DataEater::BodyTask::SetResultState(TaskState resultState) {
  // Stored before the event is raised, so listeners that ask the task already see its final state.
  state = resultState;
  onFinish.Raise(*this, resultState);
}

std::string DataEater::BodyTask::ToString() const {
  return name.empty() ? std::string("DataEater::BodyTask") : name;
}

bool DataEater::BodyTask::TryAbort() {
  if (state != TaskState::Running) return false;
  // The subtask ends first, so its listeners run while the parent still counts as running. The
  // parent then raises onAbort, still in the Running state, and after it onFinish with Aborted.
  if (activeSubtask) activeSubtask->TryAbort();
  onAbort.Raise(*this);
  SetResultState(TaskState::Aborted);
  return true;
}

bool DataEater::CoroutineTask::TryAbort() {
  const bool aborted = BodyTask::TryAbort();
  // The routine is stopped only by the call that really aborted the task. On a task that has
  // already ended, this returns false and leaves the coroutine alone.
  if (aborted && coroutine && coroutine.IsActive()) coroutine.Stop();
  return aborted;
}

RoutineHandle DataEater::MoveTask::AwaitFinish() {
  // The routine holds a shared pointer to the task, so the task outlives its other holders while
  // someone waits. This requires that the task was created through a shared_ptr.
  return GlobalCoroutineContainer::AddThread(C_Await(shared_from_this()), owner);
}

Routine DataEater::MoveTask::C_Await(std::shared_ptr<MoveTask> pinned) {
  while (pinned->IsRunning()) co_yield Wait::NextFrame();
}

// Handing out tasks

void DataEater::MakeTaskActive(std::shared_ptr<BodyTask> task) {
  // The old task is aborted while it is still the active one, so its listeners run before the new
  // task takes its place.
  if (activeTask && activeTask->IsRunning()) activeTask->TryAbort();
  activeTask = std::move(task);
}

void DataEater::MarkTaskFinished(BodyTask& task, TaskState finishedState) {
  task.SetResultState(finishedState);
}

std::shared_ptr<DataEater::MoveTask> DataEater::AssignMoveTask(VPSpatialTarget goal,
                                                               bool isSubtask) {
  auto task = std::make_shared<MoveTask>();
  task->goal = std::move(goal);
  return AssignMoveTask(std::move(task), isSubtask);
}

std::shared_ptr<DataEater::MoveTask> DataEater::AssignMoveTask(std::shared_ptr<MoveTask> moveTask,
                                                               bool isSubtask) {
  moveTask->owner = this;
  // The default is copied into the task, so changing defaultReachRadius later does not affect a
  // move already assigned.
  if (moveTask->reachRadius < 0) moveTask->reachRadius = defaultReachRadius;
  // A subtask is only prepared here. The caller has to hang it on the active task's chain as
  // activeSubtask, or GetActiveMoveTask will not find it and the head will not move for it.
  if (!isSubtask) MakeTaskActive(moveTask);
  return moveTask;
}

std::shared_ptr<DataEater::SplineTask> DataEater::FollowSpline(Ref<Curvanta::BezierSpline> spline) {
  auto task = std::make_shared<SplineTask>();
  task->spline = spline;
  return FollowSpline(std::move(task));
}

std::shared_ptr<DataEater::SplineTask> DataEater::FollowSpline(std::shared_ptr<SplineTask> task) {
  task->owner = this;
  // The handle is kept on the task so that aborting the task can stop the routine.
  task->coroutine = GlobalCoroutineContainer::AddThread(C_FollowSpline(task), this);
  MakeTaskActive(task);
  return task;
}

std::shared_ptr<DataEater::LookTask> DataEater::AssignLookTask(VPSpatialTarget target) {
  auto task = std::make_shared<LookTask>();
  task->lookTarget = std::move(target);
  return AssignLookTask(std::move(task));
}

std::shared_ptr<DataEater::LookTask> DataEater::AssignLookTask(std::shared_ptr<LookTask> task) {
  task->owner = this;
  task->coroutine = GlobalCoroutineContainer::AddThread(C_LookAt(task), this);
  MakeTaskActive(task);
  return task;
}

std::shared_ptr<DataEater::CoroutineTask> DataEater::Burrow() {
  auto task = std::make_shared<CoroutineTask>();
  task->owner = this;
  task->coroutine = GlobalCoroutineContainer::AddThread(C_BurrowRoutine(task), this);
  MakeTaskActive(task);
  // isBurrowed flips only at the end of the routine. A call made during an earlier burrow's arc or
  // dive therefore aborts that one and begins a fresh arc from the head's current pose.
  if (isBurrowed) MarkTaskFinished(*task, TaskState::Success);
  return task;
}

std::shared_ptr<DataEater::CoroutineTask> DataEater::UnBurrow() {
  auto task = std::make_shared<CoroutineTask>();
  task->owner = this;
  task->coroutine = GlobalCoroutineContainer::AddThread(C_Unburrow(task), this);
  MakeTaskActive(task);
  if (!isBurrowed) MarkTaskFinished(*task, TaskState::Success);
  return task;
}

void DataEater::AbortActiveTask() {
  if (activeTask && activeTask->IsRunning()) activeTask->TryAbort();
}

std::shared_ptr<DataEater::MoveTask> DataEater::GetActiveMoveTask() const {
  // A spline task is no move task itself, but while its approach runs as a subtask the walk finds
  // that approach. Once the approach has ended the result is null, and the spline routine alone
  // moves the head.
  for (BodyTask* task = activeTask.get(); task; task = task->activeSubtask.get()) {
    auto* move = dynamic_cast<MoveTask*>(task);
    if (move && move->IsRunning()) return move->shared_from_this();
  }
  return nullptr;
}

void DataEater::Teleport(const VPTransform& targetHeadTrans) {
  targetHeadTrans.applyToAbsoluteValuesOf(*head);
  const Vec3 forward = head->GetForward();
  Vec3 previous = head->GetPosition();
  for (const Ref<DataEaterBodySegment>& segment : bodySegments) {
    // With a separation of 2, the segments land 2, 4 and 6 metres behind the head, and so on down
    // the body.
    previous -= forward * jointSeparationDist;
    segment->GetTransform()->SetPosition(previous);
    segment->GetTransform()->SetRotation(Quat::LookRotation(forward, Vec3::Up()));
  }
}

void DataEater::DoReset() {
  // Aborting comes before the teleport, since a task left running would carry the head away from
  // its spawn pose again.
  AbortActiveTask();
  CloseUnfinishedScream(true, true);
  Teleport(headSpawnTrans);
}

bool DataEater::IsPermitted(VPRestrictableAbility ability) const {
  // Nothing sets the flag yet; it would hold the mech still while the body moves.
  if (ability == VPRestrictableAbility::MechThrottle ||
      ability == VPRestrictableAbility::MechJump) {
    return !isRestrictingMovement;
  }
  return true;
}

std::vector<Ref<Renderer>> DataEater::GetRenderers(int /*group*/) { return {}; }

std::vector<VPFeatureCombination> DataEater::GetFeatureCombinations(int /*group*/) {
  return {VPShaderVariantRequestHelper::BasicVariantRequest(VPShaderFeatures::Pulse, true)};
}

const WrenChannelHandle& DataEater::GetWChannel() {
  if (!hasWChannel) {
    wChannel = WrenChannelHandle(*this);
    hasWChannel = true;
  }
  return wChannel;
}

// Lifecycle and the frame

void DataEater::WhenWoken() {
  for (int i = 0; i < static_cast<int>(bodySegments.size()); ++i) {
    bodySegments[i]->Initialize(i, useVpObjectScales);
  }
  // Taken on waking, this is the pose to which DoReset returns the head.
  headSpawnTrans = VPTransform(*head);
  screamMouthOpennessHandle = mouthController->GetNewOpennessHandle();
  eatMouthOpennessHandle = mouthController->GetNewOpennessHandle();
}

void DataEater::WhenStarted() {
  PlayMoveSfxLoop(false);
  GlobalCoroutineContainer::AddThread(C_HeadTwist(), this);
  SetRopeEnabled(enableSplineRopes);
}

void DataEater::EveryFrame() {
  // The order matters: the move step reads its ground height from the tracker, and the chain comes
  // last so that it follows the head's position from this frame.
  UpdateGroundTracker();
  if (const std::shared_ptr<MoveTask> move = GetActiveMoveTask()) RunMoveStep(*move);
  if (isBurrowed && burrowMat) {
    VPMaterialManagerExtensions::SetSharedVector(burrowMat, kPositionId,
                                                 Vec4(groundTrackerTrans->GetPosition(), 0.0f));
  }
  TickSegmentChain();
}

void DataEater::UpdateGroundTracker() {
  const Vec3 headPos = head->GetPosition();
  const RayHit hit = Physics::Raycast({headPos + Vec3::Up() * raycastOffset, Vec3::Down()},
                                      kGroundRayLength, LayerMask(kGroundLayerMask));
  // On a miss the tracker keeps its last point, so the height rules in RunMoveStep go on using the
  // last ground found.
  if (hit) groundTrackerTrans->SetPosition(hit.point);
  if (isBurrowed) UpdateBurrowRenderer();
}

void DataEater::UpdateBurrowRenderer() {
  // By default the ray starts 2 + 2 * 2.35 = 6.7 metres above the head. For a head held 2.35
  // metres under the ground, that is 4.35 metres above the surface.
  const Vec3 origin = head->GetPosition() + Vec3::Up() * (raycastOffset + 2 * headAboveGroundDist);
  const RayHit hit =
      Physics::Raycast({origin, Vec3::Down()}, Math::kInfinity, LayerMask(kGroundLayerMask));
  if (!hit) return;
  const Ref<MeshRenderer> renderer = hit.collider->GetSceneObject()->FindInChildren<MeshRenderer>();
  // Staying on the same mesh ends here, so the material work below is done only when the body
  // passes to another one.
  if (!renderer || renderer == burrowRenderer) return;
  // The mesh left behind gets its own material back before the new one takes over, as only one
  // renderer is remembered.
  if (burrowRenderer) VPMaterialManagerExtensions::RevertToBaseMaterial(burrowRenderer);
  burrowRenderer = renderer;
  burrowMat = VPMaterialManagerExtensions::AssignMaterialInstance(renderer, 0);
  VPMaterialManagerExtensions::SetSharedFloat(burrowMat, kBumpHeightId, burrowFxBumpSize);
  VPMaterialManagerExtensions::SetSharedFloat(burrowMat, kBumpRadiusId, burrowFxBumpRadius);
  VPMaterialManagerExtensions::EnableSharedFeatures(burrowMat, VPShaderFeatures::DataBump);
}

Vec3 DataEater::GetTwistedUp() const {
  // This is the up hint for the head's look rotations, so the twist becomes a roll about its
  // heading. At 0 degrees it is plain up, at 180 straight down.
  return Quat::AngleAxis(currentHeadTwistDeg, Vec3::Right()) * Vec3::Up();
}

void DataEater::RunMoveStep(MoveTask& task) {
  const float delta = Time::Delta();
  const Vec3 goalPos = task.goal.GetPosition();
  Vec3 toGoal = goalPos - head->GetPosition();
  // For a ground-bound body, both the heading and the distance used for steering are measured in
  // plan.
  if (isGroundBound) toGoal.y = 0;
  const float dist = toGoal.Length();
  const Vec3 dir = toGoal.Normalized();

  const Quat wanted = Quat::LookRotation(dir, GetTwistedUp());
  float turn = headLookLerpMultiplier * delta;
  // The range runs backwards: min is the outer edge and max the inner one. With 3 and 1.5, a
  // distance of 2.25 gives a turn of at least 0.5, and at 1.5 the head faces the goal at once.
  if (dist < antiDeathSpiralRange.min) {
    // Close in, the head snaps toward the goal so that it cannot circle it.
    turn =
        std::max(turn, Math::InverseLerp(antiDeathSpiralRange.min, antiDeathSpiralRange.max, dist));
  }
  head->SetRotation(Slerp(head->GetRotation(), wanted, turn));

  Vec3 position = head->GetPosition();
  // Burrowed wins over ground-bound: the head is held below the ground when burrowed, above it
  // when ground-bound, and otherwise keeps its own height.
  if (isBurrowed) {
    position.y = groundTrackerTrans->GetPosition().y - headAboveGroundDist;
  } else if (isGroundBound) {
    position.y = groundTrackerTrans->GetPosition().y + headAboveGroundDist;
  }
  // The step goes along the head's new heading, not straight at the goal, so a head that is still
  // turning travels in a curve. Capping it at the remaining distance prevents overshooting.
  position += head->GetForward() * std::min(moveSpeed * task.speedModifier * delta, dist);
  head->SetPosition(position);

  Vec3 fromGoal = position - goalPos;
  // By default a head is held 2.35 metres up, so a goal on the ground stays outside a reach radius
  // of 2 even from directly above. Dropping the height lets such a move finish.
  if (task.reachOnGroundPlane) fromGoal.y = 0;
  if (!task.followIndefinitely && fromGoal.LengthSquared() < task.reachRadius * task.reachRadius) {
    MarkTaskFinished(task, TaskState::Success);
  }
}

// Runs whether or not a task is active. The burrow routine depends on this, because it waits for a
// segment to be dragged underground. Working from the head backwards, each segment follows a
// predecessor that has already moved this frame.
void DataEater::TickSegmentChain() {
  const float delta = Time::Delta();
  Ref<Transform> previous = head;
  for (int i = 0; i < static_cast<int>(bodySegments.size()); ++i) {
    const Ref<Transform> segment = bodySegments[i]->GetTransform();
    const Vec3 previousPos = previous->GetPosition();
    const float d = Distance(previousPos, segment->GetPosition());
    // The fraction grows with the gap, so stretched joints catch up faster: at speed 5, separation
    // 2 and a frame of 0.02 seconds, a gap of 2 gives 0.1 and a gap of 4 gives 0.2. The cap lets a
    // long frame close at most half the gap.
    const float t = std::min(moveSpeed * delta * d / jointSeparationDist, 0.5f);
    const Vec3 position = Lerp(segment->GetPosition(), previousPos, t);
    segment->SetPosition(position);
    const Vec3 dir = (previousPos - position).Normalized();
    // Halfway between the direction to the predecessor and the predecessor's own heading, which
    // rounds off the bends.
    const Vec3 forward = Slerp(dir, previous->GetForward(), 0.5f);
    // The roll is relative to the predecessor's up, which is itself rolled, so rolls add up along
    // the body: the first segment aims for -90 degrees from the head, the second for another -180
    // from the first.
    const Quat wanted =
        Quat::AngleAxis(-90.0f * static_cast<float>(i + 1), previous->GetForward()) *
        Quat::LookRotation(forward, previous->GetUp());
    segment->SetRotation(Slerp(segment->GetRotation(), wanted, t));
    previous = segment;
  }
}

// Burrowedness and sound

void DataEater::ApplyBurrowednessState(bool shouldBeBurrowed) {
  isBurrowed = shouldBeBurrowed;
  // There is no material until the body has first been burrowed over a mesh; UpdateBurrowRenderer
  // then switches the bump on itself. On later burrows the remembered material is switched here.
  if (burrowMat) {
    if (isBurrowed) {
      VPMaterialManagerExtensions::EnableSharedFeatures(burrowMat, VPShaderFeatures::DataBump);
    } else {
      VPMaterialManagerExtensions::DisableSharedFeatures(burrowMat, VPShaderFeatures::DataBump);
    }
  }
  PlayMoveSfxLoop(isBurrowed);
}

void DataEater::PlayMoveSfxLoop(bool burrowed) {
  // One emitter slot serves both movement loops and the burrow transition, so whatever plays in it
  // is stopped before its handle is overwritten.
  StopMoveSfx();
  const Ref<VPAudioEvent> loop = burrowed ? sfx_BurrowedMoveLoop : sfx_MoveLoop;
  moveSfxEmitter = loop->PlayOnSelf();
}

void DataEater::StopMoveSfx() {
  if (moveSfxEmitter) moveSfxEmitter->Stop();
  moveSfxEmitter = nullptr;
}

// Ropes

void DataEater::SetRopeEnabled(bool shouldBeEnabled) {
  if (!ropeSearched) {
    ropeSearched = true;
    splineSpine = GetSceneObject()->FindInChildren<SplineShaderRope>(Search::IncludeInactive);
    // The state set by the content is read once, before this method first writes to the rope. Read
    // any later, a rope hidden by an earlier call would pass for one hidden by the content.
    defaultSplineSpineEnabled =
        splineSpine && splineSpine->IsEnabled() && splineSpine->GetSceneObject()->IsActiveSelf();
  }
  if (!splineSpine) return;
  const bool show = shouldBeEnabled && defaultSplineSpineEnabled;
  splineSpine->SetEnabled(show);
  splineSpine->GetSceneObject()->SetActive(show);
}

void DataEater::SetGlobalRopesEnabled(bool shouldBeEnabled) {
  // Kept for bodies that have not started yet, which read it in WhenStarted.
  enableSplineRopes = shouldBeEnabled;
  for (const Ref<DataEater>& body : ZoUtil::FindObjectsOfTypeIncludeInactive<DataEater>()) {
    if (body && body->GetSceneObject()->IsActiveInHierarchy())
      body->SetRopeEnabled(shouldBeEnabled);
  }
}

// Routines

Routine DataEater::C_HeadTwist() {
  currentHeadTwistDeg = Random::Range(0.0f, 360.0f);
  while (true) {
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(
        Random::Range(kHeadTwistWait.min, kHeadTwistWait.max), this);
    // A twist of 300 plus a step of 180 wraps to 120. The up hint jumps at once, but the head
    // eases into it through the Slerp of the move and look steps.
    currentHeadTwistDeg = std::fmod(
        currentHeadTwistDeg + Random::Range(kHeadTwistStep.min, kHeadTwistStep.max), 360.0f);
  }
}

Routine DataEater::C_FollowSpline(std::shared_ptr<SplineTask> task) {
  PlayMoveSfxLoop(false);
  const Ref<Curvanta::BezierSpline> spline = task->spline;
  float startT = 0;
  Vec3 joinPoint = spline->FindNearestPointTo(head->GetPosition(), &startT, 100.0f);
  if (!std::isnan(task->maxStartSkipDistance)) {
    const float travelled = startT > 0 ? spline->GetDistanceTraveledByT(startT) : 0.0f;
    // If the nearest point lies 12 metres along and the limit is 5, the body joins at 5 metres
    // instead, so it cannot skip more of the path than allowed.
    if (travelled > task->maxStartSkipDistance) {
      startT = spline->CalculateNormalizedTGivenTravelDistance(0, task->maxStartSkipDistance, 3);
      joinPoint = spline->GetPoint(startT);
    }
  }

  if (DistanceSquared(head->GetPosition(), joinPoint) >= defaultReachRadius * defaultReachRadius) {
    auto approach = std::make_shared<MoveTask>();
    approach->goal = VPTransform(joinPoint);
    approach->speedModifier = task->speedModifier;
    approach->owner = this;
    approach->reachRadius = defaultReachRadius;
    // A ground-bound head is held above the ground, so a join on the ground is reached in plan.
    approach->reachOnGroundPlane = isGroundBound;
    // Hung on this task rather than made active, which would abort the spline task itself.
    // EveryFrame then finds the approach and steers it while this routine waits.
    task->activeSubtask = approach;
    while (approach->IsRunning()) co_yield Wait::NextFrame();
  }

  task->currentT = startT;
  // Starting from the head's own position makes the first step face from there toward the spline.
  Vec3 lastPoint = head->GetPosition();
  while (task->followIndefinitely || task->currentT < 1) {
    task->currentT = spline->CalculateNormalizedTGivenTravelDistance(
        task->currentT, Time::Delta() * moveSpeed * task->speedModifier, 3);
    // A looping follow wraps a value of 1 back to 0. Otherwise the value stops at exactly 1, so
    // the head is placed on the end point before the loop ends.
    task->currentT =
        task->followIndefinitely ? std::fmod(task->currentT, 1.0f) : std::min(1.0f, task->currentT);
    const Vec3 point = spline->GetPoint(task->currentT);
    if (Distance(point, lastPoint) > kSplinePointEpsilon) {
      // The head goes exactly onto the spline, without the height above ground that a move step
      // would give it.
      head->SetPosition(point);
      head->SetRotation(Quat::LookRotation(point - lastPoint, Vec3::Up()));
    }
    lastPoint = point;
    co_yield Wait::NextFrame();
  }
  StopMoveSfx();
  MarkTaskFinished(*task, TaskState::Success);
}

Routine DataEater::C_LookAt(std::shared_ptr<LookTask> task) {
  while (true) {
    // The target is resolved again each frame, so a moving one is tracked.
    const Vec3 dir = (task->lookTarget.GetPosition() - head->GetPosition()).Normalized();
    const Quat wanted = Quat::LookRotation(dir, GetTwistedUp());
    head->SetRotation(Slerp(head->GetRotation(), wanted,
                            headLookLerpMultiplier * Time::Delta() * task->slerpSpeedModifier));
    // Only the heading is compared, so the task can succeed while the roll from the head twist is
    // still settling. An indefinite look ends only by being aborted.
    if (!task->lookIndefinitely && Angle(head->GetForward(), dir) <= kLookDoneDegrees) {
      MarkTaskFinished(*task, TaskState::Success);
      co_return;
    }
    co_yield Wait::NextFrame();
  }
}

void DataEater::StartBurrowTransitionSfx() {
  StopMoveSfx();
  moveSfxEmitter = sfx_BurrowingTransitionLoop->PlayOnSelf();
}

float DataEater::StepBurrowArc(Vec3 p0, Vec3 fwd0, float& t) {
  const Vec3 travel = fwd0 * moveSpeed * 2.0f;
  // The factor 4t(1 - t) is 0 at both ends and 1 halfway. At speed 5 and strength 2.5 the arc
  // peaks at 12.5 metres while covering 10 metres forward.
  const float height = moveSpeed * burrowJumpStrength * Math::Clamp01(4 * t * (1 - t));
  const Vec3 target = p0 + travel * t + Vec3::Up() * height;
  const Vec3 step = target - head->GetPosition();
  // A burrow's first step has t at 0 and the head already at p0, so there is no direction to face.
  if (step.LengthSquared() > 0) head->SetForward(step);
  // The position is worked out from p0 rather than added to the last one, so the arc keeps its
  // shape at any frame rate.
  head->SetPosition(target);
  // Advanced after the head is placed, so the callers' loops end once t reaches 1, without placing
  // the head at the arc's very end.
  t = Math::Clamp01(t + Time::Delta() / burrowJumpTime);
  return step.Length() / ZoUtil::GetNonZeroDeltaTime();
}

Routine DataEater::C_BurrowRoutine(std::shared_ptr<CoroutineTask> task) {
  StartBurrowTransitionSfx();
  const Vec3 fwd0 = head->GetForward();
  const Vec3 p0 = head->GetPosition();
  float speed = 0;
  for (float t = 0; t < 1;) {
    // The fastest step of the arc is kept as the speed of the dive below.
    speed = std::max(speed, StepBurrowArc(p0, fwd0, t));
    co_yield Wait::NextFrame();
  }

  const float yToBurrowAt = head->GetPosition().y - headAboveGroundDist;
  // The third segment from the tail; with 12 segments it is index 9. With fewer than three, the
  // unsigned subtraction wraps round and at() throws.
  const Ref<Transform> watched = bodySegments.at(bodySegments.size() - 3)->GetTransform();
  // The head keeps diving along its last heading from the arc until the chain has dragged the
  // watched segment below the mark, so most of the body is under before the burrow counts as done.
  while (watched->GetPosition().y > yToBurrowAt) {
    head->SetPosition(head->GetPosition() + head->GetForward() * (Time::Delta() * speed));
    co_yield Wait::NextFrame();
  }
  StopMoveSfx();
  // The dive leaves the head pointing down, so the heading from before the arc is restored.
  head->SetForward(fwd0);
  // Set only now, so the arc and dive run without the burrowed effects, and an abort on the way
  // leaves the old state in place.
  ApplyBurrowednessState(true);
  MarkTaskFinished(*task, TaskState::Success);
}

Routine DataEater::C_Unburrow(std::shared_ptr<CoroutineTask> task) {
  StartBurrowTransitionSfx();
  const Vec3 fwd0 = head->GetForward();
  // The arc starts at the tracked ground point, not at the head, so the first step lifts a buried
  // head to the surface.
  const Vec3 p0 = groundTrackerTrans->GetPosition();
  for (float t = 0; t < 1;) {
    StepBurrowArc(p0, fwd0, t);
    co_yield Wait::NextFrame();
  }
  StopMoveSfx();
  head->SetForward(fwd0);
  // No second phase is needed here: the body counts as above ground as soon as the head's arc
  // ends, and the segments follow through the chain.
  ApplyBurrowednessState(false);
  MarkTaskFinished(*task, TaskState::Success);
}

}  // namespace vp
