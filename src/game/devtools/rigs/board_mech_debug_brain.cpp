/*
 * Turns debug requests into orders for a BoardMechBody. A movement request builds a fresh
 * MoveTask, which AssignMoveTask hands to the body, while the look target is written straight into
 * the body. The two debug-target moves share Follow and differ in one flag. With the scene-camera
 * flag off, the player-mech flag starts following as soon as the component starts.
 */
#include "game/devtools/rigs/board_mech_debug_brain.h"

#include "engine/scene/prelude.h"
#include "game/enemies/bosses/boardmech/body/board_mech_body.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_globals.h"

namespace vp {

VP_DESCRIBE(BoardMechDebugBrain, Component) {
  VP_FIELDS(body, followSceneCamOnStart, followPlayerMechOnStart, debugTarget);
  VP_OPERATIONS(FollowPlayer, MoveToDebugTarget, MoveToDebugMalletTarget, LookAtDebugTarget, Stop,
                FollowSceneCamera);
}

namespace {

// Metres in front of the player's mech at which the body stops.
constexpr float kFollowStandOff = 40.0f;

}  // namespace

void BoardMechDebugBrain::WhenStarted() {
  // The scene-camera flag wins: with both flags set nothing is assigned here, since
  // FollowSceneCamera is empty.
  if (!followSceneCamOnStart && followPlayerMechOnStart) FollowPlayer();
}

void BoardMechDebugBrain::FollowPlayer() {
  const VPSpatialTarget target(VPGlobals::GetMech()->motionRoot);
  body->lookTarget = target;
  auto task = std::make_shared<BoardMechBody::MoveTask>();
  task->goal = target;
  task->inFrontOfTargetOffset = kFollowStandOff;
  task->followIndefinitely = true;
  body->AssignMoveTask(task);
}

void BoardMechDebugBrain::Follow(bool asMalletTarget) {
  body->lookTarget = VPSpatialTarget(debugTarget);
  auto task = std::make_shared<BoardMechBody::MoveTask>();
  task->goal = VPSpatialTarget(debugTarget);
  task->followIndefinitely = true;
  task->navigateAsMalletTarget = asMalletTarget;
  body->AssignMoveTask(task);
}

void BoardMechDebugBrain::MoveToDebugTarget() { Follow(false); }

void BoardMechDebugBrain::MoveToDebugMalletTarget() { Follow(true); }

void BoardMechDebugBrain::LookAtDebugTarget() { body->lookTarget = VPSpatialTarget(debugTarget); }

// Only the move task goes; lookTarget keeps its last value, so the body still has something to
// look at.
void BoardMechDebugBrain::Stop() { body->ClearMoveTask(); }

}  // namespace vp
