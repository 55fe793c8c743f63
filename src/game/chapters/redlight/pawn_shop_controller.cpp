/*
 * Registers the inspection spot so that scene data can fill it.
 */
#include "game/chapters/redlight/pawn_shop_controller.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PawnShopController, Component) { VP_FIELDS(rewardInspectionSpot); }

}  // namespace vp
