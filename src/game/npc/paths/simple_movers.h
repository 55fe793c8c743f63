#pragma once

// Movers that know neither navigation nor physics.

#include <functional>
#include <vector>

#include "engine/scene/event.h"
#include "engine/scene/transform.h"

namespace vp {

class WaypointPath;

/// Glides its object to where a transform is at the start.
class SimpleWaypointLocomotion final : public Component {
 public:
  /// `speed` is the duration in seconds.
  RoutineHandle MoveToPosition(Ref<Transform> target, float speed);
  /// One glide after another, to the last point whether or not the path loops. Each lasts as long
  /// as `walker` would need from where it is. The routine is to be owned by the walker.
  Routine C_WalkPath(Ref<WaypointPath> path, Ref<Transform> walker, float moveSpeed,
                     std::function<void()> onFinished);

  bool withBob = true;
  float bobConstant = 0.2f;  ///< Metres.

 private:
  VP_DESCRIBED(SimpleWaypointLocomotion);

  Routine MoveToPositionCoroutine(Ref<Transform> target, float speed);
};

/// Takes a figure along a path at a constant speed.
class BaseLocomotionWaypoints : public Component {
 public:
  /// Without a callback it raises `finishedWalking` at the end.
  void MoveInPath(Ref<WaypointPath> points, std::function<void()> callback = nullptr);
  void CompletedPath() { finishedWalking.Raise(); }

  Event<> finishedWalking;
  Ref<SimpleWaypointLocomotion> locomotion;
  std::vector<Ref<WaypointPath>> waypointPath;  ///< For callers to choose from.
  float moveSpeed = 1.0f;
  bool _IsHeadAcolyte = false;

 private:
  VP_DESCRIBED(BaseLocomotionWaypoints);
};

/// The same for a boat, whose trip can be awaited.
class SimpleBoatLocomotion final : public Component {
 public:
  RoutineHandle MoveInPath(Ref<WaypointPath> points);
  void CompletedPath() { finishedWalking.Raise(); }

  Event<> finishedWalking;
  Ref<SimpleWaypointLocomotion> locomotion;
  Ref<WaypointPath> waypointPath;  ///< For callers.
  float moveSpeed = 1.0f;

 private:
  VP_DESCRIBED(SimpleBoatLocomotion);
};

}  // namespace vp
