#include "game/vehicles/autowalk/auto_mech_movement_controller.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(AutoMechMovementController, Component) { VP_OPERATIONS(Stop); }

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
