#pragma once

#include "engine/base/enum.h"
#include "engine/scene/transform.h"

namespace vp {

/// Whose axes a turn is about.
enum class RelativeTo { World = 0, Self = 1 };
VP_ENUM(RelativeTo, World, Self);

inline void Rotate(Transform& transform, Quat turn, RelativeTo space) {
  if (space == RelativeTo::Self) {
    transform.RotateLocal(turn);
  } else {
    transform.Rotate(turn);
  }
}

}  // namespace vp
