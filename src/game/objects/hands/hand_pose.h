/*
 * Names the poses a hand can show; their values also number the animator's mixer inputs.
 */
#pragma once

#include "engine/base/enum.h"

namespace vp {

enum class HandPose { idle = 0, grab = 1, point = 2, snap = 3 };
VP_ENUM(HandPose, idle, grab, point, snap);

}  // namespace vp
