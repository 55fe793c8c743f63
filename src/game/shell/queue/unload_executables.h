#pragma once

#include "game/shell/queue/executable.h"

namespace vp {

/// Saves and unloads the loaded levels, one after another.
class UnloadActiveLevelScenesExecutable final : public IExecutable {
 public:
  RoutineHandle Execute() override;
};

/// Takes back what the global pools have lent to the mech, then unloads the player scenes unsaved.
class UnloadActivePlayerScenesExecutable final : public IExecutable {
 public:
  RoutineHandle Execute() override;
};

}  // namespace vp
