#pragma once

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace vp {

class InfiniteGridController;

/// Keeps the headset near the origin in the trench's endless grid: past `maxMag` from it the
/// headset goes back over the origin, and the grid, the bolts and the asteroid debris move along.
class InfiniteGridHeadsetSyncer final : public Component {
 private:
  VP_DESCRIBED(InfiniteGridHeadsetSyncer);

  void AfterFrame() override;
  void Recentre(Vec3 offset);

  Ref<InfiniteGridController> gridController;
  float maxMag = 1000.0f;  // metres from the origin, across
  float mag = 0.0f;        // last measured
};

}  // namespace vp
