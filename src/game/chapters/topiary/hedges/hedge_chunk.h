#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

/// A destructible piece of hedge. In the vacuum room it counts as a leaf.
class HedgeChunk final : public VPObjectBehavior {
 public:
  /// Game time.
  static inline float lastVacTime = 0.0f;

  /// Whole and in place: neither pulled, torn out nor scattered.
  bool isIntact = true;

  void AttemptVac(ShopVacTool& tool);
  /// Whole again, shown and grabbable.
  void OnDoReset() override;
  /// Makes it food for the topiary snail: consumable, grabbable, whole.
  void SetUpForSnail();

 private:
  VP_DESCRIBED(HedgeChunk);
};

}  // namespace vp
