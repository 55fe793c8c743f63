#pragma once

#include "engine/scene/object.h"

namespace vp::physics {

/// Orders for `VP_ORDER`: all are in the world before game components wake.
inline constexpr int kBodyOrder = -10002;
inline constexpr int kColliderOrder = -10001;
inline constexpr int kJointOrder = -10000;

/// Passes `isFinite` on, with an error line when it is false.
inline bool Accepts(const Object& object, std::string_view what, bool isFinite) {
  if (!isFinite) Log::Error("{}: refused {} that is not finite", object.GetLabel(), what);
  return isFinite;
}

}  // namespace vp::physics
