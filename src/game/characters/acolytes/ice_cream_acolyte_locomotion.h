#pragma once

#include <functional>
#include <vector>

#include "engine/scene/event.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

class AcolyteController;
class SimpleWaypointLocomotion;
class WaypointPath;

/// Carries an acolyte, the ice-cream cart or the flying head acolyte along a path at a steady
/// speed, walking while it goes. Walks do not stop each other.
class IceCreamAcolyteLocomotion final : public Component {
 public:
  /// Without a callback, `finishedWalking` is raised at the end.
  RoutineHandle MoveInPath(Ref<WaypointPath> points, std::function<void()> callback = nullptr);
  void CompletedPath();

  Event<> finishedWalking;
  std::vector<Ref<WaypointPath>> waypointPath;  ///< For the cave's sequences to choose from.

 private:
  VP_DESCRIBED(IceCreamAcolyteLocomotion);

  Routine C_Walk(Ref<WaypointPath> points, std::function<void()> callback);

  Ref<SimpleWaypointLocomotion> locomotion;
  float moveSpeed = 1.0f;  // metres a second
  Ref<AcolyteController> acolyte;
  bool _IsHeadAcolyte = false;  // a flier keeps flying at the end
};

}  // namespace vp
