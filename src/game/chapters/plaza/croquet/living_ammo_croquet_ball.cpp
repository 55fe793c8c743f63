#include "game/chapters/plaza/croquet/living_ammo_croquet_ball.h"

#include "engine/content/describe.h"
#include "engine/physics/rigid_body.h"
#include "game/objects/behaviors/move_with_physics.h"

namespace vp {

VP_DESCRIBE(LivingAmmoCroquetBall, VPObjectBehavior) {
  VP_FIELDS(physicsMover, rb, movementType, inFrontOfMechDistance, reachRadius, killFloor);
}

}  // namespace vp
