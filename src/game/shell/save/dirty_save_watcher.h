#pragma once

#include <limits>

#include "engine/scene/component.h"

namespace vp {

/// The autosave: writes the active slot once its records have stopped changing. It leaves the
/// global save alone.
class DirtySaveWatcher final : public Component {
 private:
  VP_DESCRIBED(DirtySaveWatcher);

  void EveryFrame() override;

  float saveAfterDirtyInterval = 1.0f;  // scaled seconds since the last store

  float lastFailureTime = std::numeric_limits<float>::lowest();
};

}  // namespace vp
