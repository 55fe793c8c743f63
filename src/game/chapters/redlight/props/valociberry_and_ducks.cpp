/*
 * Drives two props that react to where things are looking or standing. Entering the nearby trigger
 * starts a routine that checks the main camera each frame, and a look at the berry fires its
 * animation and retires the trigger. The duck's head turns in short tweens, one after another,
 * toward whatever lookAt holds when each begins.
 */
#include "game/chapters/redlight/props/valociberry_and_ducks.h"

#include "engine/animation/animator.h"
#include "engine/math/quat.h"
#include "engine/render/camera.h"
#include "engine/scene/prelude.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/core/routines/tweens.h"
#include "game/core/scene/transform_helpers.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/triggers/mech_collision_trigger.h"
#include "game/shell/globals/vp_player_globals.h"

namespace vp {

VP_DESCRIBE(ValociberryAnimationTrigger, Component) {
  VP_FIELDS(nearByTrigger, veloTrans, veloAnimator);
  VP_OPERATIONS(InNearbyTrigger, OutOfTrigger, CheckIfLookingAtVelo);
  VP_READOUT("hasActivatedVelo", self.HasActivatedVelo());
}

VP_DESCRIBE(MommaDuckController, Component) {
  VP_FIELDS(headDuck, babyDuck, bodyDuck, speed);
  VP_OPERATIONS(ChangeLookPlayer);
}

VP_DESCRIBE(MomDuck, Component) {}

namespace {

constexpr NameHash kToVude = "ToVude";

}  // namespace

void ValociberryAnimationTrigger::WhenEnabled() {
  nearByTrigger->OnPlayerEnter.Add(*this, &ValociberryAnimationTrigger::InNearbyTrigger);
  nearByTrigger->OnPlayerExit.Add(*this, &ValociberryAnimationTrigger::OutOfTrigger);
}

void ValociberryAnimationTrigger::WhenDisabled() {
  if (nearByTrigger) nearByTrigger->OnPlayerEnter.Clear();
}

// Leaving the area, or having set the berry off already, ends the check. The flag is raised before
// the routine is added, because C_CheckLooking tests it first and would otherwise finish at once.
void ValociberryAnimationTrigger::CheckIfLookingAtVelo(bool isNearVelo) {
  if (!isNearVelo || hasActivatedVelo) {
    canCheckNowRoutine.StopIfActive();
    canCheckIfLooking = false;
    return;
  }
  canCheckIfLooking = true;
  canCheckNowRoutine = GlobalCoroutineContainer::AddThread(C_CheckLooking(), this);
}

Routine ValociberryAnimationTrigger::C_CheckLooking() {
  while (canCheckIfLooking) {
    const Ref<Camera> camera = Camera::GetMain();
    if (camera && QuarnTools::IsLookingAt(*camera->GetTransform(), veloTrans->GetPosition(),
                                          k_lookThreshold)) {
      hasActivatedVelo = true;
      veloAnimator->SetTrigger(kToVude);
      // Emptying the entry event and switching the trigger off keep a later approach from starting
      // the check again.
      nearByTrigger->OnPlayerEnter.Clear();
      nearByTrigger->GetSceneObject()->SetActive(false);
      co_yield GlobalCoroutineContainer::SafeWaitForSeconds(k_hideAfter, this);
      veloAnimator->GetSceneObject()->SetActive(false);
    }
    co_yield Wait::NextFrame();
  }
}

void MommaDuckController::WhenStarted() {
  // Set before the routine starts, so the first turn already aims at the duckling.
  lookAt = babyDuck;
  GlobalCoroutineContainer::AddThread(C_Turn(), this);
}

void MommaDuckController::ChangeLookPlayer(bool lookPlayer) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  // Without a mech the duckling stays the target, even when the player is asked for. C_Turn reads
  // lookAt between turns, so a change can take up to k_turnSeconds, 0.3, to show.
  lookAt = lookPlayer && mech ? mech->motionRoot : babyDuck;
}

Routine MommaDuckController::C_Turn() {
  // One turn at a time, each aimed where the target is as it begins.
  while (true) {
    const Quat from = headDuck->GetRotation();
    const Vec3 toTarget = lookAt ? lookAt->GetPosition() - headDuck->GetPosition() : Vec3::Zero();
    // A zero vector has no direction to face. It arises when there is no target or when the target
    // sits exactly at the head, and the head then holds its rotation for one turn.
    const Quat to = toTarget.LengthSquared() > 0.0f ? Quat::LookRotation(toTarget) : from;
    // This wait is what lets time pass in the endless loop, so it has to stay even when from and
    // to are equal.
    co_yield ZoExtensions::zoTween(
        this, [this, from, to](float t) { headDuck->SetRotation(Slerp(from, to, t)); },
        k_turnSeconds);
  }
}

}  // namespace vp
