/*
 * Implements the ways of travelling other than the navigation mesh: along a spline, with a
 * character controller, by straight flight and by teleport. The locomotion calls IsValid and then
 * StartLocomotion when it picks one, GetStatus before UpdateLocomotion on the following frames,
 * and CleanUp when the strategy is dropped. The first three move the root themselves frame by
 * frame, while the teleport leaves that to a routine and only watches whether it is still active.
 * The strategies share the speeds, tolerances and colliders of their Locomotion.
 */
#include "game/npc/locomotion/locomotion_strategies.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/prelude.h"
#include "game/npc/locomotion/base_npc_locomotion.h"
#include "game/npc/locomotion/teleport_helper.h"
#include "game/rooms/splines/bezier_spline.h"

namespace vp {
namespace {

constexpr float kSplineArrival = 0.05f;  // of the spline's parameter

// Applied as a constant downward speed, not as an acceleration: a frame of 0.02 seconds moves the
// controller down by 0.196.
constexpr float kFallSpeed = 9.8f;
constexpr float kLateralArrival = 0.1f;
constexpr float kVerticalArrival = 1.0f;

// How far a flight's goal may lie below and above the root, in heights of the character.
constexpr float kFlightArrivalBelow = 0.1f;
constexpr float kFlightArrivalAbove = 0.2f;

void SetCollidersEnabled(const BaseNpcLocomotion& locomotion, bool enabled) {
  for (Ref<Collider> collider : locomotion.Colliders) {
    // An entry may be empty, for instance when its collider has been destroyed.
    if (collider) collider->SetEnabled(enabled);
  }
}

}  // namespace

VP_DESCRIBE(PathUserLocomotionHelper, Component) { VP_FIELDS(_bezierSpline); }

// Without the helper or its spline the strategy is dropped at waking, which is why the other
// methods use the spline without a check.
bool PathUserLocomotionStrategy::OnInitialized() {
  _helper = Locomotion->FindComponent<PathUserLocomotionHelper>();
  return _helper && GetBezierSpline();
}

// Measures how far the goal lies from the spline, not how far the character does. The nearest
// point is handed on even when the strategy declines, so the strategies after it are asked about
// that point.
bool PathUserLocomotionStrategy::IsValid(Vec3 goal, Vec3& intermediateGoal) {
  intermediateGoal = GetBezierSpline()->FindNearestPointTo(goal, &_goalT);
  return Distance(intermediateGoal, goal) < _minDistanceFromSpline;
}

void PathUserLocomotionStrategy::StartLocomotion(const VPSpatialTarget& goal,
                                                 bool followIndefinitely) {
  if (followIndefinitely) Log::Error("Follow indefinitely does not work on PathUser locomotion");
  // Both parameters are fixed here, from the pivot and from the goal itself. The goal is not read
  // again, so the strategy does not pursue one that moves.
  GetBezierSpline()->FindNearestPointTo(Locomotion->GetMeshPivot()->GetPosition(), &_currentT);
  GetBezierSpline()->FindNearestPointTo(goal.GetPosition(), &_goalT);
}

void PathUserLocomotionStrategy::UpdateLocomotion(Quat& /*meshVerticalLocalRot*/) {
  Curvanta::BezierSpline& spline = *GetBezierSpline();
  Transform& root = *Locomotion->GetRoot();
  // The direction of travel along the spline. From 0.8 to a goal at 0.3 it is -1, which turns the
  // tangent round and makes the distance moved negative.
  const float sense = _currentT < _goalT ? 1.0f : -1.0f;
  const Vec3 tangent = spline.GetTangent(_currentT) * sense;
  Locomotion->TickRotateInDirection(tangent);
  // Compared after this frame's turn. As long as the angle is too wide the character turns on the
  // spot and its place on the spline stays the same.
  if (Angle(root.GetForward(), tangent) > _minRotationAngle) {
    _velocity = Vec3::Zero();
    return;
  }
  const float speed = Locomotion->GetBaseSpeed() * sense;
  root.SetPosition(spline.MoveAlongSpline(_currentT, speed * Time::Delta()));
  _velocity = root.GetForward() * speed;
}

void PathUserLocomotionStrategy::GetStatus(bool& isStrategyFinished, bool& didReachTarget) {
  isStrategyFinished = Math::Abs(_currentT - _goalT) < kSplineArrival;
  didReachTarget = true;
}

Vec3 CharacterControllerLocomotionStrategy::GetVelocity() const {
  return _controller->GetVelocity();
}

bool CharacterControllerLocomotionStrategy::OnInitialized() {
  _controller = Locomotion->FindComponent<CharacterController>();
  return static_cast<bool>(_controller);
}

void CharacterControllerLocomotionStrategy::StartLocomotion(const VPSpatialTarget& goal,
                                                            bool /*followIndefinitely*/) {
  // Keeps the target rather than its position, so each frame heads for where the goal is now.
  _goal = goal;
}

void CharacterControllerLocomotionStrategy::UpdateLocomotion(Quat& /*meshVerticalLocalRot*/) {
  Transform& root = *Locomotion->GetRoot();
  const Vec3 direction = (_goal.GetPosition() - root.GetPosition()).WithY(0.0f).Normalized();
  if (_shouldTurn) {
    // The character stands still until it roughly faces the goal, though the downward move below
    // still applies.
    _isTurning = TurnToward(root, direction, Locomotion->NpcAngularSpeed) > _minTurnAngle;
  }
  const Vec3 velocity = _isTurning ? Vec3::Zero() : direction * Locomotion->GetBaseSpeed();
  _controller->Move(velocity.WithY(-kFallSpeed) * Time::Delta());
}

float CharacterControllerLocomotionStrategy::TurnToward(Transform& motionRoot, Vec3 directionToGoal,
                                                        float turnSpeed) const {
  // Taken before the rotation changes, so the angle returned is the one at the start of the frame.
  // The turn covers a fraction of the remaining rotation, and so slows as it nears the goal's
  // direction.
  const Vec3 forward = motionRoot.GetForward().WithY(0.0f);
  motionRoot.SetRotation(Lerp(motionRoot.GetRotation(), Quat::LookRotation(directionToGoal),
                              Time::Delta() * turnSpeed * _turnModifier));
  return Angle(directionToGoal, forward);
}

void CharacterControllerLocomotionStrategy::GetStatus(bool& isStrategyFinished,
                                                      bool& didReachTarget) {
  const Vec3 offset = _goal.GetPosition() - Locomotion->GetRoot()->GetPosition();
  // An offset of (0.06, 0.8, 0.06) counts as arrived: about 0.085 sideways is under 0.1, and 0.8
  // is under 1. With Use2DDistanceCheck the height does not matter.
  didReachTarget = offset.XZ().Length() < kLateralArrival &&
                   (Use2DDistanceCheck || Math::Abs(offset.y) < kVerticalArrival);
  // While the character turns on the spot GiveUpIfStuck is not called, so standing still for the
  // turn does not count as being stuck. If it gives up short of the goal, the strategy is finished
  // without having arrived, which the locomotion treats as a failure.
  isStrategyFinished = (CanGetStuck && !_isTurning && GiveUpIfStuck()) || didReachTarget;
}

void CharacterControllerLocomotionStrategy::CleanUp() {
  // The last move has no horizontal part, only one frame's fall.
  _controller->Move(Vec3::Down() * (kFallSpeed * Time::Delta()));
}

bool DirectFlightLocomotionStrategy::IsValid(Vec3 goal, Vec3& intermediateGoal) {
  intermediateGoal = goal;
  return HasDirectFlightToPoint(Locomotion->GetRoot()->GetPosition(), goal);
}

bool DirectFlightLocomotionStrategy::HasDirectFlightToPoint(Vec3 from, Vec3 point) const {
  // Only the fixed geometry of the character's own space, interior or exterior, blocks the line,
  // and triggers do not.
  return IgnoreRaycastCheck ||
         !Physics::Linecast(from, point, Locomotion->GetCollissionLayerMask(), Triggers::Ignore);
}

void DirectFlightLocomotionStrategy::StartLocomotion(const VPSpatialTarget& goal,
                                                     bool /*followIndefinitely*/) {
  intermediateTarget = goal;
}

void DirectFlightLocomotionStrategy::UpdateLocomotion(Quat& meshVerticalLocalRot) {
  Transform& root = *Locomotion->GetRoot();
  const Vec3 offset = intermediateTarget.GetPosition() - root.GetPosition();
  const Vec3 direction = offset.Normalized();
  const float stride =
      Locomotion->GetBaseSpeed() * Locomotion->GetSpeedMultiplier() * Time::Delta();
  // The step never exceeds the distance left, so the character does not overshoot. At a speed of
  // 1.3 and a frame of 0.02 seconds the stride is 0.026, but with 0.01 to go it moves 0.01.
  _velocity = direction * Math::Min(stride, offset.Length());
  root.Translate(_velocity);
  Locomotion->TickRotateInDirection(direction.WithY(0.0f));
  meshVerticalLocalRot = LeanToward(direction, 1.0f);
}

void DirectFlightLocomotionStrategy::GetStatus(bool& isStrategyFinished, bool& didReachTarget) {
  const Transform& root = *Locomotion->GetRoot();
  const Vec3 offset = intermediateTarget.GetPosition() - root.GetPosition();
  const float rise = Dot(offset, root.GetUp());
  const float inflation = Locomotion->ReachAcceptInflation;
  const float height = Locomotion->NpcHeight * inflation;
  // Measured along the root's own up axis. With a height of 1 and a stopping distance of 0.35, the
  // goal may lie from 0.1 below to 0.2 above and 0.35 to the side; an inflation of 2 doubles all
  // three.
  didReachTarget =
      rise >= -kFlightArrivalBelow * height && rise <= kFlightArrivalAbove * height &&
      ProjectOnPlane(offset, root.GetUp()).Length() <= inflation * Locomotion->StoppingDistance;
  isStrategyFinished = GiveUpIfStuck() || didReachTarget;
}

VP_DESCRIBE(IgnoreRaycastDirectFlightStrategyOption, Component) {}

void IgnoreRaycastDirectFlightStrategyOption::WhenStarted() {
  std::shared_ptr<DirectFlightLocomotionStrategy> flight;
  // Waits for the start because the list that TryGetStrategy searches is filled at waking. A
  // character without a flight strategy is left as it is.
  if (FindComponent<BaseNpcLocomotion>()->TryGetStrategy(flight)) flight->IgnoreRaycastCheck = true;
}

void TeleportLocomotionStrategy::StartLocomotion(const VPSpatialTarget& goal,
                                                 bool followIndefinitely) {
  if (followIndefinitely) Log::Error("Follow indefinitely does not work on teleport locomotion");
  if (teleportRoutine.IsActive()) {
    AbortTeleport();
    Log::Info("Already had tele routine.");
  }
  const Ref<BaseNpcLocomotion> owner = Locomotion;
  // Read after any earlier teleport has been aborted, since the abort restores the pivot's scale;
  // before it, a partly scaled pivot could be stored as the full size.
  fullScale = owner->GetMeshPivot()->GetLocalScale();
  teleportRoutine = GlobalCoroutineContainer::AddThread(
      TeleportHelper::Teleport(
          owner->GetRoot(), owner->GetMeshPivot(), goal.GetPosition(),
          [owner](Vec3, float) { SetCollidersEnabled(*owner, false); },
          [owner](Vec3, float) { SetCollidersEnabled(*owner, true); }),
      owner);
}

void TeleportLocomotionStrategy::GetStatus(bool& isStrategyFinished, bool& didReachTarget) {
  // Both answers are the same, so a teleport whose routine has ended counts as an arrival and is
  // never reported as a failure.
  isStrategyFinished = !teleportRoutine.IsActive();
  didReachTarget = isStrategyFinished;
}

void TeleportLocomotionStrategy::CleanUp() {
  if (teleportRoutine.IsActive()) AbortTeleport();
}

// A stopped routine no longer reaches its own final steps, so the pivot's visibility and scale and
// the colliders are restored by hand. The root stays where the routine left it.
void TeleportLocomotionStrategy::AbortTeleport() {
  teleportRoutine.Stop();
  Transform& pivot = *Locomotion->GetMeshPivot();
  pivot.GetSceneObject()->SetActive(true);
  pivot.SetLocalScale(fullScale);
  SetCollidersEnabled(*Locomotion, true);
}

}  // namespace vp
