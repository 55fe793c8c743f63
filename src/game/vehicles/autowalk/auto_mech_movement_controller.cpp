/*
 * Moves the mech's motion root along waypoints, splines, jumps and turns, with its locomotion put
 * under exterior control. The public Set, Lerp and Turn methods build a movement routine and pass
 * it to TakeOverMech, which stops the running one, so a single handle stands for the current
 * movement, and which calls back when it ends. SetPathNode remembers its node and callback, so
 * that TryPause can drop the movement and TryResume can start the node anew. Positions of a walk
 * or jump live in the shared anchors, where OffsetActiveMovement can shift them midway.
 */
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"

#include "engine/scene/prelude.h"
#include "game/core/math/ballistic_solver.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/shell/globals/vp_globals.h"
#include "game/vehicles/autowalk/autowalk_path_nodes.h"
#include "game/vehicles/autowalk/base_autowalk_path.h"

namespace vp {
namespace {

// The mech turns on the spot until it faces its goal within these angles.
constexpr float kWalkTurnCutoff = 15.0f;
constexpr float kJumpTurnCutoff = 3.0f;
constexpr float kNearestPointAccuracy = 100.0f;
constexpr int kSplineStepAccuracy = 3;
// The up of a spline walk leans this much toward the world's up each frame.
constexpr float kSplineUpMemory = 0.75f;
constexpr float kResumeDelay = 1.0f;
constexpr float kNoDirection = 1e-10f;  // squared metres

Vec3 ZeroNaN(Vec3 v) {
  return {std::isnan(v.x) ? 0.0f : v.x, std::isnan(v.y) ? 0.0f : v.y, std::isnan(v.z) ? 0.0f : v.z};
}

}  // namespace

VP_DESCRIBE(AutoMechMovementController, Component) {
  VP_FIELDS(_movementSpeed, _turnSpeed, _jumpPower, _jumpArcHeight, _debugPath);
  VP_OPERATIONS(Stop, DebugFollowPath);
  VP_OPERATION_AS("TryPause", [](AutoMechMovementController& self) { self.TryPause(); });
  VP_OPERATION_AS("TryResume", [](AutoMechMovementController& self) { self.TryResume(); });
  VP_READOUT("isPaused", self._isPaused);
  VP_READOUT("isJumping", self._isJumping);
}

void AutoMechMovementController::WhenEnabled() { TakeMotionRoot(); }

// Called again before each walk, spline and jump, since the mech may not exist yet when this
// component is enabled. Without a mech the old references stay.
void AutoMechMovementController::TakeMotionRoot() {
  const Ref<VPMech> mech = VPGlobals::GetMech();
  if (!mech) return;
  _motionRoot = mech->motionRoot;
  _locomotion = mech->locomotion;
}

RoutineHandle AutoMechMovementController::SetWaypoint(Vec3 goalPosition,
                                                      Callback onReachedWaypoint) {
  return SetWaypoint(goalPosition, _movementSpeed, _turnSpeed, std::move(onReachedWaypoint));
}

RoutineHandle AutoMechMovementController::SetWaypoint(Vec3 goalPosition, float movementSpeed,
                                                      float turnSpeed, Callback onReachedWaypoint) {
  TakeMotionRoot();
  return TakeOverMech(
      MoveTowardWaypoint(_motionRoot, goalPosition, movementSpeed, turnSpeed, kWalkTurnCutoff),
      std::move(onReachedWaypoint), false);
}

RoutineHandle AutoMechMovementController::SetSpline(Ref<Curvanta::BezierSpline> spline,
                                                    Callback onCompletedSpline) {
  return SetSpline(spline, _movementSpeed, _turnSpeed, std::move(onCompletedSpline));
}

RoutineHandle AutoMechMovementController::SetSpline(Ref<Curvanta::BezierSpline> spline,
                                                    float movementSpeed, float turnSpeed,
                                                    Callback onCompletedSpline) {
  TakeMotionRoot();
  return TakeOverMech(WalkAlongSpline(_motionRoot, spline, movementSpeed, turnSpeed),
                      std::move(onCompletedSpline), false);
}

RoutineHandle AutoMechMovementController::SetJump(Vec3 jumpStart, Vec3 jumpGoal,
                                                  Callback onJumpComplete) {
  return SetJump(jumpStart, jumpGoal, _movementSpeed, _jumpPower, _jumpArcHeight, _turnSpeed,
                 std::move(onJumpComplete));
}

RoutineHandle AutoMechMovementController::SetJump(Vec3 jumpStart, Vec3 jumpGoal, float jumpPower,
                                                  float minArcHeight, Callback onJumpComplete) {
  return SetJump(jumpStart, jumpGoal, _movementSpeed, jumpPower, minArcHeight, _turnSpeed,
                 std::move(onJumpComplete));
}

RoutineHandle AutoMechMovementController::SetJump(Vec3 jumpStart, Vec3 jumpGoal,
                                                  float movementSpeed, float jumpPower,
                                                  float minArcHeight, float turnSpeed,
                                                  Callback onJumpComplete) {
  TakeMotionRoot();
  return TakeOverMech(Jump(_motionRoot, jumpStart, jumpGoal, 0.0f, minArcHeight, movementSpeed,
                           jumpPower, turnSpeed),
                      std::move(onJumpComplete), false);
}

RoutineHandle AutoMechMovementController::LerpToTarget(Ref<Transform> target, float duration,
                                                       bool lerpPos, bool lerpRot,
                                                       Callback onComplete) {
  return TakeOverMech(C_LerpToTarget(target, duration, lerpPos, lerpRot), std::move(onComplete),
                      false);
}

RoutineHandle AutoMechMovementController::TurnToward(Vec3 target, float turnSpeed, float minAngle,
                                                     Callback onComplete,
                                                     bool enableMovingPlaforms) {
  return TakeOverMech(C_Turntoward(target, turnSpeed, minAngle), std::move(onComplete),
                      enableMovingPlaforms);
}

// Node and callback are stored first, because the callback is moved away below and C_Resume needs
// both. An empty node leaves nothing to resume; a node of another type starts no movement, and its
// callback is not called from here.
void AutoMechMovementController::SetPathNode(Ref<BaseAutowalkPathNode> node,
                                             Callback onNodeComplete) {
  _activeNode = node;
  _activeCallback = onNodeComplete;
  if (!node) return;
  if (const auto* spline = dynamic_cast<SplineAutowalkPathNode*>(node.Get())) {
    SetSpline(spline->GetSpline(), std::move(onNodeComplete));
  } else if (const auto* waypoint = dynamic_cast<WaypointAutowalkPathNode*>(node.Get())) {
    SetWaypoint(waypoint->GetWaypoint()->GetPosition(), std::move(onNodeComplete));
  } else if (const auto* jump = dynamic_cast<JumpAutowalkPathNode*>(node.Get())) {
    SetJump(jump->GetJumpStart()->GetPosition(), jump->GetJumpGoal()->GetPosition(),
            std::move(onNodeComplete));
  }
}

// Turns the root for one frame and returns the angle that was left before this turn. The turn
// covers a share of what remains, so it slows as it closes in: at 0.02 s a frame and a speed of 5
// the share is 0.1, which takes 40 degrees to about 36. Callers compare the result with their
// cutoff, so 0 counts as facing the goal.
float AutoMechMovementController::TickMechTurn(Transform& motionRoot, Vec3 directionToGoal,
                                               float turnSpeed) {
  // Standing on the goal already there is nothing to face.
  if (directionToGoal.LengthSquared() < kNoDirection) return 0.0f;
  const Vec3 heading = motionRoot.GetForward().WithY(0.0f);
  const Quat goal = Quat::FromTo(Vec3::Forward(), directionToGoal);
  motionRoot.SetRotation(
      Lerp(motionRoot.GetRotation(), goal, Math::Clamp01(Time::Delta() * turnSpeed)));
  return Angle(directionToGoal, heading);
}

// The callback of the stopped movement is not called, and exterior control is not released here.
void AutoMechMovementController::Stop() {
  if (ZoExtensions::IsNonNullAndRunningOrPaused(_activeMovementRoutine)) {
    _activeMovementRoutine.Stop();
  }
  _activeMovementRoutine = nullptr;
}

// A jump under way refuses the pause, because a resume restarts the whole node and could not pick
// up the arc. What resumes is the last node given to SetPathNode, so a movement begun directly by
// SetWaypoint is not restored.
bool AutoMechMovementController::TryPause() {
  if (_isJumping) return false;
  Stop();
  _isPaused = true;
  return true;
}

bool AutoMechMovementController::TryResume() {
  // _isResuming covers the wait in C_Resume, so a second call cannot start the node twice.
  if (_isResuming || !_activeNode) return false;
  _isResuming = true;
  GlobalCoroutineContainer::AddThread(C_Resume(), this);
  return true;
}

void AutoMechMovementController::DebugFollowPath() {
  TakeMotionRoot();
  _debugPath->SetController(this);
  _debugPath->SetPathNodeIndex(0);
  _debugPath->SetOnPathComplete(nullptr);
  _debugPath->GoNextNode();
}

// Keeps a walk or jump on course when the mech is moved by the same offset, which is not done
// here. Halfway from x = 0 to 10, an offset of 100 makes the walk go on near 105 instead of
// leaping back to 5. arcLast must shift too, or the arc would take the offset for speed.
void AutoMechMovementController::OffsetActiveMovement(Vec3 offset) {
  anchors.walkStart += offset;
  anchors.walkGoal += offset;
  anchors.arcLast += offset;
  anchors.arcGoal += offset;
  anchors.landStart += offset;
}

RoutineHandle AutoMechMovementController::TakeOverMech(Routine routine,
                                                       Callback onTraversalComplete,
                                                       bool movingPlatformEnabled) {
  VPGlobals::GetMech()->locomotion->SetIsUnderExteriorControl(true, true, false,
                                                              movingPlatformEnabled);
  Stop();
  return _activeMovementRoutine = GlobalCoroutineContainer::AddThread(
             C_TakeOverMech(std::move(routine), std::move(onTraversalComplete)), this);
}

Routine AutoMechMovementController::C_TakeOverMech(Routine routine, Callback onTraversalComplete) {
  co_yield GlobalCoroutineContainer::AddThread(std::move(routine), this);
  // Cleared first: the callback may start the next movement, whose handle must survive.
  _activeMovementRoutine = nullptr;
  if (onTraversalComplete) onTraversalComplete();
}

Routine AutoMechMovementController::MoveTowardWaypoint(Ref<Transform> motionRoot, Vec3 goalPosition,
                                                       float movementSpeed, float turnSpeed,
                                                       float turnCutoff) {
  anchors.walkStart = motionRoot->GetPosition();
  anchors.walkGoal = goalPosition;
  // Only the level distance sets the time: from (0, 0, 0) to (3, 5, 4) it is 5 m, so 2 s at 2.5
  // m/s, with the height gained on the way.
  const float duration =
      Distance(anchors.walkStart.WithY(0.0f), goalPosition.WithY(0.0f)) / movementSpeed;
  for (float timer = 0.0f; timer <= duration;) {
    const Vec3 direction = (anchors.walkGoal - motionRoot->GetPosition()).WithY(0.0f);
    // The clock stands still while the mech turns on the spot, so turning does not shorten the
    // walk. At the goal the direction vanishes, the angle reads 0 and the clock can run out.
    if (TickMechTurn(*motionRoot, direction, turnSpeed) < turnCutoff) {
      timer += Time::Delta();
      motionRoot->SetPosition(ZeroNaN(Lerp(anchors.walkStart, anchors.walkGoal, timer / duration)));
    }
    co_yield Wait::NextFrame();
  }
}

Routine AutoMechMovementController::WalkAlongSpline(Ref<Transform> motionRoot,
                                                    Ref<Curvanta::BezierSpline> spline,
                                                    float movementSpeed, float turnSpeed) {
  Vec3 up = Vec3::Up();
  float t = 0.0f;
  // Sets t as well, so that the walk joins the spline at the closest point instead of its
  // beginning.
  const Vec3 nearest =
      spline->FindNearestPointTo(motionRoot->GetPosition(), &t, kNearestPointAccuracy);
  co_yield GlobalCoroutineContainer::AddThread(
      MoveTowardWaypoint(motionRoot, nearest, movementSpeed, turnSpeed, kWalkTurnCutoff), this);
  while (t <= 1.0f) {
    // Advances t by the distance covered this frame; the loop ends once t passes 1.
    const Vec3 point =
        spline->MoveAlongSpline(t, movementSpeed * Time::Delta(), kSplineStepAccuracy);
    const Vec3 forward = spline->GetTangent(t);
    // Three quarters of the last up are kept and one quarter is the world's, so roll fades out
    // gradually: after an up of (1, 0, 0) the hint is (0.75, 0.25, 0).
    const Vec3 upHint = up * kSplineUpMemory + Vec3::Up() * (1.0f - kSplineUpMemory);
    const Quat target = Quat::LookRotation(forward, upHint);
    up = target * Vec3::Up();
    motionRoot->SetRotation(Slerp(motionRoot->GetRotation(), target, turnSpeed * Time::Delta()));
    motionRoot->SetPosition(point);
    co_yield Wait::NextFrame();
  }
}

// Walks to the start, turns to the goal on the spot, flies the arc and glides over what is left.
Routine AutoMechMovementController::Jump(Ref<Transform> motionRoot, Vec3 jumpStart, Vec3 goalPos,
                                         float gravity, float minArcHeight, float movementSpeed,
                                         float jumpPower, float turnSpeed) {
  co_yield GlobalCoroutineContainer::AddThread(
      MoveTowardWaypoint(motionRoot, jumpStart, movementSpeed, turnSpeed, kWalkTurnCutoff), this);
  anchors.arcGoal = goalPos;
  const Vec3 direction = (goalPos - motionRoot->GetPosition()).WithY(0.0f);
  while (TickMechTurn(*motionRoot, direction, turnSpeed) > kJumpTurnCutoff) {
    co_yield Wait::NextFrame();
  }

  // Set only after the walk and the turn, so both of these can still be paused.
  _isJumping = true;
  Vec3 impulse;
  Vec3 impact;
  // An arc that cannot be solved leaves the mech where it is, and it glides onto the goal.
  const bool solved = BallisticSolver::solve_ballistic_arc_lateral(
      motionRoot->GetPosition(), jumpPower, anchors.arcGoal, Vec3::Zero(), minArcHeight, impulse,
      gravity, impact);
  const float h = Time::GetPhysicsStep();
  anchors.arcLast = motionRoot->GetPosition();
  // SetJump passes a gravity of 0, so the arc runs only if the solver has written a positive one.
  while (solved && gravity > 0.0f) {
    const Vec3 current = motionRoot->GetPosition();
    // The last displacement stands for the speed, which needs steps of equal length h. With h =
    // 0.02, a gravity of 10 and an upward impulse of 5, the first step rises 0.1 - 0.004 = 0.096
    // and the next 0.092.
    const Vec3 step = (current - anchors.arcLast) + impulse * h + Vec3::Up() * (-gravity * h * h);
    motionRoot->SetPosition(current + step);
    anchors.arcLast = current;
    // The impulse acts once; from then on it is carried in current - arcLast.
    impulse = Vec3::Zero();
    // Testing for a fall first keeps the loop going while the mech rises from below the goal's
    // height.
    if (step.y < 0.0f && current.y + step.y < anchors.arcGoal.y) break;
    co_yield Wait::NextFrame();
  }

  anchors.landStart = motionRoot->GetPosition();
  // The glide goes at walking speed: 0.5 m at 5 m/s takes 0.1 s, about five steps of 0.02 s. A
  // distance of 0 skips the loop.
  const float duration = Distance(anchors.landStart, anchors.arcGoal) / movementSpeed;
  for (float timer = 0.0f; timer < duration;) {
    timer += h;
    motionRoot->SetPosition(Lerp(anchors.landStart, anchors.arcGoal, timer / duration));
    co_yield Wait::NextFrame();
  }
  motionRoot->SetPosition(anchors.arcGoal);
  _isJumping = false;
}

Routine AutoMechMovementController::C_LerpToTarget(Ref<Transform> target, float duration,
                                                   bool matchPosition, bool matchRotation) {
  const Ref<VPMech> mech = VPGlobals::I ? VPGlobals::GetMech() : nullptr;
  if (!mech || !mech->motionRoot) co_return;
  const Ref<Transform> root = mech->motionRoot;
  const Vec3 startPosition = root->GetPosition();
  const Quat startRotation = root->GetRotation();
  // Read once, so a target that moves later is not followed.
  const Vec3 goalPosition = target->GetPosition();
  const Quat goalRotation = target->GetRotation();
  for (float timer = 0.0f; timer < duration;) {
    timer += Time::Delta();
    const float t = timer / duration;
    if (matchPosition) root->SetPosition(Lerp(startPosition, goalPosition, t));
    if (matchRotation) root->SetRotation(Lerp(startRotation, goalRotation, t));
    // Leaving before the wait puts the exact final pose into the same frame as the last step.
    if (timer >= duration) break;
    co_yield Wait::NextFrame();
  }
  if (matchPosition) root->SetPosition(goalPosition);
  if (matchRotation) root->SetRotation(goalRotation);
}

Routine AutoMechMovementController::C_Turntoward(Vec3 goal, float turnSpeed, float minAngle) {
  const Ref<Transform> motionRoot = VPGlobals::GetMech()->motionRoot;
  const Vec3 direction = (goal - motionRoot->GetPosition()).WithY(0.0f).Normalized();
  while (TickMechTurn(*motionRoot, direction, turnSpeed) > minAngle) co_yield Wait::NextFrame();
}

Routine AutoMechMovementController::C_Resume() {
  if (VPGlobals::GetBodyMode() == BodyMode::Mech)
    VPGlobals::GetMech()->transitioner->FishEyeToData();
  for (float wait = kResumeDelay; wait > 0.0f; wait -= Time::Delta()) co_yield Wait::NextFrame();
  // The node begins again from where the mech stands now: a waypoint gets a new duration, a spline
  // is joined at its nearest point and a jump first walks to its start. The callback is passed by
  // value, so the stored one survives for another resume.
  SetPathNode(_activeNode, _activeCallback);
  _isResuming = false;
  _isPaused = false;
}

}  // namespace vp
