#include "game/characters/vuzi/vp_bush_npc.h"

#include "engine/scene/prelude.h"

namespace vp {

VP_DESCRIBE(VPBushNPC, VPNpc) {}

}  // namespace vp
