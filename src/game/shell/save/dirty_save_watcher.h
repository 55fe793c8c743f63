#pragma once

#include <limits>

#include "engine/scene/component.h"

namespace vp::SaveLoad {
class BaseSaveManager;
}

namespace vp {

/// The autosave: writes the active slot, and the global save with the settings, once their records
/// have stopped changing, and what is left when the game ends. It also counts the active slot's
/// play time, which stands with the pause-friendly clock while the game is paused, and wherever no
/// level is active: in the menus, and at boot.
class DirtySaveWatcher final : public Component {
 private:
  VP_DESCRIBED(DirtySaveWatcher);

  void EveryFrame() override;
  void WhenQuitting() override;
  void CountPlaytime();
  /// Writes the manager once it has been quiet for the interval; a failure waits as long again.
  void SaveWhenQuiet(SaveLoad::BaseSaveManager& save);

  float saveAfterDirtyInterval = 1.0f;  // scaled seconds since the last store

  float lastFailureTime = std::numeric_limits<float>::lowest();    // of either manager
  float lastStoryClock = std::numeric_limits<float>::quiet_NaN();  // `VPTimeInfo::Now`
};

}  // namespace vp
