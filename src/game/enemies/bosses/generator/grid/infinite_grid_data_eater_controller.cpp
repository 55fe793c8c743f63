/*
 * Steers the worm through one target transform that it follows: roaming eases the target between
 * random points around the grid's middle, and attacks put it in front of the mech. Roaming starts
 * with the component. StartEncounter makes the first approach, and once the routine after it ends,
 * EveryFrame times the later attacks. Roaming and attacks share the target and the worm, so a roam
 * is stopped before a timed attack and a fresh one is started afterwards.
 */
#include "game/enemies/bosses/generator/grid/infinite_grid_data_eater_controller.h"

#include <algorithm>

#include "engine/math/random.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/enemies/bosses/dataeater/body/data_eater.h"
#include "game/enemies/bosses/generator/grid/infinite_grid_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(InfiniteGridDataEaterController, Component) {
  VP_FIELDS(_dataEater, _dataEaterTarget, TimeBetweenDataEaterCharges, _targetMoveSpeed);
  VP_OPERATIONS(StartAppearanceRoutine, StartAppearanceRoutineUnburrowed, StopAppearanceRoutine,
                StartEncounter);
  VP_READOUT("isInEncounter", self.IsInEncounter());
  VP_READOUT("doingAppearanceRoutine", self.IsDoingAppearanceRoutine());
}

namespace {

constexpr float kFirstAppearanceDelay = 2;  // seconds hidden before the worm first shows
constexpr float kAttackRecoverDelay = 2;    // seconds after reaching the mech before roaming again

}  // namespace

// --- Set-up and every frame ---

void InfiniteGridDataEaterController::WhenStarted() {
  _dataEaterHead = _dataEater->GetHead();
  _dataEater->GetSceneObject()->SetActive(false);
  GiveFollowTask();
  _infiniteGridController = FindInScenes<InfiniteGridController>(Search::IncludeInactive);
  doingAppearanceRoutine = true;
  currentAppearanceRoutine = GlobalCoroutineContainer::AddThread(C_RandomAppearanceRoutine(), this);
}

void InfiniteGridDataEaterController::EveryFrame() {
  // With the flag off, the place an attack chose is left alone. Each frame covers a share of the
  // remaining gap, 4% for a speed of 2 at 0.02 seconds, and the cap of 1 stops a long frame from
  // overshooting.
  if (doingAppearanceRoutine && _dataEaterTarget) {
    const float t = std::min(Time::Delta() * _targetMoveSpeed, 1.0f);
    _dataEaterTarget->SetPosition(
        Lerp(_dataEaterTarget->GetPosition(), _dataEaterTargetGoalPosition, t));
  }
  if (!isInEncounter) return;
  currentTimer += Time::Delta();
  // One attack at a time: a second would abort the first's dive.
  if (currentTimer > goalTimer && !attackRoutine.IsActive()) {
    // This clears the flag as well as stopping the routine, so neither the easing nor a new roam
    // goal pulls the target away from the mech.
    StopAppearanceRoutine();
    attackRoutine = GlobalCoroutineContainer::AddThread(C_AttackPlayer(), this);
  }
}

// --- Public operations ---

void InfiniteGridDataEaterController::StartAppearanceRoutine() {
  // Expects no roam to be running: the handle is overwritten, and StopRoaming reaches only the
  // roam it holds.
  doingAppearanceRoutine = true;
  currentAppearanceRoutine = GlobalCoroutineContainer::AddThread(C_RandomAppearanceRoutine(), this);
}

void InfiniteGridDataEaterController::StartAppearanceRoutineUnburrowed() {
  doingAppearanceRoutine = true;
  currentAppearanceRoutine =
      GlobalCoroutineContainer::AddThread(C_RandomAppearanceRoutineUnburrowed(), this);
}

void InfiniteGridDataEaterController::StopAppearanceRoutine() {
  doingAppearanceRoutine = false;
  StopRoaming();
}

void InfiniteGridDataEaterController::StopRoaming() {
  if (currentAppearanceRoutine.IsActive()) currentAppearanceRoutine.Stop();
}

void InfiniteGridDataEaterController::StartEncounter() {
  GlobalCoroutineContainer::AddThread(C_GetInFrontOfPlayer(), this);
}

// --- Targets ---

void InfiniteGridDataEaterController::GiveFollowTask() {
  auto task = std::make_shared<DataEater::MoveTask>();
  task->goal = VPSpatialTarget(_dataEaterTarget);
  task->followIndefinitely = true;
  _dataEater->AssignMoveTask(task, /*isSubtask=*/false);
}

void InfiniteGridDataEaterController::PutTargetInFrontOfPlayer() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Without a mech the target stays where it was, and the loops that wait for the head measure to
  // that place.
  if (!mech || !mech->motionRoot) return;
  const Ref<Transform> root = mech->motionRoot;
  _dataEaterTarget->SetPosition(root->GetPosition() + root->GetForward() * kAttackDistance);
}

bool InfiniteGridDataEaterController::IsHeadFarFromTarget() const {
  return Distance(_dataEaterHead->GetPosition(), _dataEaterTarget->GetPosition()) >
         kArrivedDistance;
}

Vec3 InfiniteGridDataEaterController::StepGridWalk() {
  // Draws of {-1, 0}: the upper end is excluded, so the walk only goes down.
  _lastX += Random::Range(-1, 1);
  _lastY += Random::Range(-1, 1);
  _lastX = std::clamp(_lastX, 0, kWalkMax);
  _lastY = std::clamp(_lastY, 0, kWalkMax);
  // The centre cell itself is avoided: 0, 0 becomes x 1 with y 0 or -1. A y of -1 is used for this
  // one step, and the next call clamps it back to 0.
  if (_lastX == 0 && _lastY == 0) {
    _lastX = 1;
    _lastY += Random::Range(-1, 1);
  }
  if (!_infiniteGridController) return Vec3::Zero();
  return _infiniteGridController->GetGridWorldPosition(_lastX, _lastY);
}

Vec3 InfiniteGridDataEaterController::GetTargetPositionAt(int minMetres, int maxMetres) {
  const Vec3 base = StepGridWalk();
  const Vec2 disc = Random::InUnitCircle();
  Vec3 direction(disc.x, 0.0f, disc.y);
  // The disc's very centre gives no direction, and the target stays on the base point.
  direction = direction.LengthSquared() > 0 ? direction.Normalized() : Vec3::Zero();
  // The upper end is excluded, so 1 is added: 30 and 39 give whole distances from 30 to 39.
  return base + direction * static_cast<float>(Random::Range(minMetres, maxMetres + 1));
}

Vec3 InfiniteGridDataEaterController::GetTargetPosition() { return GetTargetPositionAt(30, 39); }

Vec3 InfiniteGridDataEaterController::GetSmallTargetPosition() { return GetTargetPositionAt(5, 7); }

void InfiniteGridDataEaterController::NewRoamGoal() {
  // Two separate draws, each stepping the walk: the target jumps to the second point and then
  // eases towards the first.
  _dataEaterTargetGoalPosition = GetTargetPosition();
  _dataEaterTarget->SetPosition(GetTargetPosition());
}

// --- Roaming ---

Routine InfiniteGridDataEaterController::C_RandomAppearanceRoutine() {
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kFirstAppearanceDelay, this);
  GiveFollowTask();
  // Moved while still hidden, so that the worm does not show at its old place first.
  _dataEater->GetTransform()->SetPosition(GetSmallTargetPosition());
  _dataEater->GetSceneObject()->SetActive(true);
  while (doingAppearanceRoutine) {
    NewRoamGoal();
    co_yield _dataEater->Burrow()->coroutine;
    GiveFollowTask();
    // Whole seconds with the upper end excluded, so 8 or 9.
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(static_cast<float>(Random::Range(8, 10)),
                                                          this);
  }
}

// Neither places nor shows the worm, so it has to be active already. Each round has a stretch
// after burrowing and one after surfacing, 5 to 7 seconds each, with a new goal for both.
Routine InfiniteGridDataEaterController::C_RandomAppearanceRoutineUnburrowed() {
  GiveFollowTask();
  while (doingAppearanceRoutine) {
    co_yield _dataEater->Burrow()->coroutine;
    NewRoamGoal();
    GiveFollowTask();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(static_cast<float>(Random::Range(5, 8)),
                                                          this);
    co_yield _dataEater->UnBurrow()->coroutine;
    NewRoamGoal();
    co_yield GlobalCoroutineContainer::SafeWaitForSeconds(static_cast<float>(Random::Range(5, 8)),
                                                          this);
  }
}

// --- The encounter ---

Routine InfiniteGridDataEaterController::C_GetInFrontOfPlayer() {
  _dataEater->isAggro = true;
  PutTargetInFrontOfPlayer();
  while (IsHeadFarFromTarget()) {
    // The mech may move during the approach, so the point ahead of it is taken again each frame
    // until the head arrives.
    PutTargetInFrontOfPlayer();
    co_yield Wait::NextFrame();
  }
  // Held in attackRoutine like the timed attacks, so that EveryFrame's check sees it as running.
  attackRoutine = GlobalCoroutineContainer::AddThread(C_InitialPlayerAttack(), this);
}

void InfiniteGridDataEaterController::RestartUnburrowedRoaming() {
  // The roam still running would go on beside the new one, each burrowing the worm in turn.
  StopRoaming();
  doingAppearanceRoutine = true;
  currentAppearanceRoutine =
      GlobalCoroutineContainer::AddThread(C_RandomAppearanceRoutineUnburrowed(), this);
  currentTimer = 0;
  // x and y bound the wait before the next attack, which is drawn afresh after each one.
  goalTimer = Random::Range(TimeBetweenDataEaterCharges.x, TimeBetweenDataEaterCharges.y);
}

Routine InfiniteGridDataEaterController::C_InitialPlayerAttack() {
  while (_dataEater->isChargingPlayer) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAttackRecoverDelay, this);
  RestartUnburrowedRoaming();
  // Set last, so that EveryFrame begins counting from a cleared timer towards a wait already
  // drawn.
  isInEncounter = true;
}

Routine InfiniteGridDataEaterController::C_AttackPlayer() {
  // The target is placed once here; unlike in the first approach, it does not keep up with the
  // mech.
  PutTargetInFrontOfPlayer();
  while (IsHeadFarFromTarget()) {
    // Held down during the approach; RestartUnburrowedRoaming clears what builds up during the
    // charge and the recovery.
    currentTimer = 0;
    co_yield Wait::NextFrame();
  }
  while (_dataEater->isChargingPlayer) co_yield Wait::NextFrame();
  co_yield GlobalCoroutineContainer::SafeWaitForSeconds(kAttackRecoverDelay, this);
  RestartUnburrowedRoaming();
}

}  // namespace vp
