#include "game/chapters/spa/ice_cream.h"

#include "engine/scene/prelude.h"
#include "game/objects/object/vp_object.h"

namespace vp {

VP_DESCRIBE(IceCream, VPObjectBehavior) { VP_OPERATIONS(ForAcolytesTrigger); }

void IceCream::ForAcolytesTrigger() {
  // TODO(spa): tell the lead-acolyte encounter, when it exists, that this scoop reached a mouth,
  // then start the scoop's melt and despawn, once.
}

VP_DESCRIBE(IceCreamCone, VPObjectBehavior) { VP_OPERATIONS(SimpleRespawn); }

void IceCreamCone::SimpleRespawn() {
  Log::Info("SimpleRespawn");
  GetBaseObjSafe()->DropMe();
  // TODO(spa): eat its scoops, and after 0.6 s put it back at its respawn point.
}

}  // namespace vp
