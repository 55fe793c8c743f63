/*
 * Makes the two impact speeds available as described fields and adds no logic.
 */
#include "game/enemies/larvae/manager/larvae_killing_implement_behavior.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(LarvaeKillingImplementBehavior, VPObjectBehavior) {
  VP_FIELDS(collisionKillVelocity, collisionEvictVelocity);
}

}  // namespace vp
