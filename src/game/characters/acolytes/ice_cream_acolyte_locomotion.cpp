/*
 * Starts walks along a path as coroutines and reports when each has ended, through the caller's
 * callback or the finishedWalking event.
 */
#include "game/characters/acolytes/ice_cream_acolyte_locomotion.h"

#include "engine/scene/prelude.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/npc/paths/simple_movers.h"
#include "game/npc/paths/waypoint_path.h"

namespace vp {

VP_DESCRIBE(IceCreamAcolyteLocomotion, Component) {
  VP_FIELDS(finishedWalking, locomotion, waypointPath, moveSpeed, acolyte, _IsHeadAcolyte);
  VP_OPERATIONS(CompletedPath);
}

RoutineHandle IceCreamAcolyteLocomotion::MoveInPath(Ref<WaypointPath> points,
                                                    std::function<void()> callback) {
  if (!callback) callback = [this] { CompletedPath(); };
  return GlobalCoroutineContainer::AddThread(C_Walk(points, std::move(callback)), this);
}

void IceCreamAcolyteLocomotion::CompletedPath() {
  if (finishedWalking.HasListeners()) finishedWalking.Raise();
}

Routine IceCreamAcolyteLocomotion::C_Walk(Ref<WaypointPath> points,
                                          std::function<void()> callback) {
  // An empty path skips the walk, yet the callback still runs, so a sequence waiting on it goes
  // on.
  if (!points->points.empty()) {
    acolyte->SetAnimation(AcolyteController::AcolyteState::Walking);
    co_yield locomotion->C_WalkPath(points, GetTransform(), moveSpeed, [] {});
  }
  // Set before the callback, so a state that the callback chooses is not overwritten by Idle.
  if (!_IsHeadAcolyte) acolyte->SetAnimation(AcolyteController::AcolyteState::Idle);
  callback();
}

}  // namespace vp
