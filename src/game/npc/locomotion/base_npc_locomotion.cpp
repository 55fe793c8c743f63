/*
 * Runs one movement task at a time for a character. AssignTask stores the task in activeTask, and
 * DecideLocomotionStrategy hands it to the first usable strategy in _activeStrategies, whose order
 * is the priority. On later frames AdvanceTask asks that strategy for its status before moving it:
 * an arrival ends the task through FinishTask, while a failure or an intermediate point leads to a
 * new choice. CleanUpMoveState has to run before _activeStrat is replaced, because it undoes what
 * the outgoing strategy set up. Waking comes first, since it fills the strategy list, the stuck
 * detector and the attention controller that the frame update relies on.
 */
#include "game/npc/locomotion/base_npc_locomotion.h"

#include <utility>

#include "engine/navigation/nav_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/scene/prelude.h"
#include "game/core/game_layers.h"
#include "game/core/math/vector_helpers.h"
#include "game/core/scene/hierarchy_helpers.h"
#include "game/dialogue/actions/lookupable_object.h"
#include "game/dialogue/actions/vp_custom_dialogue_action_handle.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/npc/attention/npc_attention_controller.h"
#include "game/npc/body/vp_npc.h"
#include "game/npc/locomotion/locomotion_strategies.h"
#include "game/npc/locomotion/locomotion_visuals.h"
#include "game/npc/locomotion/nav_mesh_locomotion_strategy.h"
#include "game/npc/locomotion/stuck_detector.h"
#include "game/npc/paths/waypoint_path.h"

namespace vp {

VP_DESCRIBE(BaseNpcLocomotion, Component) {
  VP_FIELDS(meshPivot, meshPivotFollower, springDistanceToSpeedMultiplier, transformRocket,
            _visuals, _lookAt, _nmObstacle, _baseSpeed, _lookAtRotateBody, stuckDetector,
            stuckDetectionSecondsThreshold, maxStuckAcceptanceInflation);
  VP_OPERATIONS(CancelTask, SetNewBaseSpeed, WarpNpc);
  VP_READOUT("hasTask", self.HasTask());
  VP_READOUT("locomotionStrategy", self.GetLocomotionStrategy());
}

namespace {

constexpr AreaMask kWorldAreas = 1;
constexpr AreaMask kMechInteriorAreas = 8;
/// The share of the time until a strategy gives up over which the tolerances widen.
constexpr float kInflationShare = 0.75f;

// The order of the arguments matters to the handlers in SubscribeDialogueActions: they read the
// destination as argument 0 and the flag as bool1.
const VPCustomDialogueActionHandle cda_MoveTo(
    "NpcBody_MoveTo", "Moves an NpcLocomotionComponent to a target LookupableObject transform",
    LookupableCdaArgBase("Destination Lookupable"), BoolCdaArg("Follow Indefinitely"));
const VPCustomDialogueActionHandle cda_FollowWaypointPath(
    "NpcBody_FollowWaypointPath",
    "Tells an NpcLocomotionComponent to follow along a waypoint path. Parameter must identify a "
    "LookupableObject that has a WaypointPath component",
    LookupableCdaArg<WaypointPath>("Path"));
const VPCustomDialogueActionHandle cda_StopMovement("NpcBody_StopMovement",
                                                    "Stops any active movement task");
const VPCustomDialogueActionHandle cda_TeleportTo(
    "NpcBody_Teleport", "Teleports an NpcLocomotion to a target LookupableObject transform",
    LookupableCdaArgBase("Destination Lookupable"), BoolCdaArg("Teleport Instantly"));

// Tests the class rather than the value of GetStrategy, so a strategy derived from the teleport
// one counts as well.
bool IsTeleport(const std::shared_ptr<BaseLocomotionStrategy>& strategy) {
  return dynamic_cast<TeleportLocomotionStrategy*>(strategy.get()) != nullptr;
}

/// A cab that still carried the character would drag it off the place that it goes to.
void LeaveCab(const BaseNpcLocomotion::StrategyList& strategies) {
  // Looks through the whole list and not just at _activeStrat, because WarpNpc calls this when no
  // strategy is active any more.
  for (const auto& strategy : strategies) {
    if (const auto walk = std::dynamic_pointer_cast<NavMeshLocomotionStrategy>(strategy)) {
      walk->LeaveCab();
    }
  }
}

}  // namespace

// The order is the order of preference: walking on the navigation mesh is tried first and
// teleporting last. A derived class changes the set through SupportedStrategies.
BaseNpcLocomotion::BaseNpcLocomotion()
    : _defaultStrategies{std::make_shared<NavMeshLocomotionStrategy>(),
                         std::make_shared<PathUserLocomotionStrategy>(),
                         std::make_shared<CharacterControllerLocomotionStrategy>(),
                         std::make_shared<DirectFlightLocomotionStrategy>(),
                         std::make_shared<TeleportLocomotionStrategy>()} {}

void BaseNpcLocomotion::CreateChannel() {
  // Both waking and InitializeFromNpc come through here, and the check on the name keeps the
  // second call from replacing the channel.
  if (wChannel.uniqueName.empty()) wChannel = WrenChannelHandle(*this, 0);
}

void BaseNpcLocomotion::WhenWoken() {
  CreateChannel();
  if (!_lookAt) _lookAt = FindOrAddComponent<NpcAttentionController>();
  if (!stuckDetector) stuckDetector = FindOrAddComponent<StuckDetector>();
  Colliders = FindAllInChildren<Collider>();
  // The strategies come last, so that their OnInitialized finds the colliders, the attention
  // controller and the stuck detector in place. One that answers false never enters
  // _activeStrategies, so later code need not ask again whether its requirements are met.
  for (const auto& strategy : SupportedStrategies()) {
    if (strategy->Initialize(this)) _activeStrategies.push_back(strategy);
  }
}

void BaseNpcLocomotion::InitializeFromNpc(Ref<VPNpc> npc) {
  CreateChannel();
  IsMechInteriorNpc = npc->Space == VPSpaces::MechInterior;
  // Needs _lookAt, which waking finds or adds when the field was left empty, so this has to be
  // called after waking.
  _lookAt->InitializeFromNpc(npc);
  if (_visuals) _visuals->Initialize(meshPivot, this, npc);
  Colliders = npc->GetColliders();
  if (npc->dialogueSource) SubscribeDialogueActions(*npc);
}

void BaseNpcLocomotion::SubscribeDialogueActions(VPNpc& npc) {
  // The handlers outlive this call, so they hold the component by Ref. When a line names a
  // destination or path that cannot be found, its handler returns early and a running task carries
  // on undisturbed.
  const Ref<BaseNpcLocomotion> self = this;
  npc.SubscribeToOwnLines(cda_StopMovement,
                          [self](const VPDialogueAction&) { self->CancelTask(); });
  npc.SubscribeToOwnLines(cda_MoveTo, [self](const VPDialogueAction& action) {
    Ref<LookupableObject> destination;
    if (!LookupableObject::GetFromDgAction(action, 0, destination)) return;
    self->AssignMovementTask(destination, true, nullptr, action.bool1);
  });
  npc.SubscribeToOwnLines(cda_FollowWaypointPath, [self](const VPDialogueAction& action) {
    Ref<WaypointPath> path;
    if (LookupableObject::GetFromDgAction(action, 0, path))
      self->AssignWaypointPathTask(path, true);
  });
  npc.SubscribeToOwnLines(cda_TeleportTo, [self](const VPDialogueAction& action) {
    Ref<LookupableObject> destination;
    if (!LookupableObject::GetFromDgAction(action, 0, destination)) return;
    self->TeleportToLocation(destination, true, action.bool1);
  });
}

int BaseNpcLocomotion::AssignMovementTask(VPSpatialTarget goal, bool projectTargetOnNav,
                                          FinishCallback OnTaskFinishCallback,
                                          bool followIndefinitely, bool forceTeleport) {
  return AssignTask(std::move(goal), projectTargetOnNav, std::move(OnTaskFinishCallback),
                    followIndefinitely, forceTeleport, nullptr);
}

int BaseNpcLocomotion::AssignTask(VPSpatialTarget goal, bool projectTargetOnNav,
                                  FinishCallback OnTaskFinishCallback, bool followIndefinitely,
                                  bool forceTeleport, std::shared_ptr<Walk> walk) {
  // The previous task hears its end before the new one is stored. For the next leg of a walk this
  // does nothing, since FinishTask has emptied activeTask by then; otherwise moving on to the next
  // leg would end the walk as failed.
  CancelTask();
  // Checked after the cancellation, so the previous task is over even when this throws.
  if (forceTeleport && std::ranges::none_of(_activeStrategies, IsTeleport)) {
    Fail("Trying to force a teleport locomotion, but NPC {} isn't capable of teleporting!",
         GetName());
  }
  // Has to be stored before a strategy is chosen: if none accepts the goal,
  // DecideLocomotionStrategy calls FinishTask, which takes the callback and the walk from here.
  activeTask = {.isAssigned = true,
                .goalPos = goal.GetPosition(),
                .goalTarget = goal,
                .OnFinishCallback = std::move(OnTaskFinishCallback),
                .followIndefinitely = followIndefinitely,
                .forceTeleport = forceTeleport,
                .walk = std::move(walk)};
  // Only goalPos moves onto the mesh. The strategies are given the unprojected goalTarget, and
  // goalPos serves the nearness check in CheckActiveLocomotionStatus and GetCurrentGoalPos.
  if (projectTargetOnNav) TryProjectOnNav(activeTask.goalPos, activeTask.goalPos);
  DecideLocomotionStrategy(std::move(goal), true, followIndefinitely, forceTeleport);
  return ++LastMoveTaskIdx;
}

void BaseNpcLocomotion::CancelTask() {
  if (HasTask()) FinishTask(false);
}

void BaseNpcLocomotion::CancelTaskById(int taskId) {
  // An index from an earlier assignment no longer equals LastMoveTaskIdx, so a caller with an old
  // id cannot stop somebody else's task.
  if (taskId == LastMoveTaskIdx) CancelTask();
}

void BaseNpcLocomotion::FinishTask(bool wasSuccess) {
  CleanUpMoveState();
  // Emptying activeTask before the callbacks run makes HasTask false for them, and lets them
  // assign a new task that is not wiped out afterwards. The local copy keeps the callback and the
  // walk alive while they run.
  const LocomotionTask task = std::exchange(activeTask, {});
  if (task.OnFinishCallback) task.OnFinishCallback(wasSuccess);
  if (task.walk) IncrementTaskCallback(task.walk, wasSuccess);
}

// Takes the goal by value because FinishTask clears activeTask, from which AdvanceTask passes it.
void BaseNpcLocomotion::DecideLocomotionStrategy(VPSpatialTarget goalTarget, bool isNewGoal,
                                                 bool followIndefinitely, bool forceTeleport) {
  Vec3 point = goalTarget.GetPosition();
  for (const auto& strategy : _activeStrategies) {
    if (forceTeleport && !IsTeleport(strategy)) continue;
    if (isNewGoal) strategy->OnNewTaskAssigned();
    // IsValid takes the goal by value and writes the second argument, so the same variable can
    // serve as both. A strategy that declines may leave another point in it, which the next one is
    // then asked about. A strategy that has given up is skipped without a call, so it cannot
    // change the point.
    if (strategy->HasFailedThisGoal || !strategy->IsValid(point, point)) continue;

    // Ends the outgoing strategy only once a successor is found. The order also protects
    // cachedTtrRotationMode: a teleport that follows a teleport first restores the old mode, and
    // so does not cache Snap as the mode to return to.
    CleanUpMoveState();
    _activeStrat = strategy;
    intermediateTarget = point;
    locomotionStrategy = strategy->GetStrategy();
    OnStartNewStrategy(locomotionStrategy);
    strategy->StartLocomotion(goalTarget, followIndefinitely);
    return;
  }
  if (!HasTask()) return;
  Log::Info("Failed to find a strat: {}", "BaseNpcLocomotion::LocomotionTask");
  FinishTask(false);
}

void BaseNpcLocomotion::CleanUpMoveState() {
  locomotionStrategy = LocomotionStrategy::Idle;
  // Clears _activeStrat before the strategy's CleanUp, so it is cleaned up once however often this
  // is called. Without an active strategy only the idle state and the stuck data are reset.
  if (const auto strategy = std::exchange(_activeStrat, nullptr)) {
    OnEndStrategy(strategy->GetStrategy());
    strategy->CleanUp();
  }
  if (stuckDetector) stuckDetector->ResetStuckData();
}

void BaseNpcLocomotion::OnStartNewStrategy(LocomotionStrategy kind) {
  if (kind != LocomotionStrategy::NavMesh) LeaveCab(_activeStrategies);
  if (kind != LocomotionStrategy::Teleport || !transformRocket) return;
  // The physical body could not keep up with the spin.
  cachedTtrRotationMode =
      std::exchange(transformRocket->_rotationMode, TransformTargetRocket::ForceOrVel::Snap);
}

void BaseNpcLocomotion::OnEndStrategy(LocomotionStrategy kind) {
  if (kind != LocomotionStrategy::Teleport || !transformRocket) return;
  transformRocket->_rotationMode = cachedTtrRotationMode;
}

void BaseNpcLocomotion::EveryFrame() {
  // Read before the task advances, so the obstacle stays inactive through the frame in which the
  // task ends and returns on the next idle one.
  const bool hadTask = HasTask();
  if (hadTask) {
    AdvanceTask();
  } else {
    UpdateIdle();
  }
  if (_nmObstacle) ZoExtensions::SetActiveGentle(*_nmObstacle->GetSceneObject(), !hadTask);
  _lookAt->UpdateAttention();
  if (_visuals) _visuals->UpdateVisuals();
}

void BaseNpcLocomotion::AdvanceTask() {
  // Judges where the previous frame left the character, so a frame that ends a task or picks a new
  // strategy does not move it.
  const LocomotionStatus status = CheckActiveLocomotionStatus();
  if (status == LocomotionStatus::InProgress) {
    UpdateLocomotion();
  } else if (status == LocomotionStatus::ReachedGoal) {
    FinishTask(true);
  } else {
    // After a failure the strategies remember which of them gave up.
    const bool isNewGoal = status == LocomotionStatus::ReachedIntermediate;
    DecideLocomotionStrategy(activeTask.goalTarget, isNewGoal, activeTask.followIndefinitely,
                             activeTask.forceTeleport);
  }
}

BaseNpcLocomotion::LocomotionStatus BaseNpcLocomotion::CheckActiveLocomotionStatus() {
  // The tolerances widen before the strategy gives up. With the defaults of 2 seconds and a factor
  // of 2, the widening is complete after 0.75 * 2 = 1.5 seconds; at 0.75 seconds the share is 0.5
  // and the inflation 1.5. This runs before GetStatus because strategies read ReachAcceptInflation
  // there.
  const float stuckShare = Math::InverseLerp(0.0f, kInflationShare * stuckDetectionSecondsThreshold,
                                             stuckDetector->timeSinceStuckStarted);
  ReachAcceptInflation = Math::Lerp(1.0f, maxStuckAcceptanceInflation, stuckShare);
  // This is also the way on after WarpNpc, which drops the strategy but keeps the task: the
  // failure makes AdvanceTask choose again from the new place.
  if (!_activeStrat) return LocomotionStatus::Failed;

  bool isFinished = false;
  bool didReach = false;
  _activeStrat->GetStatus(isFinished, didReach);
  // A task that follows indefinitely is not ended by an arrival, but goes on until it is cancelled
  // or replaced.
  if (activeTask.followIndefinitely || !isFinished) return LocomotionStatus::InProgress;
  if (!didReach) return LocomotionStatus::Failed;

  // Strategies head for the goal itself, which may have moved since the assignment.
  const bool isNear =
      Distance(intermediateTarget, activeTask.goalPos) <= NpcHeight ||
      Distance(GetRoot()->GetPosition(), activeTask.goalTarget.GetPosition()) <= NpcHeight;
  // With a height of 1, a strategy that stops at an intermediate point 5 metres short of the goal
  // gives ReachedIntermediate, and the choice is made anew from there.
  return isNear ? LocomotionStatus::ReachedGoal : LocomotionStatus::ReachedIntermediate;
}

void BaseNpcLocomotion::UpdateLocomotion() {
  Quat meshVerticalLocalRot;
  // _activeStrat is set here, because InProgress is never reported without one. The rotation
  // starts as the default, which a strategy that does not lean leaves alone.
  _activeStrat->UpdateLocomotion(meshVerticalLocalRot);
  TurnMeshPivot(meshVerticalLocalRot);
}

void BaseNpcLocomotion::UpdateIdle() {
  if (_lookAtRotateBody && _lookAt->GetTarget().IsSetAndValid()) TickLookAt();
  TurnMeshPivot(Quat::Identity());
}

void BaseNpcLocomotion::TurnMeshPivot(Quat localRotation) {
  const Quat present = meshPivot->GetLocalRotation();
  if (present.ExactlyEquals(localRotation)) return;
  // Limits the lean to the turning speed, so it changes gradually: at 240 degrees a second and 50
  // frames a second, by at most 4.8 degrees a frame.
  meshPivot->SetLocalRotation(
      RotateTowards(present, localRotation, NpcAngularSpeed * Time::Delta()));
}

void BaseNpcLocomotion::WarpNpc(Vec3 position) {
  CleanUpMoveState();
  LeaveCab(_activeStrategies);
  GetRoot()->SetPosition(position);
  if (transformRocket) transformRocket->Warp(position, true);
}

void BaseNpcLocomotion::TeleportToLocation(VPSpatialTarget goal, bool projectTargetOnNav,
                                           bool instant) {
  if (!instant) {
    AssignMovementTask(std::move(goal), projectTargetOnNav, nullptr, false, true);
    return;
  }
  VPTransform pose = goal.GetTransform();
  TryProjectOnNav(pose.position, pose.position);
  LeaveCab(_activeStrategies);
  pose.applyToAbsoluteValuesOf(*GetRoot());
}

bool BaseNpcLocomotion::TryProjectOnNav(Vec3 goal, Vec3& navGoal) {
  // Starts half a height below the goal, which favours the floor under a point given at body
  // level. With a height of 1 and a goal at y = 2, the search is centred on y = 1.5.
  const std::optional<NavHit> hit = Navigation::FindNearest(
      goal + Vec3::Down() * (0.5f * NpcHeight), NpcHeight, {GetNavigationLayerMask()});
  navGoal = hit ? hit->position : goal;
  return hit.has_value();
}

void BaseNpcLocomotion::SetNewBaseSpeed(float newBaseSpeed) {
  _baseSpeed = newBaseSpeed;
  if (_activeStrat) _activeStrat->OnBaseSpeedChange(newBaseSpeed);
}

float BaseNpcLocomotion::GetSpeedMultiplier() const {
  if (!meshPivotFollower) return 1.0f;
  // With the default curve, a follower up to 0.1 behind costs no speed, and one trailing straight
  // behind by 0.25 brings the multiplier to 0, so the character waits for it.
  const Vec3 offset = meshPivotFollower->GetPosition() - meshPivot->GetPosition();
  const Vec3 heading = _activeStrat ? _activeStrat->GetVelocity()
                                    : (intermediateTarget - GetRoot()->GetPosition()).Normalized();
  // A follower that is ahead does not hold the character back.
  const float lag = offset.Length() - Math::Max(Dot(offset, heading), 0.0f);
  return springDistanceToSpeedMultiplier.Evaluate(lag);
}

LayerMask BaseNpcLocomotion::GetCollissionLayerMask() const {
  return LayerMask::Of(IsMechInteriorNpc ? GameLayers::kInteriorFixed : GameLayers::kExteriorFixed);
}

AreaMask BaseNpcLocomotion::GetNavigationLayerMask() const {
  return IsMechInteriorNpc ? kMechInteriorAreas : kWorldAreas;
}

bool BaseNpcLocomotion::IsStuck() {
  // Returns before the tick, so time spent under external control does not count toward being
  // stuck.
  if (IsUnderExternalControl) return false;
  stuckDetector->TickStuckDetection();
  // Crossing the threshold is not enough by itself: the detector then recalculates, and its fresh
  // verdict decides.
  if (stuckDetector->timeSinceStuckStarted < stuckDetectionSecondsThreshold) return false;
  stuckDetector->RecalculateStuckness();
  return stuckDetector->isStuckDetected;
}

void BaseNpcLocomotion::TickWalkWithVel(Vec3 velocity, bool faceWalkDir) {
  GetRoot()->Translate(velocity * Time::Delta());
  // Drops the vertical part, so that walking up a slope does not tilt the root.
  if (faceWalkDir) TickRotateInDirection(velocity.WithY(0.0f));
}

void BaseNpcLocomotion::TickRotateInDirection(Vec3 desiredForward) {
  // A zero direction defines no facing, so the present one is kept. Otherwise the root turns at a
  // limited rate: half a turn at 240 degrees a second takes 0.75 seconds.
  if (ZoExtensions::IsZeroLength(desiredForward)) return;
  Transform& root = *GetRoot();
  root.SetRotation(RotateTowards(root.GetRotation(), Quat::LookRotation(desiredForward),
                                 NpcAngularSpeed * Time::Delta()));
}

void BaseNpcLocomotion::TickLookAt() {
  TickRotateInDirection(
      (_lookAt->GetTarget().GetPosition() - GetRoot()->GetPosition()).WithY(0.0f));
}

}  // namespace vp
