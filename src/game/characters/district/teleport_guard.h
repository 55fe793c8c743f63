#pragma once

#include <optional>

#include "engine/scene/transform.h"
#include "game/core/routines/global_coroutine_container.h"

namespace vp {

/// The running spin-out teleport of a district character. Stopped midway, a teleport leaves the
/// mesh pivot shrunk or hidden, so a new one first gives it back the scale it had before the first.
class TeleportGuard {
 public:
  /// Call before each new teleport.
  void StopRunning(Transform& meshPivot);

  RoutineHandle running;

 private:
  std::optional<Vec3> pivotScale;
};

}  // namespace vp
