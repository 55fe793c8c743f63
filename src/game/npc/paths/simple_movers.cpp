/*
 * Moves objects by interpolating between poses, one frame at a time. The path movers start a walk
 * routine that they own, and it runs one timed glide for each point before it calls back. The
 * glide moves the object that holds the locomotion component, while the walker only serves to
 * measure distances, so the two need to travel together.
 */
#include "game/npc/paths/simple_movers.h"

#include "engine/scene/prelude.h"
#include "game/core/math/vp_transform.h"
#include "game/core/routines/global_coroutine_container.h"
#include "game/npc/paths/waypoint_path.h"

namespace vp {
namespace {

// About 1.6 full waves, since 10 / 6.28 is 1.59, however long the glide lasts.
constexpr float kBobRadians = 10.0f;  // over one glide

}  // namespace

VP_DESCRIBE(SimpleWaypointLocomotion, Component) {
  VP_FIELDS(withBob, bobConstant);
  VP_OPERATIONS(MoveToPosition);
}

RoutineHandle SimpleWaypointLocomotion::MoveToPosition(Ref<Transform> target, float speed) {
  return GlobalCoroutineContainer::AddThread(MoveToPositionCoroutine(target, speed), this);
}

Routine SimpleWaypointLocomotion::MoveToPositionCoroutine(Ref<Transform> target, float speed) {
  // Both poses are copied once, so a target that moves during the glide does not change its
  // course.
  const VPTransform start = *GetTransform();
  const VPTransform end = *target;
  // A walker already at its point gets a duration of 0. It takes the end pose at once, which also
  // avoids dividing by zero below.
  if (speed <= 0.0f) {
    end.applyToAbsoluteValuesOf(*GetTransform());
    co_return;
  }
  for (float t = 0.0f; t <= 1.0f;) {
    t += Time::Delta() / speed;
    VPTransform pose = VPTransform::Lerp(start, end, t);
    if (withBob) pose.position.y += std::sin(kBobRadians * t) * bobConstant;
    pose.applyToAbsoluteValuesOf(*GetTransform());
    co_yield Wait::NextFrame();
  }
}

Routine SimpleWaypointLocomotion::C_WalkPath(Ref<WaypointPath> path, Ref<Transform> walker,
                                             float moveSpeed, std::function<void()> onFinished) {
  // Works on a copy, so changes to the path's points during the walk do not disturb the loop.
  for (Ref<Transform> point : std::vector(path->points)) {
    // The second argument is a duration: 6 metres at a `moveSpeed` of 2 take 3 seconds. The
    // distance is measured only when the glide is due, from where the walker then is.
    co_yield MoveToPosition(point,
                            Distance(walker->GetPosition(), point->GetPosition()) / moveSpeed);
  }
  // Called without a check, so it must not be empty; the movers below make sure of that.
  onFinished();
}

VP_DESCRIBE(BaseLocomotionWaypoints, Component) {
  VP_FIELDS(locomotion, waypointPath, moveSpeed, _IsHeadAcolyte);
}

void BaseLocomotionWaypoints::MoveInPath(Ref<WaypointPath> points, std::function<void()> callback) {
  if (!callback) callback = [this] { CompletedPath(); };
  GlobalCoroutineContainer::AddThread(
      locomotion->C_WalkPath(points, GetTransform(), moveSpeed, std::move(callback)), this);
}

VP_DESCRIBE(SimpleBoatLocomotion, Component) {
  VP_FIELDS(locomotion, waypointPath, moveSpeed, finishedWalking);
  VP_OPERATIONS(MoveInPath);
}

RoutineHandle SimpleBoatLocomotion::MoveInPath(Ref<WaypointPath> points) {
  return GlobalCoroutineContainer::AddThread(
      locomotion->C_WalkPath(points, GetTransform(), moveSpeed, [this] { CompletedPath(); }), this);
}

}  // namespace vp
