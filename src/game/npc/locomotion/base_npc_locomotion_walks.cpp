/*
 * Builds two things on top of single movement tasks: a routine that waits for a task's outcome,
 * and walks that chain one task per point. A Walk travels inside the task of its present leg; when
 * that leg ends, FinishTask passes it to IncrementTaskCallback, which assigns the next leg or ends
 * the walk. The waiting routine instead hooks the task's callback to a variable in its own frame,
 * and has to unhook it if it is stopped early.
 */
#include "game/npc/locomotion/base_npc_locomotion.h"

#include <optional>

#include "engine/base/block_pool.h"
#include "engine/scene/prelude.h"
#include "game/npc/paths/pathfinding.h"
#include "game/npc/paths/waypoint_path.h"

namespace vp {

TypedRoutineHandle<bool> BaseNpcLocomotion::AssignAndAwaitMovementTask(
    VPSpatialTarget goal, bool projectTargetOnNav, FinishCallback OnTaskFinishCallback) {
  // Shared by the routine and the handle. It starts as false, so a routine that is stopped early
  // has not reported a success.
  const auto result = MakePooledShared<bool>(false);
  return GlobalCoroutineContainer::AddThread(
      C_AwaitMovementTask(std::move(goal), projectTargetOnNav, std::move(OnTaskFinishCallback),
                          result),
      this, result);
}

TypedRoutineHandle<bool> BaseNpcLocomotion::AssignAndAwaitMovementTask(
    VPSpatialTarget goal, int& taskIdx, bool projectTargetOnNav,
    FinishCallback OnTaskFinishCallback) {
  TypedRoutineHandle<bool> handle = AssignAndAwaitMovementTask(std::move(goal), projectTargetOnNav,
                                                               std::move(OnTaskFinishCallback));
  // Counts on AddThread running the routine up to its first wait, because the task gets its index
  // inside that routine.
  taskIdx = LastMoveTaskIdx;
  return handle;
}

Routine BaseNpcLocomotion::C_AwaitMovementTask(VPSpatialTarget goal, bool projectTargetOnNav,
                                               FinishCallback callback,
                                               std::shared_ptr<bool> result) {
  // The record lives in this frame, so that the task's callback holds only its address and takes
  // nothing from the heap. A frame that ends before the task takes the callback back.
  std::optional<bool> outcome;
  // If no strategy takes the goal, the outcome is set before this call returns and the loop below
  // does not wait at all.
  const int taskIdx = AssignMovementTask(goal, projectTargetOnNav,
                                         [&outcome](bool wasSuccess) { outcome = wasSuccess; });
  // Declared after the outcome, so it is destroyed first and can still read it.
  struct Unhook {
    BaseNpcLocomotion& locomotion;
    const std::optional<bool>& outcome;
    int taskIdx;
    ~Unhook() {
      // Without this, a task that outlives the routine would write its result into a destroyed
      // frame. The index check keeps the callback of a later task from being removed.
      if (!outcome && locomotion.HasTask() && locomotion.LastMoveTaskIdx == taskIdx) {
        locomotion.activeTask.OnFinishCallback = nullptr;
      }
    }
  } unhook{*this, outcome, taskIdx};
  while (!outcome.has_value()) co_yield Wait::NextFrame();
  *result = *outcome;
  // Runs when the routine resumes, not from within FinishTask, and does not run if the routine was
  // stopped.
  if (callback) callback(*result);
}

// Created from positional arguments, so the order of the fields has to match the calls to
// MakePooledShared. The leg is not passed and starts at 0.
struct BaseNpcLocomotion::Walk {
  int GetLegCount() const {
    return static_cast<int>(route ? route->GetPathNodes().size() : path->points.size());
  }
  // Uses at(), so a leg outside the path throws. A route yields the node's position as it is when
  // the leg begins.
  VPSpatialTarget GetGoal() const {
    if (route) return route->GetPathNodes().at(leg)->GetPosition();
    return path->points.at(leg);
  }
  void End(bool wasSuccess) const {
    if (onFinished) onFinished(wasSuccess);
  }

  // One of the two is set.
  Ref<WaypointPath> path;
  std::shared_ptr<SimpleNavMap::NavPath> route;
  bool projectTargetOnNav = false;
  FinishCallback onFinished;
  WaypointCallback onHitWaypoint;
  int leg = 0;
};

int BaseNpcLocomotion::AssignWaypointPathTask(Ref<WaypointPath> waypointPath,
                                              bool projectTargetOnNav,
                                              FinishCallback onTaskFinishCallback,
                                              WaypointCallback onHitWaypointCallback) {
  // Checked before anything changes, so a running task survives the exception.
  if (waypointPath->points.empty()) Fail("{} has no points to walk", waypointPath->GetLabel());
  ++LastWaypointPathTaskIdx;
  AssignLeg(MakePooledShared<Walk>(waypointPath, nullptr, projectTargetOnNav,
                                   std::move(onTaskFinishCallback),
                                   std::move(onHitWaypointCallback)));
  return LastWaypointPathTaskIdx;
}

bool BaseNpcLocomotion::IsRunningWaypointPathWithId(int id) const {
  // The second comparison fails as soon as any task other than a leg of the path is assigned,
  // since that raises LastMoveTaskIdx alone.
  return id == LastWaypointPathTaskIdx && LastMoveTaskIdx == lastWaypointIndividualMoveTaskIdx;
}

void BaseNpcLocomotion::CancelWaypointPathById(int id) {
  if (IsRunningWaypointPathWithId(id)) CancelTask();
}

void BaseNpcLocomotion::AssignSimpleNavPathTask(std::shared_ptr<SimpleNavMap::NavPath> navPath,
                                                bool projectTargetOnNav,
                                                FinishCallback onTaskFinishCallback,
                                                WaypointCallback onHitWaypointCallback) {
  // Returns before a leg is assigned, so a null route leaves a running task alone.
  if (!navPath) {
    if (onTaskFinishCallback) onTaskFinishCallback(false);
    if (onHitWaypointCallback) onHitWaypointCallback(0);
    return;
  }
  AssignLeg(MakePooledShared<Walk>(nullptr, std::move(navPath), projectTargetOnNav,
                                   std::move(onTaskFinishCallback),
                                   std::move(onHitWaypointCallback)));
}

void BaseNpcLocomotion::AssignSimpleNavPathTask(std::shared_ptr<SimpleNavMap::NavPath> navPath,
                                                FinishCallback onTaskFinishedCallback) {
  AssignSimpleNavPathTask(std::move(navPath), false, std::move(onTaskFinishedCallback), nullptr);
}

void BaseNpcLocomotion::AssignLeg(const std::shared_ptr<Walk>& walk) {
  const int taskIdx =
      AssignTask(walk->GetGoal(), walk->projectTargetOnNav, nullptr, false, false, walk);
  // Only legs of a waypoint path are recorded, so IsRunningWaypointPathWithId does not take a
  // route for one.
  if (!walk->route) lastWaypointIndividualMoveTaskIdx = taskIdx;
}

// On a path of three points, finishing leg 2 reports waypoint 2 and raises the leg to 3, which
// reaches the count: the walk ends as a success, or starts again at leg 0 if the path loops. A
// looping walk therefore ends only by a failure or a cancellation.
void BaseNpcLocomotion::IncrementTaskCallback(const std::shared_ptr<Walk>& walk, bool wasSuccess) {
  if (!wasSuccess) return walk->End(false);
  if (walk->onHitWaypoint) walk->onHitWaypoint(walk->leg);
  // The path is held by Ref and may be gone by the end of a leg, so it is tested before its points
  // are counted.
  if (!walk->route && !walk->path) return walk->End(false);

  if (++walk->leg >= walk->GetLegCount()) {
    if (walk->route || !walk->path->isLooping) return walk->End(true);
    walk->leg = 0;
  }
  AssignLeg(walk);
}

}  // namespace vp
