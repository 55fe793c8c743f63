#pragma once

#include "engine/scene/component.h"
#include "engine/xr/tracking.h"

namespace vp {

/// Keeps its object's local pose at a tracked part's, so that the parent is the tracking space. It
/// moves before any other hook of the frame, and stays put while the part is not tracked.
class PoseDriver final : public Component {
 public:
  TrackedPart part = TrackedPart::Head;

  void Follow();

 private:
  VP_DESCRIBED(PoseDriver);

  void WhenEnabled() override;
  void WhenDisabled() override;
};

}  // namespace vp
