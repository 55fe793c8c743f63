#pragma once

#include <functional>

#include "engine/scene/transform.h"

namespace vp::TeleportHelper {

using OnTeleportEvent = std::function<void(Vec3 position, float duration)>;

/// Spins and shrinks the mesh pivot away, moves the root after about 0.35 s, and brings the pivot
/// back by about 0.75 s. Whoever stops it midway must restore the pivot.
Routine Teleport(Ref<Transform> root, Ref<Transform> meshPivot, Vec3 targetPos,
                 OnTeleportEvent onStartDisappear = nullptr,
                 OnTeleportEvent onStartAppear = nullptr,
                 std::function<void(float)> onTeleportProgress = nullptr);

}  // namespace vp::TeleportHelper
