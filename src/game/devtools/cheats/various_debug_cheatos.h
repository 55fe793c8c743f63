#pragma once

#include "engine/scene/component.h"

namespace vp {

/// The developer switches that belong to no other cheat component.
// TODO(devtools): its cheats, and OnMXRModeWillChange.
class VariousDebugCheatos final : public Component {
 public:
  /// The mixed-reality capture mode; off in play.
  static inline bool MXRModeEnabled = false;

 private:
  VP_DESCRIBED(VariousDebugCheatos);
};

}  // namespace vp
