/*
 * Finds the RigidBody on its own object when OnBreak runs, and stores it.
 */
#include "game/objects/breakables/shard_obj_behavior.h"

#include "engine/physics/rigid_body.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(ShardObjBehavior, VPObjectBehavior) {}

void ShardObjBehavior::OnBreak() { shardRb = FindComponent<RigidBody>(); }

}  // namespace vp
