#pragma once

#include "engine/base/enum.h"

namespace vp {

/// Greeting, Interrupted and Sequence have no state component.
enum class GenericNPCState {
  None,
  Idle,
  Wander,
  MovingToTarget,
  Panic,
  Greeting,
  Interrupted,
  Sequence,
  Startle,
};
VP_ENUM(GenericNPCState, None, Idle, Wander, MovingToTarget, Panic, Greeting, Interrupted, Sequence,
        Startle);

}  // namespace vp
