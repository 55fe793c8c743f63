/*
 * Seats the mech on a boat, restricts the player's abilities for the ride, and hands the mech back
 * at the end. InitializeBoatCave stores the mech's parent before seating it; MoveOffBoat later
 * turns the mech, and Revert restores that parent. A scene reset or the destruction of this
 * component takes the same way back without the turn.
 */
#include "game/characters/acolytes/intro_acolyte_cave.h"

#include "engine/scene/prelude.h"
#include "game/core/routines/tweens.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/npc/paths/simple_movers.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/restrictions/restriction_controller.h"
#include "game/shell/scenes/vp_scene_manager.h"

namespace vp {
namespace {

Ref<Transform> GetMechRoot() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  return mech ? mech->motionRoot : nullptr;
}

/// Its own walking would hold the mech where it stood, so the boat takes it over for the ride.
void SetCarried(bool carried) {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (mech && mech->locomotion) mech->locomotion->SetIsUnderExteriorControl(carried);
}

}  // namespace

VP_DESCRIBE(IntroAcolyteCave, Component) {
  VP_FIELDS(boatLocomotion, _controller, _abilities, boatNeck, _mechParent, _lookAtMechPos);
  VP_OPERATIONS(InitializeBoatCave, MoveOffBoat, ActivateFlamingoNeck, Revert);
}

void IntroAcolyteCave::WhenEnabled() {
  VPSceneManager::OnAnySceneReset.Add(*this, &IntroAcolyteCave::WhenSceneReset);
}

void IntroAcolyteCave::WhenDisabled() {
  VPSceneManager::OnAnySceneReset.Remove(*this, &IntroAcolyteCave::WhenSceneReset);
}

void IntroAcolyteCave::InitializeBoatCave() {
  if (const Ref<Transform> root = GetMechRoot()) {
    // A second ride, from a checkpoint, must not take the seat for the mech's home.
    if (!_isSet || !root->IsChildOf(_mechParent)) _previousMechParent = root->GetParent();
    _isSet = true;
    root->SetPosition(_mechParent->GetPosition());
    root->SetRotation(_mechParent->GetRotation());
    root->SetParent(_mechParent);
    SetCarried(true);
    boatNeck->SetActive(false);
  } else {
    Log::Info("Mech Not Found");
  }
  // Runs without a mech too: the boat still leaves and the abilities are still restricted.
  RestrictMovement(true);
  boatLocomotion->MoveInPath(boatLocomotion->waypointPath);
}

RoutineHandle IntroAcolyteCave::MoveOffBoat() {
  moveOffRoutine.StopIfActive();
  moveOffRoutine = GlobalCoroutineContainer::AddThread(MoveOffBoatLerp(), this);
  return moveOffRoutine;
}

Routine IntroAcolyteCave::MoveOffBoatLerp() {
  // Waits out the turn while the mech is still seated and carried, so the player regains control
  // only after it.
  co_yield MechRotation(_lookAtMechPos, k_turnDuration);
  Revert();
  RestrictMovement(false);
}

void IntroAcolyteCave::ActivateFlamingoNeck() { boatNeck->SetActive(true); }

void IntroAcolyteCave::RestrictMovement(bool areRestricted) {
  if (areRestricted) {
    _controller->SetRestrictions(_abilities);
  } else {
    _controller->RemoveRestrictions(_abilities);
  }
}

void IntroAcolyteCave::Revert() {
  const Ref<Transform> root = GetMechRoot();
  // Before the first ride no parent has been stored, and reverting would detach the mech from its
  // own.
  if (!_isSet || !root) return;
  root->SetParent(_previousMechParent);
  SetCarried(false);
}

RoutineHandle IntroAcolyteCave::MechRotation(Ref<Transform> goal, float seconds) {
  const Ref<Transform> root = GetMechRoot();
  // Gives MoveOffBoatLerp something to wait on, so it still lifts the restrictions without a mech.
  if (!root) return GlobalCoroutineContainer::EmptyCoroutine();
  const Quat from = root->GetRotation();
  // Dropping the height keeps the mech upright: a goal 4 metres ahead and 3 up is faced as if it
  // were level.
  const Quat to =
      Quat::LookRotation((goal->GetPosition() - root->GetPosition()).WithY(0.0f), Vec3::Up());
  return ZoExtensions::zoTween(
      this, [root, from, to](float t) { root->SetRotation(Slerp(from, to, t)); }, seconds);
}

void IntroAcolyteCave::WhenSceneReset(VPSceneRoot& /*root*/) {
  // Otherwise the routine could go on after the reset and hand the mech back a second time.
  moveOffRoutine.StopIfActive();
  Revert();
  RestrictMovement(false);
}

void IntroAcolyteCave::WhenDestroyed() {
  RestrictMovement(false);
  Revert();
}

}  // namespace vp
