#pragma once

#include "game/objects/object/vp_object_behavior.h"

namespace vp {

class LegController;
class MoveWithPhysics;
class RigidBody;

/// A walking croquet ball that follows the mech as ammunition: sucked up and shot out again at
/// enemies, whose vulnerable points take more damage from it.
class LivingAmmoCroquetBall final : public VPObjectBehavior {
 public:
  enum class MovementType { FollowMech, CustomTarget };

  Ref<MoveWithPhysics> physicsMover;
  Ref<LegController> legs;
  Ref<RigidBody> rb;
  MovementType movementType = MovementType::FollowMech;
  float inFrontOfMechDistance = 4.0f;  // metres
  float reachRadius = 0.75f;           // metres
  float killFloor = -300.0f;

  // TODO(plaza): the walk to the mech, the catch-up and the return from below the kill floor.

 private:
  VP_DESCRIBED(LivingAmmoCroquetBall);
};
VP_ENUM(LivingAmmoCroquetBall::MovementType, FollowMech, CustomTarget);

}  // namespace vp
