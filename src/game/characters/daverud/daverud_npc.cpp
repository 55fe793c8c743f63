#include "game/characters/daverud/daverud_npc.h"

#include "engine/physics/joints.h"
#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(DaverudNpcLocomotion, NpcLocomotion) { VP_FIELDS(owlNeckJoint); }

VP_DESCRIBE(DaverudNpc, VPNpc) {}

}  // namespace vp
