#include "game/chapters/redlight/pawn_shop_display_object.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(PawnShopDisplayObject, Component) {}

void PawnShopDisplayObject::IndividualReset(float /*seconds*/) {
  // TODO(redlight): fly back to the shelf over that time, unless already on the way.
}

}  // namespace vp
