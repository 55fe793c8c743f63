/*
 * Moves the player's mech for the story, changes its parent or its controls, and switches or
 * teleports the player. The mech is reached through the player globals at the time of use, and
 * several steps end quietly when it is absent. Some write its motion root themselves; others hand
 * the work to a controller, a follower or the transitioner, and may wait for a routine or a
 * callback. The parent and control steps leave a change that outlasts their routine, so they
 * record that they ran and can undo it when destroyed.
 */
#include "game/story/moments/leaves/mech_moments.h"

#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/mech/hub/vp_mech.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/mech/locomotion/mech_scene_helpers.h"
#include "game/mech/spawn/vp_spawn_manager.h"
#include "game/mech/transition/base_mind_body_transitioner.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/globals/vp_player_globals.h"
#include "game/shell/time/vp_time_info.h"
#include "game/vehicles/autowalk/auto_mech_movement_controller.h"

namespace vp {
namespace {

// Null while there is no mech, which callers have to test.
Ref<Transform> FindMotionRoot() {
  return VPPlayerGlobals::Mech ? VPPlayerGlobals::Mech->motionRoot : nullptr;
}

}  // namespace

VP_DESCRIBE(LerpMechToTransformSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_target, _duration, _matchPosition, _matchRotation);
}

Routine LerpMechToTransformSequenceMoment::C_RunMoment() {
  const Ref<Transform> root = FindMotionRoot();
  if (!VPGlobals::I || !root) co_return;
  // A copy, because the loop moves the root itself: blending from the live pose would compound
  // from frame to frame.
  const VPTransform start = *root;
  const VPTransform goal = *_target;
  // A part that is not to be matched is not written at all, so whatever else moves the mech keeps
  // its say over it.
  const auto place = [&](Vec3 position, Quat rotation) {
    if (_matchPosition) root->SetPosition(position);
    if (_matchRotation) root->SetRotation(rotation);
  };
  for (float timer = 0.0f; timer < _duration;) {
    timer += Time::Delta();
    const float t = timer / _duration;
    place(Lerp(start.position, goal.position, t), Lerp(start.rotation, goal.rotation, t));
    co_yield Wait::NextFrame();
  }
  // Ends exactly on the goal wherever the last frame fell: with 2 s and frames of 0.75 s, t ends
  // at 1.125. It also makes the whole move when _duration is zero and the loop is not entered.
  place(goal.position, goal.rotation);
}

VP_DESCRIBE(MechJumpToPointSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_jumpStart, _jumpTarget, _jumpPower, _minArcHeight, _autoMechMovementController);
}

Routine MechJumpToPointSequenceMoment::C_RunMoment() {
  // Must come before SetJump: the flag is still true from an earlier run, and a landing reported
  // during the call would be lost if it were cleared later.
  _isJumpComplete = false;
  // The controller may report the landing after this moment is destroyed, so the callback tests
  // its reference first.
  const auto onLanded = [self = Ref<MechJumpToPointSequenceMoment>(this)] {
    if (self) self->ONJumpComplete();
  };
  _autoMechMovementController->SetJump(_jumpStart->GetPosition(), _jumpTarget->GetPosition(),
                                       _jumpPower, _minArcHeight, onLanded);
  while (!_isJumpComplete) co_yield Wait::NextFrame();
}

VP_DESCRIBE(SetMechFollowTransformSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_follower, _lerpToFollowerDuration);
}

Routine SetMechFollowTransformSequenceMoment::C_RunMoment() {
  co_yield _follower->SetMechFollow(true, _lerpToFollowerDuration);
}

VP_DESCRIBE(SetMechParentSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_mechParent);
  VP_OPERATIONS(Revert);
}

// Say the mech hangs under A. The first run stores A; a second finds it already under _mechParent
// and keeps A, so Revert still leads back there. If something moved it to B in between, B is
// stored instead.
Routine SetMechParentSequenceMoment::C_RunMoment() {
  const Ref<Transform> root = FindMotionRoot();
  if (!root) co_return;
  // A second run must not forget where the mech came from.
  if (!_isSet || root->GetParent() != _mechParent) _previousMechParent = root->GetParent();
  _isSet = true;
  root->SetParent(_mechParent);
}

void SetMechParentSequenceMoment::Revert() {
  const Ref<Transform> root = FindMotionRoot();
  // Before the first run the stored parent is null, and without the _isSet test a revert would
  // detach the mech. After a run, null is a valid value: the mech had no parent.
  if (_isSet && root) root->SetParent(_previousMechParent);
}

void SetMechParentSequenceMoment::WhenDestroyed() {
  const Ref<Transform> root = FindMotionRoot();
  // Reverts just while the mech still hangs here; if a later step gave it another parent, that one
  // stays.
  if (root && root->GetParent() == _mechParent && !VPTimeInfo::HasApplicationQuit()) Revert();
}

VP_DESCRIBE(SetMechUnderExternalControlSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_toValue, _turningEnabled, _clearOnDestroy);
}

Routine SetMechUnderExternalControlSequenceMoment::C_RunMoment() {
  _hasRun = true;
  VPPlayerGlobals::Mech->locomotion->SetIsUnderExteriorControl(_toValue, true, _turningEnabled);
  co_return;
}

void SetMechUnderExternalControlSequenceMoment::WhenDestroyed() {
  if (!VPPlayerGlobals::Mech || VPTimeInfo::HasApplicationQuit()) return;
  // Hands the controls back if this moment itself took them. Without _hasRun, destroying one whose
  // turn never came could end a takeover made by another.
  if (_clearOnDestroy && _hasRun && _toValue) {
    VPPlayerGlobals::Mech->locomotion->SetIsUnderExteriorControl(false, true);
  }
}

VP_DESCRIBE(ForceMechInteriorModeSequenceMoment, BaseSequenceMoment) {}

Routine ForceMechInteriorModeSequenceMoment::C_RunMoment() {
  const Ref<VPMech> mech = VPPlayerGlobals::Mech;
  if (!VPGlobals::I || !mech || !mech->transitioner) co_return;
  // Outside mech mode there is nothing to cut, so a repeated run does nothing.
  if (VPGlobals::GetBodyMode() == BodyMode::Mech && !VPGlobals::IsPlayingBodyTransition()) {
    mech->transitioner->HardCutToData(true);
  }
}

VP_DESCRIBE(TeleportPlayerToTransformSequenceMoment, BaseSequenceMoment) {
  VP_FIELDS(_teleportTarget, _forceConfig, _config);
}

Routine TeleportPlayerToTransformSequenceMoment::C_RunMoment() {
  // Asked for when the step runs, so the latest spawn counts and not the one at scene start.
  const auto config = _forceConfig ? _config : VPSpawnManager::Instance->GetLastSpawnedConfig();
  VPPlayerGlobals::Mech->transitioner->TeleportMechAndBody(_teleportTarget->GetPosition(),
                                                           _teleportTarget->GetRotation(), config);
  co_return;
}

}  // namespace vp
