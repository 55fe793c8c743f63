#include "game/vehicles/autowalk/auto_mech_movement_controller.h"

#include "engine/scene/prelude.h"
#include "game/core/math/ballistic_solver.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {
namespace {

// The mech turns on the spot until it faces its goal within these angles.
constexpr float kWalkTurnCutoff = 15.0f;
constexpr float kJumpTurnCutoff = 3.0f;

// Both of these advance by one physics step a frame, whatever the frame time.

Routine C_FlyArc(Ref<Transform> root, Vec3 goal, float lateralSpeed, float arcHeight) {
  Vec3 velocity;
  Vec3 impact;
  float gravity = 0.0f;
  if (!BallisticSolver::solve_ballistic_arc_lateral(root->GetPosition(), lateralSpeed, goal, Vec3(),
                                                    arcHeight, velocity, gravity, impact) ||
      !(gravity > 0.0f)) {
    co_return;
  }
  const float h = Time::GetPhysicsStep();
  Vec3 last = root->GetPosition() - velocity * h;
  while (true) {
    const Vec3 position = root->GetPosition();
    const Vec3 step = position - last + Vec3::Down() * (gravity * h * h);
    root->SetPosition(position + step);
    last = position;
    if (step.y < 0.0f && position.y + step.y < goal.y) co_return;
    co_yield Wait::NextFrame();
  }
}

Routine C_Land(Ref<Transform> root, Vec3 goal, float speed) {
  const Vec3 start = root->GetPosition();
  const float duration = Distance(start, goal) / speed;
  for (float timer = 0.0f; timer < duration;) {
    timer += Time::GetPhysicsStep();
    root->SetPosition(Lerp(start, goal, timer / duration));
    co_yield Wait::NextFrame();
  }
  root->SetPosition(goal);
}

}  // namespace

VP_DESCRIBE(AutoMechMovementController, Component) {
  VP_FIELDS(_movementSpeed, _turnSpeed);
  VP_OPERATIONS(Stop);
}

RoutineHandle AutoMechMovementController::SetJump(Vec3 jumpStart, Vec3 jumpGoal, float jumpPower,
                                                  float minArcHeight,
                                                  std::function<void()> onJumpComplete) {
  return TakeOverMech(Jump(VPGlobals::GetMech()->motionRoot, jumpStart, jumpGoal, minArcHeight,
                           _movementSpeed, jumpPower, _turnSpeed),
                      std::move(onJumpComplete), false);
}

Routine AutoMechMovementController::MoveTowardWaypoint(Ref<Transform> motionRoot, Vec3 goalPosition,
                                                       float movementSpeed, float turnSpeed,
                                                       float turnCutoff) {
  const Vec3 start = motionRoot->GetPosition();
  const float duration = Distance(start.WithY(0.0f), goalPosition.WithY(0.0f)) / movementSpeed;
  for (float timer = 0.0f; timer < duration;) {
    const Vec3 direction = (goalPosition - motionRoot->GetPosition()).WithY(0.0f);
    if (TickMechTurn(*motionRoot, direction, turnSpeed) < turnCutoff) {
      timer += Time::Delta();
      motionRoot->SetPosition(Lerp(start, goalPosition, timer / duration));
    }
    co_yield Wait::NextFrame();
  }
  motionRoot->SetPosition(goalPosition);
}

Routine AutoMechMovementController::Jump(Ref<Transform> motionRoot, Vec3 jumpStart, Vec3 goalPos,
                                         float minArcHeight, float movementSpeed, float jumpPower,
                                         float turnSpeed) {
  co_yield GlobalCoroutineContainer::AddThread(
      MoveTowardWaypoint(motionRoot, jumpStart, movementSpeed, turnSpeed, kWalkTurnCutoff), this);
  co_yield C_Turntoward(goalPos, turnSpeed, kJumpTurnCutoff);
  _isJumping = true;
  co_yield C_FlyArc(motionRoot, goalPos, jumpPower, minArcHeight);
  co_yield C_Land(motionRoot, goalPos, movementSpeed);
  _isJumping = false;
}

RoutineHandle AutoMechMovementController::TurnToward(Vec3 target, float turnSpeed, float minAngle,
                                                     std::function<void()> onComplete,
                                                     bool enableMovingPlaforms) {
  return TakeOverMech(C_Turntoward(target, turnSpeed, minAngle), std::move(onComplete),
                      enableMovingPlaforms);
}

float AutoMechMovementController::TickMechTurn(Transform& motionRoot, Vec3 directionToGoal,
                                               float turnSpeed) {
  const Vec3 heading = motionRoot.GetForward().WithY(0.0f);
  const Quat goal = Quat::LookRotation(directionToGoal);
  motionRoot.SetRotation(Lerp(motionRoot.GetRotation(), goal, Time::Delta() * turnSpeed));
  return Angle(directionToGoal, heading);
}

void AutoMechMovementController::Stop() {
  _isJumping = false;
  _activeMovementRoutine.StopIfActive();
  _activeMovementRoutine = nullptr;
}

RoutineHandle AutoMechMovementController::TakeOverMech(Routine routine,
                                                       std::function<void()> onTraversalComplete,
                                                       bool movingPlatformEnabled) {
  VPGlobals::GetMech()->locomotion->SetIsUnderExteriorControl(true, true, false,
                                                              movingPlatformEnabled);
  Stop();
  return _activeMovementRoutine = GlobalCoroutineContainer::AddThread(
             C_TakeOverMech(std::move(routine), std::move(onTraversalComplete)), this);
}

Routine AutoMechMovementController::C_TakeOverMech(Routine routine,
                                                   std::function<void()> onTraversalComplete) {
  co_yield GlobalCoroutineContainer::AddThread(std::move(routine), this);
  _activeMovementRoutine = nullptr;
  if (onTraversalComplete) onTraversalComplete();
}

Routine AutoMechMovementController::C_Turntoward(Vec3 goal, float turnSpeed, float minAngle) {
  const Ref<Transform> motionRoot = VPGlobals::GetMech()->motionRoot;
  const Vec3 direction = (goal - motionRoot->GetPosition()).WithY(0.0f).Normalized();
  while (TickMechTurn(*motionRoot, direction, turnSpeed) > minAngle) co_yield Wait::NextFrame();
}

}  // namespace vp
