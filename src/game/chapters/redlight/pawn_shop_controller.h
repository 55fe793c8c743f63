#pragma once

#include "engine/scene/transform.h"

namespace vp {

/// The district's pawn shop, where the player turns in quest rewards.
class PawnShopController final : public Component {
 public:
  /// Where turned-in items are looked over.
  Ref<Transform> rewardInspectionSpot;

 private:
  VP_DESCRIBED(PawnShopController);
  // TODO(redlight): the shop's milestone, its owner and Rededu, the display and the turn-ins.
};

}  // namespace vp
