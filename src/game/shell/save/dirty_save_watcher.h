#pragma once

#include <limits>

#include "engine/scene/component.h"

namespace vp {

/// The autosave: writes the active slot once its records have stopped changing. It leaves the
/// global save alone. It also counts the active slot's play time, which stands with the
/// pause-friendly clock: in the menus and while the game is paused.
class DirtySaveWatcher final : public Component {
 private:
  VP_DESCRIBED(DirtySaveWatcher);

  void EveryFrame() override;
  void CountPlaytime();

  float saveAfterDirtyInterval = 1.0f;  // scaled seconds since the last store

  float lastFailureTime = std::numeric_limits<float>::lowest();
  float lastStoryClock = std::numeric_limits<float>::quiet_NaN();  // `VPTimeInfo::Now`
};

}  // namespace vp
