#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// A destructible piece of hedge. In the vacuum room it counts as a leaf.
class HedgeChunk final : public VPObjectBehavior {
 public:
  /// Game time.
  static inline float lastVacTime = 0.0f;

  void AttemptVac(ShopVacTool& tool);

 private:
  VP_DESCRIBED(HedgeChunk);
};

}  // namespace vp
